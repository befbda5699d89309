#include "BenchSetUp.h"
#include "processor/VantuAudioProcessor.h"

#include "engine/fmx/FmxProgramFormat.h"
#include "engine/params/ExtendedParameters.h"

#include <benchmark/benchmark.h>

#include <string>

// Saving and restoring the plug-in state on the host's state thread, with every slot
// carrying an FMX program (the heaviest bank a state holds), and a MIDI program change
// between two FMX slots on the audio thread. The baseline of the restore is the save: both
// build or read the same document.
namespace
{
void fillEverySlotWithFmx (VantuAudioProcessor& p)
{
    const std::lock_guard<std::mutex> lock (p.slotLock);
    for (int s = 0; s < VantuAudioProcessor::kNumSlots; ++s)
    {
        xdsp::FmxProgram program;
        program.name = "Program " + std::to_string (s);
        p.slotFmxBytes[s] = serializeFmxProgram (program);
        p.slotLongNames[s] = "LONG NAME " + juce::String (s + 10);
        p.slotExtendedParameters[s][xparam::VUNI] = 2;
    }
    p.slotsChangedLocked();
}

void BM_SaveState (benchmark::State& state)
{
    setUpOnce();
    VantuAudioProcessor p;
    fillEverySlotWithFmx (p);
    juce::MemoryBlock m;
    for (auto _ : state)
    {
        m.reset();
        p.getStateInformation (m);
        benchmark::DoNotOptimize (m.getData());
    }
    state.counters["bytes"] = static_cast<double> (m.getSize());
}
BENCHMARK (BM_SaveState)->Unit (benchmark::kMillisecond);

void BM_RestoreState (benchmark::State& state)
{
    setUpOnce();
    VantuAudioProcessor source;
    fillEverySlotWithFmx (source);
    juce::MemoryBlock m;
    source.getStateInformation (m);
    VantuAudioProcessor p;
    p.setRateAndBufferSizeDetails (48000.0, 512);
    p.prepareToPlay (48000.0, 512);
    for (auto _ : state)
        p.setStateInformation (m.getData(), static_cast<int> (m.getSize()));
}
BENCHMARK (BM_RestoreState)->Unit (benchmark::kMillisecond);

// One 512-sample block with a program change to the next slot (every slot an FMX program)
// and a note after it; the baseline block plays the same note in the same FMX program with
// no program change.
void programChangeBlock (benchmark::State& state, bool change)
{
    setUpOnce();
    VantuAudioProcessor p;
    fillEverySlotWithFmx (p);
    p.setRateAndBufferSizeDetails (48000.0, 512);
    p.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    int b = 0;
    for (auto _ : state)
    {
        midi.clear();
        midi.addEvent (juce::MidiMessage::programChange (1, change ? b % 32 : 0), 0);
        midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (100)), 64);
        p.processBlock (buffer, midi);
        ++b;
    }
}
void BM_MidiProgramChangeBlock (benchmark::State& state) { programChangeBlock (state, true); }
void BM_SameProgramBlockBaseline (benchmark::State& state) { programChangeBlock (state, false); }
BENCHMARK (BM_SameProgramBlockBaseline)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_MidiProgramChangeBlock)->Unit (benchmark::kMicrosecond);
} // namespace
