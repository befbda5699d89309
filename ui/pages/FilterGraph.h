#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class VantuAudioProcessor;

namespace kvui
{
// The magnitude response of a filter from four extended parameters (type, cutoff, resonance,
// envelope amount): 20 Hz to 20 kHz across, +24 dB at the top to -42 dB at the bottom, with a
// faint gold curve where the envelope sweeps the cutoff to. Takes no mouse input. Message
// thread.
class FilterGraph : public juce::Component
{
public:
    struct Rows
    {
        int type, cutoff, resonance, envAmount;
    };

    FilterGraph (VantuAudioProcessor* processor, Rows rows);

    // The cutoff as a MIDI note (cutoff 0..127 gives 16..135), and a note's frequency in Hz.
    static double cutoffNote (int cutoff) noexcept;
    static double noteHz (double note) noexcept;
    // The note the envelope sweeps to, 0..135.
    static double sweptNote (double cutoffNote, int envAmount) noexcept;
    // The level in dB at f of a filter of a type (0..6, others flat) at fc with a resonance
    // (0..100).
    static double levelDb (int type, int resonance, double f, double fc) noexcept;
    // Where a level lies in a graph h high, clamped to 0..h; the 0 dB line's row.
    static float yOfDb (double db, float h) noexcept;
    static int zeroDbRow (float h) noexcept;
    // The left edge of the label of frequency f in a graph w wide.
    static int labelX (double f, float w) noexcept;

    void paint (juce::Graphics&) override;

    const Rows rows;

private:
    void drawResponse (juce::Graphics&, int type, int resonance, double fc, juce::Colour, float thickness, bool filled) const;

    VantuAudioProcessor* const processor;

    JUCE_DECLARE_NON_COPYABLE (FilterGraph)
};
} // namespace kvui
