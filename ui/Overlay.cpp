#include "Overlay.h"

#include "ui/look/Palette.h"

namespace kvui
{
Overlay::Overlay (float dimmingAlpha) : dimming (dimmingAlpha) {}

void Overlay::paint (juce::Graphics& g)
{
    g.fillAll (Palette::shadow.withAlpha (dimming));
}

void Overlay::mouseDown (const juce::MouseEvent&)
{
    setVisible (false);
}
} // namespace kvui
