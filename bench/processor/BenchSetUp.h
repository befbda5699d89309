#pragma once

#include "processor/VantuAudioProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Processors create their user folders below HOME and need JUCE's message manager: once per
// benchmark run, a scratch HOME and the manager. JUCE stays up until the process ends: shut
// down from a static destructor, it deletes its singletons after the statics they use.
inline void setUpOnce()
{
    static const bool done = [] {
        std::string home = (std::filesystem::temp_directory_path() / "kovra-bench-XXXXXX").string();
        if (mkdtemp (home.data()) != nullptr)
            setenv ("HOME", home.c_str(), 1);
        juce::initialiseJuce_GUI();
        return true;
    }();
    (void) done;
}

// The benchmark's loop over a prepared processor: the events in midi start in one block,
// twenty more pass the attacks, then each iteration renders one block of the held notes. The
// real-time factor is audio time rendered per second of CPU time.
inline void renderHeldBlocks (benchmark::State& state, VantuAudioProcessor& p, juce::MidiBuffer& midi,
                              double rate, int block)
{
    juce::AudioBuffer<float> buffer (2, block);
    p.processBlock (buffer, midi);
    midi.clear();
    for (int i = 0; i < 20; ++i)
        p.processBlock (buffer, midi);

    for (auto _ : state)
    {
        p.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    state.counters["voices"] = p.activeVoiceCount.load();
    state.counters["realtime_factor"] = benchmark::Counter (static_cast<double> (state.iterations()) * block / rate,
                                                            benchmark::Counter::kIsRate);
}
