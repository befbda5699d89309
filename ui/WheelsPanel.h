#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class VantuAudioProcessor;

namespace kvui
{
// The pitch and modulation wheels left of the on-screen keyboard (62 x 88): ribbed cylinders
// that write the two wheel parameters through their parameter objects, one host gesture per
// step. The pitch wheel springs back to its centre when let go. Both follow the processor's
// values, whatever set them (MIDI, automation, this panel), checked 30 times a second.
// Message thread.
class WheelsPanel : public juce::Component, public juce::Timer
{
public:
    static constexpr int kTimerHz = 30;

    explicit WheelsPanel (VantuAudioProcessor* p);
    ~WheelsPanel() override;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void timerCallback() override;

    // -1 no drag, else the wheel being dragged (0 pitch, 1 modulation).
    int getActiveWheel() const noexcept { return activeWheel; }

private:
    // Shows the processor's wheel values; repaints when they moved.
    void followProcessor();
    void send (int wheel, int value);

    VantuAudioProcessor* const processor;
    int activeWheel = -1;
    int shownPitch = -1, shownMod = -1;
};
} // namespace kvui
