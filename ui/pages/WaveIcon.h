#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class VantuAudioProcessor;

namespace kvui
{
// One DX operator's wave on the WAVES page: a click steps it to the next wave, a right-click
// to the previous one (wrapping between Sine and User). Message thread.
class WaveIcon : public juce::Component
{
public:
    WaveIcon (VantuAudioProcessor* processor, int operatorIndex);

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    const int operatorIndex;  // 0..5 = OP1..OP6

private:
    VantuAudioProcessor* const processor;

    JUCE_DECLARE_NON_COPYABLE (WaveIcon)
};
} // namespace kvui
