#include "BenchSetUp.h"
#include "processor/VantuAudioProcessor.h"

#include "engine/params/ExtendedParameters.h"

#include <benchmark/benchmark.h>

#include <string>

// The processor's side of microtuning. An apply (message thread) with all 32 voices
// prepared: parse, build and hand the state to every voice. And the audio thread's cost of
// a scale: 16 bent notes under 19 equal divisions (the scale-aware bend asks the tuning for
// three pitches per note and block) against the same notes under the standard tuning, the
// baseline.
namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

std::string equalScale (int notes)
{
    std::string text = "! equal.scl\n!\nEqual divisions\n " + std::to_string (notes) + "\n!\n";
    for (int k = 1; k < notes; ++k)
        text += " " + std::to_string (k * 1200.0 / notes) + "\n";
    return text + " 2/1\n";
}

void BM_ApplyScaleTextToPreparedVoices (benchmark::State& state)
{
    setUpOnce();
    VantuAudioProcessor p;
    p.prepareToPlay (kRate, kBlock);
    const auto text = equalScale (static_cast<int> (state.range (0)));
    for (auto _ : state)
        p.applyScaleText (text);
}

void renderBent (benchmark::State& state, bool underScale)
{
    setUpOnce();
    VantuAudioProcessor p;
    p.setExtendedParameter (xparam::VPLY, 32);
    if (underScale)
        p.applyScaleText (equalScale (19));
    p.prepareToPlay (kRate, kBlock);
    juce::MidiBuffer midi;
    for (int i = 0; i < 16; ++i)
        midi.addEvent (juce::MidiMessage::noteOn (1, 40 + 2 * i, static_cast<juce::uint8> (100)), 0);
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 12000), 0);
    renderHeldBlocks (state, p, midi, kRate, kBlock);
}

void BM_Processor16BentNotesStandardTuning (benchmark::State& state) { renderBent (state, false); }
void BM_Processor16BentNotesUnderScale (benchmark::State& state) { renderBent (state, true); }
} // namespace

BENCHMARK (BM_ApplyScaleTextToPreparedVoices)->Arg (12)->Arg (158)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_Processor16BentNotesStandardTuning)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_Processor16BentNotesUnderScale)->Unit (benchmark::kMicrosecond);
