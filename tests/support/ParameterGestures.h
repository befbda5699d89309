#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace audiotest
{
// What a host sees of one parameter it listens to: the gestures begun and ended, and every
// value it was told of.
struct GestureCounter final : juce::AudioProcessorParameter::Listener
{
    int begins = 0, ends = 0;
    std::vector<float> values;

    void parameterValueChanged (int, float v) override { values.push_back (v); }
    void parameterGestureChanged (int, bool starting) override { (starting ? begins : ends)++; }
};
} // namespace audiotest
