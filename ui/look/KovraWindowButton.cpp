/*
 * Draws a title-bar button as a rounded face with a stroked glyph; the type given at construction
 * sets the button's name and later picks the glyph.
 */
#include "KovraWindowButton.h"

#include "Palette.h"

namespace kvui
{
namespace
{
// Types other than close and minimise fall through to "maximise", just as paintButton falls
// through to the square.
const char* nameOf (int type)
{
    return type == juce::DocumentWindow::closeButton      ? "close"
           : type == juce::DocumentWindow::minimiseButton ? "minimise"
                                                          : "maximise";
}
} // namespace

KovraWindowButton::KovraWindowButton (int type) : juce::Button (nameOf (type)), buttonType (type) {}

void KovraWindowButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    g.setColour (highlighted ? Palette::panelLight.brighter (0.2f) : Palette::panel);
    g.fillRoundedRectangle (getLocalBounds().toFloat().reduced (1.0f), 3.0f);

    g.setColour (down ? Palette::gold : Palette::text);
    const auto box = getLocalBounds().toFloat().reduced (4.0f);
    juce::Path glyph;
    if (buttonType == juce::DocumentWindow::closeButton)
    {
        // Zero-thickness segments have no area of their own; the stroke at the end gives them
        // their 1.6 px.
        glyph.addLineSegment ({ box.getTopLeft(), box.getBottomRight() }, 0.0f);
        glyph.addLineSegment ({ box.getBottomLeft(), box.getTopRight() }, 0.0f);
    }
    else if (buttonType == juce::DocumentWindow::minimiseButton)
    {
        glyph.addLineSegment ({ box.getBottomLeft(), box.getBottomRight() }, 0.0f);
    }
    else
    {
        glyph.addRectangle (box);
    }
    g.strokePath (glyph, juce::PathStrokeType (1.6f));
}
} // namespace kvui
