#include "TestHost.h"

#include <gtest/gtest.h>

namespace
{
std::vector<testhost::TimedMidi> noteAt (int sample, int key, int length)
{
    return { { sample, juce::MidiMessage::noteOn (1, key, static_cast<juce::uint8> (100)) },
             { sample + length, juce::MidiMessage::noteOff (1, key) } };
}
} // namespace

// Events act on the 64-sample grid and the output stage delays by 32 samples.
TEST (HostBlockLoop, NoteOnAtSampleTenSoundsFromSampleNinetySix)
{
    auto plugin = testhost::loadPrepared (48000.0, 128);
    ASSERT_NE (plugin, nullptr);
    const auto out = testhost::render (*plugin, 128 * 8, 128, noteAt (10, 69, 600));
    const int first = testhost::firstNonZeroSample (out);
    EXPECT_GE (first, 96);
    EXPECT_LT (first, 96 + 64);
}

// With only notes, how the host cuts the stream into blocks changes nothing.
TEST (HostBlockLoop, OutputDoesNotDependOnTheHostBlockSize)
{
    std::vector<testhost::TimedMidi> events;
    int key = 48;
    for (int t = 37; t < 20000; t += 1531, key += 5)
    {
        events.push_back ({ t, juce::MidiMessage::noteOn (1, key, static_cast<juce::uint8> (40 + key)) });
        events.push_back ({ t + 2900, juce::MidiMessage::noteOff (1, key) });
    }
    const int length = 24000;

    std::unique_ptr<juce::AudioBuffer<float>> reference;
    for (int blockSize : { 1, 16, 64, 100, 512, 1000 })
    {
        auto plugin = testhost::loadPrepared (48000.0, blockSize);
        ASSERT_NE (plugin, nullptr);
        auto out = testhost::render (*plugin, length, blockSize, events);
        ASSERT_TRUE (testhost::allFinite (out));
        if (reference == nullptr)
        {
            ASSERT_GT (testhost::rms (out, 0, length), 1.0e-3);
            reference = std::make_unique<juce::AudioBuffer<float>> (out);
        }
        else
        {
            EXPECT_TRUE (testhost::bitIdentical (*reference, out)) << "block size " << blockSize;
        }
    }
}

// A block sum beyond four times full scale leaves as exactly 4.0; mono gets the average.
TEST (HostBlockLoop, MonoOutputIsTheAverageOfTheStereoMix)
{
    const auto events = noteAt (0, 60, 3000);
    auto stereo = testhost::loadPrepared (48000.0, 256, 2);
    auto mono = testhost::loadPrepared (48000.0, 256, 1);
    ASSERT_NE (stereo, nullptr);
    ASSERT_NE (mono, nullptr);
    const auto s = testhost::render (*stereo, 4096, 256, events, 2);
    const auto m = testhost::render (*mono, 4096, 256, events, 1);
    ASSERT_GT (testhost::rms (m, 0, 4096), 1.0e-3);
    for (int i = 0; i < 4096; ++i)
    {
        const float l = s.getSample (0, i), r = s.getSample (1, i);
        // (L >> 1) + (R >> 1) in Q24: within one least significant step of the float average.
        ASSERT_NEAR (m.getSample (0, i), 0.5f * (l + r), 1.0f / 16777216.0f) << i;
    }
}
