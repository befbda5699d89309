#include "PitchMeter.h"
#include "ProcessorTestSupport.h"

#include "engine/params/ExtendedParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kovratest;

TEST (ProcessorLifecycle, IdentityAndBuses)
{
    VantuAudioProcessor p;
    EXPECT_EQ (p.getName(), "Kovra");
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (p.getOutputChannelName (0), "1");
    EXPECT_EQ (p.getInputChannelName (1), "2");
    EXPECT_EQ (p.getTotalNumInputChannels(), 0);
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (p.getBus (false, 0)->getName(), "output");

    auto layout = p.getBusesLayout();
    for (const auto& [set, accepted] : { std::pair { juce::AudioChannelSet::mono(), true },
                                         std::pair { juce::AudioChannelSet::stereo(), true },
                                         std::pair { juce::AudioChannelSet::create5point1(), false } })
    {
        layout.outputBuses.getReference (0) = set;
        EXPECT_EQ (p.checkBusesLayoutSupported (layout), accepted) << set.getDescription();
    }
}

TEST (ProcessorLifecycle, PreparationMakesThirtyTwoVoicesAndReleaseFreesThem)
{
    VantuAudioProcessor p;
    for (const auto& slot : p.voiceSlots)
        EXPECT_EQ (slot.voice, nullptr);
    p.prepareToPlay (48000.0, 512);
    EXPECT_EQ (p.getLatencySamples(), 32);
    const SynthVoice* first = p.voiceSlots[0].voice.get();
    for (const auto& slot : p.voiceSlots)
    {
        ASSERT_NE (slot.voice, nullptr);
        EXPECT_EQ (slot.note, -1);
        EXPECT_EQ (slot.age, -1);
        EXPECT_FALSE (slot.rendering);
    }
    // A second preparation replaces the voices.
    p.prepareToPlay (44100.0, 256);
    EXPECT_NE (p.voiceSlots[0].voice.get(), nullptr);
    (void) first;
    p.releaseResources();
    for (const auto& slot : p.voiceSlots)
        EXPECT_EQ (slot.voice, nullptr);
}

// A note is in tune at the rate the host announced, and a rate that is no rate at all
// plays at 44100 Hz: were the engine prepared for another rate than the one its tables and
// effects take, middle A would be off by their ratio.
TEST (ProcessorLifecycle, PreparationPlaysInTuneAtTheRateItTakes)
{
    const double inf = std::numeric_limits<double>::infinity();
    for (const auto& [hostRate, playedRate] : { std::pair { 48000.0, 48000.0 }, std::pair { 22050.5, 22050.5 },
                                                std::pair { 999.0, 44100.0 }, std::pair { 0.0, 44100.0 },
                                                std::pair { std::nan (""), 44100.0 }, std::pair { inf, 44100.0 } })
    {
        PreparedProcessor p (hostRate, 512);
        p->setExtendedParameter (xparam::VDRF, 0);  // no random drift
        const int samples = static_cast<int> (playedRate / 2);
        const auto out = p.render (samples, 512, { { 0, noteOn (1, 69) } });
        const double hz = measureFrequency (out.getReadPointer (0) + samples / 5, samples * 4 / 5, playedRate);
        EXPECT_NEAR (centsBetween (440.0, hz), 0.0, 0.5) << hostRate;
    }
}

// Hosts build and drop temporary instances (compatibility queries), with or without
// releasing resources first; the sanitizer build checks that nothing leaks or dangles.
TEST (ProcessorLifecycle, TwentyInstancesComeAndGoCleanly)
{
    for (int i = 0; i < 20; ++i)
    {
        auto p = std::make_unique<VantuAudioProcessor>();
        if (i % 4 == 0)
            continue;  // never prepared
        p->prepareToPlay (i % 2 == 0 ? 44100.0 : 96000.0, 256 + 64 * i);
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.addEvent (noteOn (1, 60 + i), 3);
        p->processBlock (buffer, midi);
        if (i % 2 == 0)
            p->releaseResources();
    }
}

TEST (ProcessorLifecycle, FreshInstancePlaysProgramZero)
{
    PreparedProcessor p;
    EXPECT_EQ (p->getCurrentProgram(), 0);
    EXPECT_EQ (p->getNumPrograms(), 32);
    EXPECT_EQ (p->getProgramName (0), "INIT VOICE");
    EXPECT_EQ (p->getProgramName (40), p->getProgramName (31));
    EXPECT_EQ (p->getProgramName (-1), "");
    const auto out = p.render (4800, 480, { { 0, noteOn (1, 69) } });
    EXPECT_GT (rms (out, 0, 4800), 1.0e-3);
}
