/*
 * Paints the look-and-feel's usual button background and a centred triangle, leaving out the
 * button's text.
 */
#include "ArrowButton.h"

#include "ui/look/Palette.h"

namespace kvui
{
void ArrowButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    getLookAndFeel().drawButtonBackground (g, *this, findColour (juce::TextButton::buttonColourId), highlighted, down);

    const float cx = static_cast<float> (getWidth()) / 2.0f, cy = static_cast<float> (getHeight()) / 2.0f;
    juce::Path arrow;
    // 12 wide and 8 high, with the tip 5 below the centre.
    arrow.addTriangle (cx - 6.0f, cy - 3.0f, cx + 6.0f, cy - 3.0f, cx, cy + 5.0f);
    g.setColour (Palette::text);
    g.fillPath (arrow);
}
} // namespace kvui
