#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class VantuAudioProcessor;

namespace kvui
{
// Two cycles of the second LFO's shape ("LFO2 Shape"); the rate is not drawn. The
// sample-and-hold staircase comes from a generator seeded anew on every paint, so it is the
// same picture every time. Takes no mouse input. Message thread.
class LfoGraph : public juce::Component
{
public:
    static constexpr int kPoints = 201;

    explicit LfoGraph (VantuAudioProcessor* processor);

    // The line of a shape (0 sine, 1 triangle, 2 saw, 3 square, any other sample and hold)
    // in a graph of w x h.
    static std::array<juce::Point<float>, kPoints> points (int shape, float w, float h);

    void paint (juce::Graphics&) override;

private:
    VantuAudioProcessor* const processor;

    JUCE_DECLARE_NON_COPYABLE (LfoGraph)
};
} // namespace kvui
