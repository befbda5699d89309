#include "LibrarySplitter.h"

#include "ui/look/Palette.h"

namespace kvui
{
namespace
{
constexpr float kBarCorner = 2.0f;
constexpr float kHoverBrightness = 0.4f;
} // namespace

LibrarySplitter::LibrarySplitter()
{
    setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
}

void LibrarySplitter::mouseEnter (const juce::MouseEvent&)
{
    repaint();
}

void LibrarySplitter::mouseExit (const juce::MouseEvent&)
{
    repaint();
}

int LibrarySplitter::xInParent (const juce::MouseEvent& e) const
{
    return getX() + e.getPosition().x;
}

void LibrarySplitter::mouseDown (const juce::MouseEvent& e)
{
    lastX = xInParent (e);
}

void LibrarySplitter::mouseDrag (const juce::MouseEvent& e)
{
    const int x = xInParent (e);
    if (onDrag)
        onDrag (x - lastX);
    lastX = x;
}

void LibrarySplitter::paint (juce::Graphics& g)
{
    const auto bar = juce::Rectangle<int> (2, 30, juce::jmax (0, getWidth() - 4), juce::jmax (0, getHeight() - 60));
    g.setColour (isMouseOver() ? Palette::panelLight.brighter (kHoverBrightness) : Palette::panelLight);
    g.fillRoundedRectangle (bar.toFloat(), kBarCorner);
}

void LibraryColumns::moveLeftBorder (int dx)
{
    const int sum = library + contents;
    const int n = library + dx;
    library = n < minLibrary ? minLibrary : juce::jmin (n, sum - minContents);
    contents = sum - library;
}

void LibraryColumns::moveRightBorder (int dx)
{
    const int sum = contents + bank;
    const int n = contents + dx;
    contents = n < minContents ? minContents : juce::jmin (n, sum - minBank);
    bank = sum - contents;
}
} // namespace kvui
