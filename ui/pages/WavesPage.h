#pragma once

#include "UserWaveEdits.h"

#include "ui/framework/XPage.h"

#include <functional>

namespace kvui
{
class FmxWavesView;

// The WAVES page: each DX operator's wave, its role in the algorithm, the user wave drawn
// with the mouse and reshaped by eight tools, and over the DX waves, while the sound is an
// FMX program, the waves of the FMX operators. Repainted on every tick while shown. Message
// thread.
class WavesPage : public XPage
{
public:
    explicit WavesPage (VantuAudioProcessor* processor);

    // The choices follow the processor, the views repaint, and the FMX waves show exactly
    // while the sound is an FMX program.
    void refresh() override;
    // The wave icons follow the sound's waves: the whole page repaints every tick.
    void tick (bool changed) override;
    void paint (juce::Graphics&) override;

    // Tool k (wavetools::Tool) on the user wave, then the hand-over to the audio thread; any
    // other k only hands over.
    void applyUserWaveTool (int k);
    // Where HARMONICS takes its six amplitudes (0 <= a < 1); JUCE's system-seeded generator
    // unless tests fill it.
    std::function<void (double (&amplitudes)[wavetools::kHarmonics])> drawHarmonicAmplitudes;

    // The role label of operator n (1..6) as painted: "OP1  CARRIER" or "OP1  MODULATOR" by
    // what reaches the note output, and on its right "ALG 5", or "MATRIX" in matrix mode.
    bool showsCarrier (int n) const;
    juce::String roleText (int n) const;
    juce::String routingText() const;

    FmxWavesView* getFmxWavesView() const noexcept { return fmxWavesView; }

private:
    FmxWavesView* fmxWavesView = nullptr;  // owned by the views

    JUCE_DECLARE_NON_COPYABLE (WavesPage)
};
} // namespace kvui
