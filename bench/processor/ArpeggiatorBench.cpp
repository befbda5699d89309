#include "BenchSetUp.h"
#include "processor/VantuAudioProcessor.h"

#include "engine/params/ExtendedParameters.h"

#include <benchmark/benchmark.h>

// The arpeggiator's heaviest load against its baseline: 32 keys held, four octaves, every
// step a chord of up to 128 notes over the 32 voices, at 1000 BPM (a step every 720 samples),
// against the same 32 keys played directly. Host blocks of 512 samples at 48 kHz.
namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

struct FastTransport final : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (1000.0);
        return info;
    }
};

void renderHeldKeys (benchmark::State& state, bool arpeggiated)
{
    setUpOnce();
    VantuAudioProcessor p;
    FastTransport transport;
    p.setPlayHead (&transport);
    p.setExtendedParameter (xparam::VPLY, 32);
    p.setExtendedParameter (xparam::ARON, arpeggiated ? 1 : 0);
    p.setExtendedParameter (xparam::ARMD, 8);  // Chord
    p.setExtendedParameter (xparam::AROC, 4);
    p.prepareToPlay (kRate, kBlock);
    juce::MidiBuffer midi;
    for (int i = 0; i < 32; ++i)
        midi.addEvent (juce::MidiMessage::noteOn (1, 24 + 2 * i, static_cast<juce::uint8> (100)), 0);
    renderHeldBlocks (state, p, midi, kRate, kBlock);
}

void BM_32KeysPlayedDirectly (benchmark::State& state) { renderHeldKeys (state, false); }
void BM_32KeysChordArpeggio4Octaves1000Bpm (benchmark::State& state) { renderHeldKeys (state, true); }
} // namespace

BENCHMARK (BM_32KeysPlayedDirectly);
BENCHMARK (BM_32KeysChordArpeggio4Octaves1000Bpm);
