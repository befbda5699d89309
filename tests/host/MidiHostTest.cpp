#include "TestHost.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
using Events = std::vector<testhost::TimedMidi>;

juce::AudioBuffer<float> play (const Events& events, int length)
{
    auto plugin = testhost::loadPrepared (48000.0, 256);
    if (plugin == nullptr)
        return {};
    return testhost::render (*plugin, length, 256, events);
}

juce::MidiMessage on (int channel, int key, int velocity = 100)
{
    return juce::MidiMessage::noteOn (channel, key, static_cast<juce::uint8> (velocity));
}
} // namespace

TEST (HostMidi, SustainPedalHoldsAReleasedNoteUntilItGoesUp)
{
    const int second = 48000;
    const Events held = { { 0, juce::MidiMessage::controllerEvent (1, 64, 127) },
                          { 10, on (1, 69) },
                          { 4800, juce::MidiMessage::noteOff (1, 69) },
                          { second, juce::MidiMessage::controllerEvent (1, 64, 0) } };
    const auto out = play (held, 2 * second);
    const double sounding = testhost::rms (out, 2400, 2400);
    ASSERT_GT (sounding, 1.0e-3);
    // Long after the key went up the pedal still holds the note at the sustain level...
    EXPECT_GT (testhost::rms (out, second - 4800, 4800), 0.5 * sounding);
    // ...and the pedal's release ends it.
    EXPECT_LT (testhost::rms (out, second + 24000, 4800), 1.0e-3 * sounding);

    const Events plain = { { 10, on (1, 69) }, { 4800, juce::MidiMessage::noteOff (1, 69) } };
    const auto released = play (plain, second);
    EXPECT_LT (testhost::rms (released, second - 4800, 4800), 1.0e-3 * sounding);
}

TEST (HostMidi, NoteOnWithVelocityZeroIsANoteOff)
{
    const Events viaNoteOff = { { 10, on (1, 64) }, { 5000, juce::MidiMessage::noteOff (1, 64) } };
    const Events viaVelocityZero = { { 10, on (1, 64) }, { 5000, juce::MidiMessage (0x90, 64, 0) } };
    const auto a = play (viaNoteOff, 20000);
    const auto b = play (viaVelocityZero, 20000);
    ASSERT_GT (testhost::rms (a, 0, 5000), 1.0e-3);
    EXPECT_TRUE (testhost::bitIdentical (a, b));
}

// With MPE on (the default) a bend on a member channel moves only that channel's note; on
// channel 1 it is the global bend.
TEST (HostMidi, MpeBendOnChannelThreeBendsOnlyThatChannelsNote)
{
    const int length = 9600;
    const auto bend = [] (int channel) { return juce::MidiMessage::pitchWheel (channel, 16383); };

    const auto channelOneNote = play ({ { 0, on (1, 60) } }, length);
    const auto channelOneNoteBentOnThree = play ({ { 0, on (1, 60) }, { 1000, bend (3) } }, length);
    const auto channelOneNoteBentOnOne = play ({ { 0, on (1, 60) }, { 1000, bend (1) } }, length);
    ASSERT_GT (testhost::rms (channelOneNote, 0, length), 1.0e-3);
    EXPECT_TRUE (testhost::bitIdentical (channelOneNote, channelOneNoteBentOnThree));
    EXPECT_FALSE (testhost::bitIdentical (channelOneNote, channelOneNoteBentOnOne));

    const auto channelThreeNote = play ({ { 0, on (3, 67) } }, length);
    const auto channelThreeNoteBent = play ({ { 0, on (3, 67) }, { 1000, bend (3) } }, length);
    EXPECT_FALSE (testhost::bitIdentical (channelThreeNote, channelThreeNoteBent));
    // Before the bend arrives both renders are the same. (The VST 3 host turns the bend into
    // a controller parameter, which acts from the start of the host block that holds it.)
    juce::AudioBuffer<float> headA (2, 768), headB (2, 768);
    for (int ch = 0; ch < 2; ++ch)
    {
        headA.copyFrom (ch, 0, channelThreeNote, ch, 0, 768);
        headB.copyFrom (ch, 0, channelThreeNoteBent, ch, 0, 768);
    }
    EXPECT_TRUE (testhost::bitIdentical (headA, headB));
}

// Thousands of random events on every channel, SysEx cut short and far too long: the
// instance keeps running and never produces a non-finite sample.
TEST (HostMidi, HostileMidiNeverBreaksTheOutput)
{
    auto plugin = testhost::loadPrepared (48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    std::mt19937 random (20261227);
    auto byte = [&random] (int limit) { return static_cast<int> (random() % static_cast<unsigned> (limit)); };

    Events events;
    const int length = 48000 * 4;
    for (int i = 0; i < 6000; ++i)
    {
        const int t = byte (length);
        const int channel = 1 + byte (16);
        switch (byte (8))
        {
            case 0: events.push_back ({ t, on (channel, byte (128), 1 + byte (127)) }); break;
            case 1: events.push_back ({ t, juce::MidiMessage::noteOff (channel, byte (128)) }); break;
            case 2: events.push_back ({ t, juce::MidiMessage::controllerEvent (channel, byte (128), byte (128)) }); break;
            case 3: events.push_back ({ t, juce::MidiMessage::pitchWheel (channel, byte (16384)) }); break;
            case 4: events.push_back ({ t, juce::MidiMessage::channelPressureChange (channel, byte (128)) }); break;
            case 5: events.push_back ({ t, juce::MidiMessage::aftertouchChange (channel, byte (128), byte (128)) }); break;
            case 6: events.push_back ({ t, juce::MidiMessage::programChange (channel, byte (128)) }); break;
            default:
            {
                // DX7-looking SysEx of a random length: bulk dumps cut short or overlong,
                // parameter changes, requests, and plain garbage.
                std::vector<juce::uint8> body (static_cast<size_t> (byte (5000)));
                for (auto& b : body)
                    b = static_cast<juce::uint8> (byte (128));
                if (body.size() > 3)
                {
                    body[0] = 0x43;
                    body[1] = static_cast<juce::uint8> (byte (0x40));
                    body[2] = static_cast<juce::uint8> (byte (2) == 0 ? 9 : byte (128));
                }
                events.push_back ({ t, juce::MidiMessage::createSysExMessage (body.data(), static_cast<int> (body.size())) });
                break;
            }
        }
    }
    std::stable_sort (events.begin(), events.end(), [] (const auto& a, const auto& b) { return a.sample < b.sample; });

    const auto out = testhost::render (*plugin, length, 512, events);
    EXPECT_TRUE (testhost::allFinite (out));
    for (int ch = 0; ch < out.getNumChannels(); ++ch)
        EXPECT_LE (out.getMagnitude (ch, 0, length), 4.0f);

    // And it keeps running after all sound off.
    const Events reset = { { 0, juce::MidiMessage::controllerEvent (1, 120, 0) }, { 600, on (1, 69) } };
    const auto after = testhost::render (*plugin, 9600, 512, reset);
    EXPECT_TRUE (testhost::allFinite (after));
}
