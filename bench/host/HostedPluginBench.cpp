#include "tests/support/BrassLikeVoice.h"
#include "tests/support/InitVoiceLibrary.h"

#include "patches/Dx7Checksum.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The whole plug-in as a host runs it: a built Kovra.vst3 bundle loaded through JUCE's VST 3
// hosting classes, one core, host blocks of 512 samples at 48 kHz, every effect at its
// default. The load is 16 or 32 held notes of the brass-like voice (algorithm 22, feedback 7,
// six operators sounding), and the idle plug-in (no note). The bundle is this build's, or
// the one KOVRA_BENCH_BUNDLE names: bench/compare-with-baseline.py runs this benchmark
// against an older commit's bundle.
//
// Counters: realtime_factor (audio time rendered per second of CPU time) and rms, the level
// of the blocks rendered before timing starts, so two builds can be seen to play the same.
namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kWarmUpBlocks = 40;  // past the attacks
// The level is taken over the last of them, once the limiter has settled: builds from before
// a fresh limiter started at unity faded their first blocks in.
constexpr int kLevelBlocks = 20;

juce::String bundlePath()
{
    if (const char* path = std::getenv ("KOVRA_BENCH_BUNDLE"))
        return path;
    return KOVRA_VST3_BUNDLE;
}

std::unique_ptr<juce::AudioPluginInstance> loadPrepared (juce::String& error)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundlePath());
    if (found.isEmpty())
    {
        error = "no plug-in in " + bundlePath();
        return nullptr;
    }
    auto plugin = format.createInstanceFromDescription (*found[0], kRate, kBlock, error);
    if (plugin == nullptr)
        return nullptr;
    auto layout = plugin->getBusesLayout();
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::stereo();
    plugin->setBusesLayout (layout);
    plugin->setRateAndBufferSizeDetails (kRate, kBlock);
    plugin->prepareToPlay (kRate, kBlock);
    return plugin;
}

// A DX7 single-voice dump of the brass-like voice.
juce::MidiMessage brassVoiceDump()
{
    uint8_t voice[dx7::kVoiceSize] {};
    writeBrassLikeVoice (voice);
    std::vector<uint8_t> m { 0xF0, 0x43, 0x00, 0x00, 0x01, 0x1B };
    m.insert (m.end(), voice, voice + dx7::kVoiceSize);
    m.push_back (static_cast<uint8_t> (dx7Checksum (voice, dx7::kVoiceSize)));
    m.push_back (0xF7);
    return juce::MidiMessage (m.data(), static_cast<int> (m.size()));
}

void renderHosted (benchmark::State& state, int notes)
{
    juce::String error;
    auto plugin = loadPrepared (error);
    if (plugin == nullptr)
    {
        state.SkipWithError (error.toRawUTF8());
        return;
    }
    // 32 voices for 32 notes (Polyphony is 1..32, so 1.0 is 32).
    for (auto* p : plugin->getParameters())
        if (notes > 16 && p->getName (100) == "Polyphony")
            p->setValue (1.0f);

    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::MidiBuffer midi;
    midi.addEvent (brassVoiceDump(), 0);
    plugin->processBlock (buffer, midi);
    midi.clear();
    for (int i = 0; i < notes; ++i)
        midi.addEvent (juce::MidiMessage::noteOn (1, 36 + 2 * i, static_cast<juce::uint8> (100)), 0);
    double sumOfSquares = 0.0;
    for (int b = 0; b < kWarmUpBlocks; ++b)
    {
        buffer.clear();
        plugin->processBlock (buffer, midi);
        midi.clear();
        if (b < kWarmUpBlocks - kLevelBlocks)
            continue;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < kBlock; ++i)
                sumOfSquares += static_cast<double> (buffer.getSample (ch, i)) * buffer.getSample (ch, i);
    }

    for (auto _ : state)
    {
        plugin->processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    state.counters["rms"] = std::sqrt (sumOfSquares / (2.0 * kBlock * kLevelBlocks));
    state.counters["realtime_factor"] = benchmark::Counter (static_cast<double> (state.iterations()) * kBlock / kRate,
                                                            benchmark::Counter::kIsRate);
    plugin->releaseResources();
}

void BM_HostedIdle (benchmark::State& state) { renderHosted (state, 0); }
void BM_Hosted1Note (benchmark::State& state) { renderHosted (state, 1); }
void BM_Hosted4Notes (benchmark::State& state) { renderHosted (state, 4); }
void BM_Hosted16Notes (benchmark::State& state) { renderHosted (state, 16); }
void BM_Hosted32Notes (benchmark::State& state) { renderHosted (state, 32); }
} // namespace

BENCHMARK (BM_HostedIdle);
BENCHMARK (BM_Hosted1Note);
BENCHMARK (BM_Hosted4Notes);
BENCHMARK (BM_Hosted16Notes);
BENCHMARK (BM_Hosted32Notes);

// The plug-in creates its user folders below HOME and needs JUCE's message manager: the run
// gets a scratch HOME whose bank A holds initial voices, so every instance starts with each
// extended parameter (the effects among them) at its default, and the manager lives until
// the benchmarks are done.
int main (int argc, char** argv)
{
    std::string home = (std::filesystem::temp_directory_path() / "kovra-host-bench-XXXXXX").string();
    if (mkdtemp (home.data()) == nullptr)
        return 1;
    setenv ("HOME", home.c_str(), 1);
    seedInitVoiceLibrary (home);
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        benchmark::Initialize (&argc, argv);
        result = benchmark::ReportUnrecognizedArguments (argc, argv) ? 1 : 0;
        if (result == 0)
            benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    std::filesystem::remove_all (home);
    return result;
}
