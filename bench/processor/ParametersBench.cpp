#include "BenchSetUp.h"
#include "processor/VantuAudioProcessor.h"

#include "patches/Dx7Sysex.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// What host automation and received SysEx cost the thread they run on (often the audio
// thread). Baseline: one idle host block of 512 samples, against which a block that also
// takes a 32-voice dump is measured.
namespace
{
std::vector<uint8_t> cartridgeDump()
{
    CartridgeImage c;
    for (int i = 0; i < dx7::kCartridgeDataSize; ++i)
        c.bytes[dx7::kCartridgeDataOffset + i] = static_cast<uint8_t> ((i * 31 + 7) & 0x7F);
    sealCartridge (c);
    return { c.bytes, c.bytes + dx7::kCartridgeSize };
}

// All 315 parameters written once, as a host automating every one of them in a block.
void BM_SetAllParameters (benchmark::State& state)
{
    setUpOnce();
    VantuAudioProcessor p;
    float x = 0.0f;
    for (auto _ : state)
    {
        x = x > 0.9f ? 0.0f : x + 0.01f;
        for (int i = 0; i < 315; ++i)
            p.setParameter (i, x);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * 315);
}
BENCHMARK (BM_SetAllParameters);

void BM_ClassifyCartridgeDump (benchmark::State& state)
{
    const auto dump = cartridgeDump();
    for (auto _ : state)
        benchmark::DoNotOptimize (dx7sysex::classify (dump.data(), static_cast<int> (dump.size())));
    state.SetBytesProcessed (state.iterations() * static_cast<int64_t> (dump.size()));
}
BENCHMARK (BM_ClassifyCartridgeDump);

void processBlocks (benchmark::State& state, bool withDump)
{
    setUpOnce();
    VantuAudioProcessor p;
    p.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    const auto dump = cartridgeDump();
    juce::MidiBuffer midi;
    if (withDump)
        midi.addEvent (dump.data(), static_cast<int> (dump.size()), 0);
    for (auto _ : state)
    {
        p.processBlock (buffer, midi);
        benchmark::ClobberMemory();
    }
}

void BM_IdleBlock (benchmark::State& state) { processBlocks (state, false); }
void BM_BlockWithCartridgeDump (benchmark::State& state) { processBlocks (state, true); }
BENCHMARK (BM_IdleBlock);
BENCHMARK (BM_BlockWithCartridgeDump);
} // namespace
