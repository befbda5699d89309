/*
 * Paints the favorite star over the look-and-feel's button face; the button's text is not drawn.
 */
#include "StarButton.h"

#include "ui/look/Palette.h"

namespace kvui
{
void StarButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    getLookAndFeel().drawButtonBackground (g, *this, findColour (juce::TextButton::buttonColourId), highlighted, down);

    // Disabled, the star shows faintly.
    if (! isEnabled())
        g.beginTransparencyLayer (0.4f);
    juce::Path star;
    // Five points around the centre, with inner radius 4.5 and outer radius 10.5.
    star.addStar (getLocalBounds().toFloat().getCentre(), 5, 4.5f, 10.5f, 0.0f);
    if (favorite)
    {
        g.setColour (Palette::gold);
        g.fillPath (star);
    }
    else
    {
        g.setColour (Palette::text.withAlpha (0.8f));
        g.strokePath (star, juce::PathStrokeType (1.3f));
    }
    // Must pair with the layer begun above, so no path in between may return early.
    if (! isEnabled())
        g.endTransparencyLayer();
}
} // namespace kvui
