#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kvui
{
// A box shown over the whole canvas: it dims what lies below and closes on a click. The
// settings and About boxes are overlays. Message thread.
class Overlay : public juce::Component
{
public:
    explicit Overlay (float dimming);

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    const float dimming;  // alpha of the black over the canvas
};
} // namespace kvui
