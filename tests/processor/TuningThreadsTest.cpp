#include "ProcessorTestSupport.h"

#include "tuning/StandardTuning.h"
#include "tuning/TuningBuilders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

using namespace kovratest;

namespace
{
std::string equalScale (int notes)
{
    std::string text = "equal\n " + std::to_string (notes) + "\n";
    for (int k = 1; k < notes; ++k)
        text += " " + std::to_string (k * 1200.0 / notes) + "\n";
    return text + " 2/1\n";
}

std::string linearMapping (int size, double hz)
{
    std::string text = std::to_string (size) + "\n0\n127\n60\n69\n" + std::to_string (hz) + "\n" + std::to_string (size) + "\n";
    for (int k = 0; k < size; ++k)
        text += std::to_string (k) + "\n";
    return text;
}

// A tuning that records on which thread it is destroyed.
struct TracedTuning final : TuningState
{
    explicit TracedTuning (std::thread::id* where) : diedOn (where) {}
    ~TracedTuning() override { *diedOn = std::this_thread::get_id(); }
    int32_t noteToLogFrequency (int key) const noexcept override { return standard.noteToLogFrequency (key) + 1000; }
    bool isDefaultTuning() const noexcept override { return false; }

    StandardTuning standard;
    std::thread::id* diedOn;
};

// Renders blocks with notes on a thread of its own, as the host's audio thread.
void renderOnAudioThread (VantuAudioProcessor& p, int firstKey)
{
    std::thread audio ([&p, firstKey] {
        juce::AudioBuffer<float> buffer (2, 256);
        for (int b = 0; b < 8; ++b)
        {
            juce::MidiBuffer midi;
            midi.addEvent (noteOn (1, firstKey + b), 0);
            p.processBlock (buffer, midi);
        }
    });
    audio.join();
}
} // namespace

// A dropped file's apply on the message thread and a state restore on the host's thread run
// while the host prepares, renders and releases: the texts and the tuning always match (the
// sanitizer build checks that nothing freed is still in use), and failures are shown on the
// message thread, the newest of those that came meanwhile.
TEST (TuningThreads, AppliesAndRestoresWhileTheHostRenders)
{
    std::atomic<int> failures { 0 }, shown { 0 };
    VantuAudioProcessor p;
    p.setTuningErrorReporter ([&shown] (const TuningBuildError&) { ++shown; });
    std::atomic<bool> stop { false };
    std::atomic<int> messageRounds { 0 }, stateRounds { 0 };

    std::thread messageRole ([&] {
        for (int i = 0; ! stop.load(); ++i)
        {
            if (i % 2 == 0)
                p.applyScaleText (equalScale (5 + i % 17));
            else
                p.applyMappingText (linearMapping (1 + i % 5, 430.0 + i % 20));
            if (i % 7 == 0)
            {
                p.applyScaleText ("broken\n");
                ++failures;
            }
            p.serviceMessageThreadRequests();
            ++messageRounds;
        }
    });
    std::thread stateRole ([&] {
        for (int i = 0; ! stop.load(); ++i)
        {
            p.restoreTuningTexts (i % 3 == 0 ? "" : equalScale (7 + i % 11), i % 4 == 0 ? linearMapping (3, 440.0) : "");
            const auto texts = p.getTuningTexts();
            EXPECT_TRUE (texts.scale.empty() || texts.scale.rfind ("equal\n", 0) == 0);
            ++stateRounds;
        }
    });

    for (int round = 0; round < 12 || messageRounds.load() < 200 || stateRounds.load() < 200; ++round)
    {
        p.prepareToPlay (48000.0, 256);
        juce::AudioBuffer<float> buffer (2, 256);
        for (int b = 0; b < 20; ++b)
        {
            juce::MidiBuffer midi;
            midi.addEvent (noteOn (1, 40 + (b * 7) % 50), b % 64);
            midi.addEvent (juce::MidiMessage::pitchWheel (1, (b * 1031) % 16384), 70);
            if (b % 3 == 0)
                midi.addEvent (noteOff (1, 40 + ((b - 3) * 7) % 50), 100);
            p.processBlock (buffer, midi);
        }
        if (round % 3 == 0)
            p.releaseResources();
    }
    stop = true;
    messageRole.join();
    stateRole.join();

    // The tuning in force is what the builders make of the texts in force.
    const auto texts = p.getTuningTexts();
    std::shared_ptr<TuningState> expected;
    if (texts.scale.empty() && texts.mapping.empty())
        expected = makeStandardTuning();
    else if (texts.mapping.empty())
        expected = makeScaleTuning (texts.scale);
    else if (texts.scale.empty())
        expected = makeMappingTuning (texts.mapping);
    else
        expected = makeScaleAndMappingTuning (texts.scale, texts.mapping);
    ASSERT_NE (expected, nullptr);
    const auto actual = p.getCurrentTuning();
    for (int key = -260; key < 260; ++key)
        ASSERT_EQ (actual->noteToLogFrequency (key), expected->noteToLogFrequency (key)) << key;

    // Errors that came while none could be shown gave way to newer ones: every one shown was
    // a failure, and none is left waiting.
    p.deliverTuningReports();
    EXPECT_GE (shown.load(), 1);
    EXPECT_LE (shown.load(), failures.load());
    EXPECT_FALSE (p.hasWaitingTuningError());
}

// Every note of every voice takes a new tuning at a block start, and the states it replaces
// are freed off the audio thread, on a later install or message-thread round, once no note
// holds them (the hand-over keeps at most the two newest replaced ones).
TEST (TuningThreads, ReplacedTuningIsFreedOffTheAudioThread)
{
    std::thread::id diedOn[6]; // outlives the processor, which frees the newest ones
    std::weak_ptr<TuningState> installed[6];
    PreparedProcessor p;
    for (int i = 0; i < 6; ++i)
    {
        auto t = std::make_shared<TracedTuning> (&diedOn[i]);
        installed[i] = t;
        p->installTuningState (std::move (t));
        renderOnAudioThread (*p.processor, 40 + 8 * i);
        for (const auto& slot : p->voiceSlots)
            for (const auto& n : slot.voice->notes)
                ASSERT_EQ (&n->tuningState(), installed[i].lock().get()) << "idle voices too";
        p->serviceMessageThreadRequests();
    }
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE (installed[i].expired()) << i;
        EXPECT_EQ (diedOn[i], std::this_thread::get_id()) << i;
    }
}
