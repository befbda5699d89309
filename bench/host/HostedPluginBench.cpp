#include "tests/support/BrassLikeVoice.h"
#include "tests/support/InitVoiceLibrary.h"

#include "patches/Dx7Checksum.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The whole plug-in as a host runs it: a built Kovra.vst3 bundle loaded through JUCE's VST 3
// hosting classes, one core, host blocks of 512 samples at 48 kHz, every effect at its
// default. The loads are 1, 4, 16 or 32 held notes of the brass-like voice (algorithm 22,
// feedback 7, six operators sounding), the idle plug-in (no note), the plug-in idle again
// after one note was played and released (its tail and the echoes it left have died away),
// and 50 instances in one process playing one note each (one iteration renders a block of
// every instance). The
// bundle is this build's, or the one KOVRA_BENCH_BUNDLE names: bench/compare-with-baseline.py
// runs this benchmark against an older commit's bundle.
//
// Counters: realtime_factor (audio time rendered per second of CPU time) and rms, the level
// of the blocks rendered before timing starts, so two builds can be seen to play the same.
//
// BM_FirstInstance times loading the bundle and making, preparing and starting its first
// instance; only the first load in a process is a first load, so it is meaningful only run
// alone (--benchmark_filter=BM_FirstInstance), as the comparison script runs it.
//
// For instruction counts, "--count-blocks=N --case=idle|after|1|4|16|32|50x1" renders N blocks of
// one case after its warm-up inside countedBlocks, which callgrind can be told to count alone
// (--toggle-collect='*countedBlocks*', as it sits in an unnamed namespace), and exits.
namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kWarmUpBlocks = 40;  // past the attacks
// The level is taken over the last of them, once the limiter has settled: builds from before
// a fresh limiter started at unity faded their first blocks in.
constexpr int kLevelBlocks = 20;
// Held, then released: what a note leaves behind (its release, the delay's echoes) has died
// away within this time.
constexpr int kPlayedBlocks = 100;
constexpr int kAfterNoteBlocks = static_cast<int> (30 * kRate / kBlock);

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

// A prepared instance playing `notes` held notes from `firstKey` on, past their attacks. The
// level of the last warm-up blocks goes to sumOfSquares.
std::unique_ptr<juce::AudioPluginInstance> startPlaying (int notes, int firstKey, juce::AudioBuffer<float>& buffer,
                                                         double& sumOfSquares, juce::String& error)
{
    auto plugin = loadPrepared (error);
    if (plugin == nullptr)
        return nullptr;
    // 32 voices for 32 notes (Polyphony is 1..32, so 1.0 is 32).
    for (auto* p : plugin->getParameters())
        if (notes > 16 && p->getName (100) == "Polyphony")
            p->setValue (1.0f);

    juce::MidiBuffer midi;
    midi.addEvent (brassVoiceDump(), 0);
    plugin->processBlock (buffer, midi);
    midi.clear();
    for (int i = 0; i < notes; ++i)
        midi.addEvent (juce::MidiMessage::noteOn (1, firstKey + 2 * i, static_cast<juce::uint8> (100)), 0);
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
    return plugin;
}

// A prepared instance that played one note, released it and has rendered silence since.
std::unique_ptr<juce::AudioPluginInstance> afterOneNote (juce::AudioBuffer<float>& buffer, double& sumOfSquares,
                                                         juce::String& error)
{
    constexpr int kKey = 60;
    auto plugin = startPlaying (1, kKey, buffer, sumOfSquares, error);
    if (plugin == nullptr)
        return nullptr;
    juce::MidiBuffer midi;
    for (int b = 0; b < kPlayedBlocks; ++b)
    {
        buffer.clear();
        plugin->processBlock (buffer, midi);
    }
    midi.addEvent (juce::MidiMessage::noteOff (1, kKey), 0);
    for (int b = 0; b < kAfterNoteBlocks; ++b)
    {
        buffer.clear();
        plugin->processBlock (buffer, midi);
        midi.clear();
    }
    return plugin;
}

// instances instances of `notes` notes each, the i-th one a semitone above the one before
// (two octaves, then again from the bottom) so they do not all play the same key.
struct Session
{
    std::vector<std::unique_ptr<juce::AudioPluginInstance>> plugins;
    juce::AudioBuffer<float> buffer { 2, kBlock };
    juce::MidiBuffer midi;
    double sumOfSquares = 0.0;

