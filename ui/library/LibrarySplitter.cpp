/*
 * Turns mouse drags on a bar into horizontal steps and applies such steps to pairs of column
 * widths. The two halves don't call each other: whoever sets onDrag passes its dx on to a border.
 * A press must come first, since each drag step is measured from the x stored last.
 */
#include "LibrarySplitter.h"

#include "ui/look/Palette.h"

namespace kvui
{
namespace
{
constexpr float kBarCorner = 2.0f;
constexpr float kHoverBrightness = 0.4f;

// Moves the border between two columns by dx, each kept at its least width, their sum kept.
void moveBorder (int& left, int& right, int minLeft, int minRight, int dx)
{
    const int sum = left + right;
    const int n = left + dx;
    // With 250 and 210, minimums 150 and 140, a dx of -120 stops at 150 and 310, and a dx of 100
    // at 320 and 140. The sum must cover both minimums.
    left = n < minLeft ? minLeft : juce::jmin (n, sum - minRight);
    right = sum - left;
}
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
    // Read before onDrag runs, as the callback may move this bar and so change getX().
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
    moveBorder (library, contents, minLibrary, minContents, dx);
}

void LibraryColumns::moveRightBorder (int dx)
{
    moveBorder (contents, bank, minContents, minBank, dx);
}
} // namespace kvui
