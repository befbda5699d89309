/*
 * Paints the dimmed canvas and the centred panel that derived boxes draw on, and hides itself on a
 * click. panelBounds is worked out from the current size at each call, so painting and hit tests
 * agree.
 */
#include "Overlay.h"

#include "OverlayLayout.h"
#include "ui/look/Palette.h"

namespace kvui
{
Overlay::Overlay (float dimmingAlpha, juce::Point<int> size, float panelCorner)
    : dimming (dimmingAlpha), panelSize (size), corner (panelCorner)
{
}

juce::Rectangle<int> Overlay::panelBounds() const
{
    return OverlayLayout::centredPanel (getWidth(), getHeight(), panelSize);
}

void Overlay::paint (juce::Graphics& g)
{
    g.fillAll (Palette::shadow.withAlpha (dimming));

    const auto panel = panelBounds().toFloat();
    g.setColour (Palette::well);
    // Drawn first and 4 pixels lower, so the panel painted over it leaves a dark lip at the foot.
    g.fillRoundedRectangle (panel.translated (0.0f, 4.0f), corner);
    g.setGradientFill (juce::ColourGradient::vertical (Palette::panelLight, panel.getY(), Palette::background, panel.getBottom()));
    g.fillRoundedRectangle (panel, corner);
}

void Overlay::mouseDown (const juce::MouseEvent&)
{
    setVisible (false);
}
} // namespace kvui