    // notes < 0: one note, played and released long ago.
    bool start (int instances, int notes, juce::String& error)
    {
        for (int i = 0; i < instances; ++i)
        {
            plugins.push_back (notes < 0 ? afterOneNote (buffer, sumOfSquares, error)
                                         : startPlaying (notes, 36 + (i % 24), buffer, sumOfSquares, error));
            if (plugins.back() == nullptr)
                return false;
        }
        return true;
    }

    void renderBlock()
    {
        for (auto& plugin : plugins)
        {
            plugin->processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }
    }

    double rms() const
    {
        return std::sqrt (sumOfSquares / (2.0 * kBlock * kLevelBlocks * static_cast<double> (plugins.size())));
    }

    ~Session()
    {
        for (auto& plugin : plugins)
            plugin->releaseResources();
    }
};

void renderHosted (benchmark::State& state, int instances, int notes)
{
    Session session;
    juce::String error;
    if (! session.start (instances, notes, error))
    {
        state.SkipWithError (error.toRawUTF8());
        return;
    }
    for (auto _ : state)
        session.renderBlock();
    state.counters["rms"] = session.rms();
    state.counters["realtime_factor"] = benchmark::Counter (static_cast<double> (state.iterations()) * kBlock / kRate,
                                                            benchmark::Counter::kIsRate);
}

// The hosted cases, as benchmarks (their names are what the comparison script filters on) and
// as the cases --count-blocks renders; notes -1 is one note played and died away.
struct HostedCase
{
    const char* benchmark;
    const char* name;
    int instances, notes;
};
constexpr HostedCase kHostedCases[] = {
    { "BM_HostedIdle", "idle", 1, 0 },          { "BM_HostedIdleAfterNote", "after", 1, -1 },
    { "BM_Hosted1Note", "1", 1, 1 },            { "BM_Hosted4Notes", "4", 1, 4 },
    { "BM_Hosted16Notes", "16", 1, 16 },        { "BM_Hosted32Notes", "32", 1, 32 },
    { "BM_Hosted50InstancesOf1Note", "50x1", 50, 1 },
};

void BM_FirstInstance (benchmark::State& state)
{
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        juce::String error;
        auto plugin = loadPrepared (error);
        if (plugin == nullptr)
        {
            state.SkipWithError (error.toRawUTF8());
            return;
        }
        state.SetIterationTime (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
        plugin->releaseResources();
    }
}

// The blocks callgrind counts: nothing else runs inside.
__attribute__ ((noinline)) void countedBlocks (Session& session, int blocks)
{
    for (int b = 0; b < blocks; ++b)
        session.renderBlock();
}

// --count-blocks=N --case=C: 0 when the case ran.
int countBlocks (int blocks, const std::string& which)
{
    for (const auto& c : kHostedCases)
        if (which == c.name)
        {
            Session session;
            juce::String error;
            if (! session.start (c.instances, c.notes, error))
            {
                std::fprintf (stderr, "%s\n", error.toRawUTF8());
                return 1;
            }
            countedBlocks (session, blocks);
            std::printf ("counted %d blocks of case %s, rms %.9g\n", blocks, c.name, session.rms());
            return 0;
        }
    std::fprintf (stderr, "no case %s\n", which.c_str());
    return 1;
}
} // namespace

BENCHMARK (BM_FirstInstance)->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);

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
        int countedBlocks = 0;
        std::string countedCase;
        for (int i = 1; i < argc; ++i)
        {
            const std::string a = argv[i];
            if (a.rfind ("--count-blocks=", 0) == 0)
                countedBlocks = std::atoi (a.c_str() + 15);
            else if (a.rfind ("--case=", 0) == 0)
                countedCase = a.substr (7);
        }
        if (countedBlocks > 0)
            result = countBlocks (countedBlocks, countedCase);
        else
        {
            for (const auto& c : kHostedCases)
                benchmark::RegisterBenchmark (c.benchmark, [c] (benchmark::State& state) { renderHosted (state, c.instances, c.notes); });
            benchmark::Initialize (&argc, argv);
            result = benchmark::ReportUnrecognizedArguments (argc, argv) ? 1 : 0;
            if (result == 0)
                benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
        }
    }
    std::filesystem::remove_all (home);
    return result;
}
