#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class VantuAudioProcessor;

namespace kvui
{
// The pitch and modulation wheels left of the on-screen keyboard (62 x 88). Message thread.
class WheelsPanel : public juce::Component
{
public:
    explicit WheelsPanel (VantuAudioProcessor* p) : processor (p) {}

private:
    [[maybe_unused]] VantuAudioProcessor* const processor;
};
} // namespace kvui
