#include "BenchSetUp.h"
#include "processor/VantuAudioProcessor.h"

#include "patches/Dx7InitVoice.h"
#include "engine/params/ExtendedParameters.h"

#include <benchmark/benchmark.h>

#include <string>

// The whole processor on one core: host blocks of 512 samples at 48 kHz, the real-time
// factor being audio time rendered per second of CPU time. The baseline is the idle
// processor (no note), which still runs the per-block controls and the master effects.
namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

// Six operators at output level 90, all heard (algorithm 32) or stacked (algorithm 1),
// feedback 7, sustained at full level.
void sixOperatorVoice (VantuAudioProcessor& p, int algorithm)
{
    writeInitVoice (p.currentVoice);
    for (int k = 0; k < 6; ++k)
    {
        uint8_t* op = p.currentVoice + dx7::operatorOffset (k);
        op[dx7::op::kOutputLevel] = 90;
        op[dx7::op::kCoarse] = static_cast<uint8_t> (1 + k);
    }
    p.currentVoice[dx7::global::kAlgorithm] = static_cast<uint8_t> (algorithm - 1);
    p.currentVoice[dx7::global::kFeedback] = 7;
    p.markVoiceDataChanged();
}

void renderProcessor (benchmark::State& state, int notes, int algorithm)
{
    setUpOnce();
    VantuAudioProcessor p;
    p.setExtendedParameter (xparam::VPLY, 32);
    sixOperatorVoice (p, algorithm);
    p.prepareToPlay (kRate, kBlock);
    juce::MidiBuffer midi;
    for (int i = 0; i < notes; ++i)
        midi.addEvent (juce::MidiMessage::noteOn (1, 36 + 2 * i, static_cast<juce::uint8> (100)), 0);
    renderHeldBlocks (state, p, midi, kRate, kBlock);
}

void BM_ProcessorIdle (benchmark::State& state) { renderProcessor (state, 0, 32); }
void BM_Processor16NotesAlgorithm32 (benchmark::State& state) { renderProcessor (state, 16, 32); }
void BM_Processor32NotesAlgorithm32 (benchmark::State& state) { renderProcessor (state, 32, 32); }
void BM_Processor16NotesAlgorithm1 (benchmark::State& state) { renderProcessor (state, 16, 1); }
void BM_Processor32NotesAlgorithm1 (benchmark::State& state) { renderProcessor (state, 32, 1); }
} // namespace

BENCHMARK (BM_ProcessorIdle);
BENCHMARK (BM_Processor16NotesAlgorithm32);
BENCHMARK (BM_Processor32NotesAlgorithm32);
BENCHMARK (BM_Processor16NotesAlgorithm1);
BENCHMARK (BM_Processor32NotesAlgorithm1);
