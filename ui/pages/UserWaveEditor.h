#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class VantuAudioProcessor;

namespace kvui
{
// The user wave drawn with the mouse: a press starts a stroke, a drag fills every point it
// passes on the straight line from the previous event. Message thread.
class UserWaveEditor : public juce::Component
{
public:
    explicit UserWaveEditor (VantuAudioProcessor* processor);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    VantuAudioProcessor* const processor;
    int lastIndex = -1;  // the stroke's previous point, -1 before its first
    int lastValue = 0;   // the mouse value of that event (not the point written)

    JUCE_DECLARE_NON_COPYABLE (UserWaveEditor)
};
} // namespace kvui
