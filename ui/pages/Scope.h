#pragma once

#include "ui/framework/AnimatedView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

class VantuAudioProcessor;

namespace kvui
{
// The output oscilloscope: 512 samples of the processor's scope ring, started at a rising
// zero crossing so that a steady tone stands still. It repaints on every tick while its page
// shows. Message thread; the audio thread fills the ring meanwhile, and a frame that overlaps
// a block may show samples of two blocks.
class Scope : public juce::Component, public AnimatedView
{
public:
    static constexpr int kRingSize = 1024;
    static constexpr int kPoints = 512;

    explicit Scope (VantuAudioProcessor* processor);

    // Where the trace starts in a ring whose next write goes to writeIndex (0..1023): the
    // first i from writeIndex + 512 to writeIndex + 1023 with ring[i] < 0 <= ring[i + 1],
    // modulo the ring; (writeIndex + 512) mod 1024 when there is none.
    static int triggerStart (const int16_t* ring, int writeIndex) noexcept;
    // Point j (0..511) of the trace for a sample, in a scope of w x h.
    static juce::Point<float> tracePoint (int j, int sample, float w, float h) noexcept;

    void paint (juce::Graphics&) override;

private:
    VantuAudioProcessor* const processor;

    JUCE_DECLARE_NON_COPYABLE (Scope)
};
} // namespace kvui
