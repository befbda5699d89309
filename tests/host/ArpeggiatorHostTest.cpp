#include "TestHost.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using Events = std::vector<testhost::TimedMidi>;

constexpr int C4 = 60, E4 = 64, G4 = 67;

// A host's transport at a fixed tempo; optionally it starts or stops at every block.
struct TempoHead final : juce::AudioPlayHead
{
    TempoHead (double tempo, bool toggles) : bpm (tempo), togglePlaying (toggles) {}
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setTimeInSamples (0);
        info.setBpm (bpm);
        if (togglePlaying)
            playing = ! playing;
        info.setIsPlaying (playing);
        return info;
    }
    double bpm;
    bool togglePlaying;
    mutable bool playing = false;
};

struct Row
{
    const char* name;
    int value, minValue, maxValue;
};

// A prepared instance with the given extended values set through its host parameters.
std::unique_ptr<juce::AudioPluginInstance> instance (double rate, int blockSize, std::initializer_list<Row> rows,
                                                     juce::AudioPlayHead* head = nullptr)
{
    auto plugin = testhost::loadPrepared (rate, blockSize);
    if (plugin == nullptr)
        return nullptr;
    plugin->setPlayHead (head);
    for (const auto& r : rows)
        if (auto* p = testhost::parameterNamed (*plugin, r.name))
            p->setValue (static_cast<float> (r.value - r.minValue) / static_cast<float> (r.maxValue - r.minValue));
    return plugin;
}

Row arpeggiator (int on) { return { "Arpeggiator", on, 0, 1 }; }
Row rate (int r) { return { "Arp Rate", r, 0, 9 }; }
Row swing (int s) { return { "Arp Swing", s, 0, 75 }; }
Row octaves (int o) { return { "Arp Octaves", o, 1, 4 }; }
Row mode (int m) { return { "Arp Mode", m, 0, 19 }; }

juce::MidiMessage on (int key, int channel = 1) { return juce::MidiMessage::noteOn (channel, key, static_cast<juce::uint8> (100)); }
} // namespace

// C4 E4 G4 pressed at sample 10 and held ("Up", ARRT 5, ARGT 60) sound exactly as the notes
// played by hand at the positions the countdown gives: each step in the sub-block it falls in.
TEST (HostArpeggiator, StepsAndGatesFallOnTheirSubBlocks)
{
    struct Case
    {
        const char* name;
        double sampleRate, bpm;  // bpm 0: no play head
        int swingValue;
        std::vector<int> steps, releases;  // after sample 64
        int length;                        // up to the sixth step, or the fifth release
    };
    const Case cases[] = {
        { "48 kHz, no play head", 48000.0, 0.0, 0, { 0, 5952, 11968, 17984, 23936 }, { 3648, 9600, 15616, 21632, 27584 }, 64 + 29952 },
        { "48 kHz, 120 BPM", 48000.0, 120.0, 0, { 0, 5952, 11968, 17984, 23936 }, { 3648, 9600, 15616, 21632, 27584 }, 64 + 29952 },
        // 9000- and 3000-sample steps, gates of 5400 and 1800.
        { "swing 75", 48000.0, 0.0, 75, { 0, 8960, 11968, 20992, 23936 }, { 5440, 10816, 17408, 22848 }, 64 + 29376 },
        // 4828-sample steps, 2896-sample gates.
        { "44.1 kHz, 137 BPM", 44100.0, 137.0, 0, { 0, 4800, 9600, 14464, 19264 }, { 2944, 7744, 12544, 17408, 22208 }, 64 + 24128 },
    };
    const int keys[] = { C4, E4, G4, C4, E4 };
    for (const auto& c : cases)
    {
        TempoHead head (c.bpm, false);
        juce::AudioPlayHead* h = c.bpm > 0.0 ? &head : nullptr;
        auto arp = instance (c.sampleRate, 512, { arpeggiator (1), rate (5), swing (c.swingValue) }, h);
        auto byHand = instance (c.sampleRate, 512, { rate (5), swing (c.swingValue) }, h);
        ASSERT_NE (arp, nullptr);
        ASSERT_NE (byHand, nullptr);

        Events played;
        for (size_t i = 0; i < c.steps.size(); ++i)
            played.push_back ({ 64 + c.steps[i], on (keys[i]) });
        for (size_t i = 0; i < c.releases.size(); ++i)
            played.push_back ({ 64 + c.releases[i], juce::MidiMessage::noteOff (1, keys[i]) });
        std::stable_sort (played.begin(), played.end(), [] (const auto& a, const auto& b) { return a.sample < b.sample; });

        const auto expected = testhost::render (*byHand, c.length, 512, played);
        const auto out = testhost::render (*arp, c.length, 512, { { 10, on (C4) }, { 10, on (E4) }, { 10, on (G4) } });
        ASSERT_GT (testhost::rms (expected, 0, c.length), 1.0e-3) << c.name;
        EXPECT_TRUE (testhost::bitIdentical (expected, out)) << c.name;
    }
}

// The swing and Random cases with fast steps: the same output for every host block size,
// and a transport that starts and stops at every block changes nothing.
TEST (HostArpeggiator, OutputDoesNotDependOnTheHostBlockSize)
{
    const Events events = {
        { 10, on (C4) }, { 300, on (E4) }, { 1700, on (G4) }, { 5000, juce::MidiMessage::noteOff (1, E4) },
        { 6100, on (72, 2) }, { 7000, juce::MidiMessage::noteOff (1, C4) },
    };
    const int length = 9000;
    const std::pair<const char*, Row> cases[] = { { "swing", swing (75) }, { "random", mode (6) } };
    for (const auto& [name, row] : cases)
    {
        std::unique_ptr<juce::AudioBuffer<float>> reference;
        for (int blockSize : { 1, 16, 64, 100, 512, 997, 1000 })
        {
            auto plugin = instance (48000.0, blockSize, { arpeggiator (1), rate (7), octaves (2), row });
            ASSERT_NE (plugin, nullptr);
            const auto out = testhost::render (*plugin, length, blockSize, events);
            if (reference == nullptr)
            {
                ASSERT_GT (testhost::rms (out, 0, length), 1.0e-3) << name;
                reference = std::make_unique<juce::AudioBuffer<float>> (out);
            }
            else
            {
                EXPECT_TRUE (testhost::bitIdentical (*reference, out)) << name << ", block size " << blockSize;
            }
        }
        TempoHead toggling (120.0, true);
        auto plugin = instance (48000.0, 512, { arpeggiator (1), rate (7), octaves (2), row }, &toggling);
        ASSERT_NE (plugin, nullptr);
        EXPECT_TRUE (testhost::bitIdentical (*reference, testhost::render (*plugin, length, 512, events))) << name;
    }
}
