#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kvui
{
// A box shown over the whole canvas: it dims what lies below, draws a centred panel and
// closes on a click. The settings and About boxes are overlays. Message thread.
class Overlay : public juce::Component
{
public:
    Overlay (float dimming, juce::Point<int> panelSize, float panelCorner);

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

    // Where the panel lies in the box: centred, the halves truncated.
    juce::Rectangle<int> panelBounds() const;

private:
    const float dimming;  // alpha of the black over the canvas
    const juce::Point<int> panelSize;
    const float corner;
};
} // namespace kvui
