#pragma once

#include "ui/framework/XPage.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace kvui
{
class EnvGraph;

// The ANALOG page: the analog oscillator layer mixed into every voice (wave, colour, sub
// oscillator), its envelope (its own ADSR, or the FM sound's carrier envelopes) and its own
// filter. Message thread.
class AnalogPage : public XPage
{
public:
    static constexpr int kNumWaves = 6;

    explicit AnalogPage (VantuAudioProcessor* processor);

    // The base's refresh, then the envelope controls follow "Analog Env Mode" (dimmed and
    // disabled while the FM envelopes are used) and the button of the wave lights.
    void refresh() override;
    // The base's sections, then what "Color" and "Ctrl 2" mean for the chosen wave.
    void paint (juce::Graphics&) override;
    // Those two hints ("= Saw+Pulse", "= Pulse W." for the saw).
    juce::String getColorHint() const;
    juce::String getCtrl2Hint() const;

    juce::TextButton& getWaveButton (int wave) { return *waveButtons[wave]; }
    juce::Label& getEnvelopeHint() { return *envelopeHint; }
    EnvGraph& getEnvelopeGraph() { return *envelopeGraph; }
    const juce::Array<XKnob*>& getEnvelopeKnobs() const noexcept { return envelopeKnobs; }

private:
    juce::OwnedArray<juce::TextButton> waveButtons;
    juce::Array<XKnob*> envelopeKnobs;  // not owning
    EnvGraph* envelopeGraph = nullptr;
    juce::Label* envelopeHint = nullptr;

    JUCE_DECLARE_NON_COPYABLE (AnalogPage)
};
} // namespace kvui
