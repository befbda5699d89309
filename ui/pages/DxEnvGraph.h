#pragma once

#include "ui/framework/AnimatedView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <vector>

class VantuAudioProcessor;

namespace kvui
{
// The amplitude envelopes of the DX voice's carriers (the operators that play into the note
// output, by the algorithm or in matrix mode by the matrix outputs) with the four amplitude macros applied,
// on a logarithmic time axis (30 s at the right edge). It repaints on every tick while its
// page shows, so it follows voice edits, which do not move the change counter. Message thread.
class DxEnvGraph : public juce::Component, public AnimatedView
{
public:
    // The offsets of "Amp Attack", "Amp Decay", "Amp Sustain" and "Amp Release".
    struct Macros
    {
        int attack = 0, decay = 0, sustain = 0, release = 0;
    };
    // One carrier: its level sequence (L4, L1, L2', L3', L4), the seconds of its four
    // segments and the six points drawn (start, three segments, a 0.6 s sustain hold, release).
    struct Curve
    {
        int op = 0;  // 1..6
        std::array<int, 5> levels {};
        std::array<double, 4> seconds {};
        std::array<juce::Point<float>, 6> points {};
    };

    explicit DxEnvGraph (VantuAudioProcessor* processor);

    // The approximate seconds of a segment at a DX rate between two levels (0..99).
    static double segmentSeconds (int rate, int fromLevel, int toLevel) noexcept;
    // The curves of a voice's carriers (carriers[n - 1] for operator n), lowest operator
    // first, in a graph of w x h. The voice is 155 bytes, each within its DX range.
    static std::vector<Curve> carrierCurves (const uint8_t* voice, const std::array<bool, 6>& carriers, Macros macros,
                                             float w, float h);
    // The curves paint draws: the processor's voice, each byte clamped to its range, the
    // operators that reach the note output (by the matrix in matrix mode) and the macros.
    std::vector<Curve> currentCurves() const;

    void paint (juce::Graphics&) override;

private:
    VantuAudioProcessor* const processor;

    JUCE_DECLARE_NON_COPYABLE (DxEnvGraph)
};
} // namespace kvui
