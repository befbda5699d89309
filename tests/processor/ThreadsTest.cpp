/*
 * Drives the processor through its host-facing calls and checks what each setting becomes once
 * audio is processed. The first four tests run on one thread: they change a value, run a block
 * where the value is picked up at block time, then read back the result. The last test shares one
 * processor between two threads, one editing while the other prepares and renders, and has no
 * expectations on the sound.
 */
#include "ProcessorTestSupport.h"

#include "engine/params/ExtendedParameters.h"
#include "tuning/StandardTuning.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>

using namespace kovratest;

namespace
{
struct FixedPlayHead final : juce::AudioPlayHead
{
    double bpm = 120.0;
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        return info;
    }
};
} // namespace

TEST (ProcessorThreads, HostTempoIsSanitised)
{
    PreparedProcessor p;
    FixedPlayHead head;
    p->setPlayHead (&head);
    // Tempo is kept in tenths of a BPM: 133.33 reads as 1333. The huge value stops at 10000, while
    // zero, negative and NaN give 0.
    for (const auto& [bpm, expected] : { std::pair { 133.33, 1333 }, std::pair { 0.0, 0 },
                                         std::pair { std::numeric_limits<double>::quiet_NaN(), 0 },
                                         std::pair { 1.0e12, 10000 }, std::pair { -5.0, 0 } })
    {
        head.bpm = bpm;
        p.block (64);
        EXPECT_EQ (p->getTempoBpm10(), expected) << bpm;
    }
    // The play head is declared after the processor and so is destroyed first; detaching it leaves
    // no dangling pointer.
    p->setPlayHead (nullptr);
}

TEST (ProcessorThreads, VoiceDataEditsReachTheSoundingNotes)
{
    PreparedProcessor p;
    p.block (64, { { 0, noteOn (1, 60) } });
    p->currentVoice[dx7::global::kFeedback] = 6;
    p->markVoiceDataChanged();
    // Marking the edit is not enough by itself: the effective voice changes in the next block.
    EXPECT_NE (p->getEffectiveVoice()[dx7::global::kFeedback], 6);
    p.block (64);
    EXPECT_EQ (p->getEffectiveVoice()[dx7::global::kFeedback], 6);

    // A macro change is seen when the block start compares the rows that shape notes.
    p->setExtendedParameter (xparam::MFB, -7);
    p.block (64);
    // Feedback 6 with the macro at -7 would be -1, so 0 shows the lower limit.
    EXPECT_EQ (p->getEffectiveVoice()[dx7::global::kFeedback], 0);
}

TEST (ProcessorThreads, EngineSelection)
{
    PreparedProcessor p;
    // The type kept is the one that plays: outside 0-2 the clean engine, kept as 0.
    const struct { int type, kept; bool plain, opl; } cases[] = {
        { 2, 2, false, true }, { 5, 0, true, false }, { 1, 1, false, false }, { -1, 0, true, false }, { 1, 1, false, false },
    };
    // One processor runs the cases in order, so 5 after 2 and -1 after 1 show a fallback to 0, not
    // the previous type being kept.
    for (const auto& c : cases)
    {
        p->setDspType (c.type);
        EXPECT_EQ (p->getDspType(), c.kept) << c.type;
        EXPECT_EQ (p->synthControls.currentEngine() == p->synthControls.plainEngine, c.plain) << c.type;
        EXPECT_EQ (p->synthControls.currentEngineIsOpl(), c.opl) << c.type;
    }
    const auto out = p.render (4800, 480, { { 0, noteOn (1, 69) } });
    EXPECT_GT (rms (out, 0, 4800), 1.0e-3);
}

TEST (ProcessorThreads, ExtendedValuesAreClampedAndBadRowsRefused)
{
    VantuAudioProcessor p;
    const int before = p.changeCounter.load();
    p.setExtendedParameter (xparam::VPLY, 99);
    EXPECT_EQ (p.getExtendedParameter (xparam::VPLY), 32);
    p.setExtendedParameter (-1, 5);
    p.setExtendedParameter (159, 5);
    // The clamped write counts as one change; rows -1 and 159 add none.
    EXPECT_EQ (p.changeCounter.load(), before + 1);
}

// The message thread installs tunings, asks for resets, edits values and reads the display
// record while the host prepares, renders and releases again and again: nothing the audio
// side frees may be in use elsewhere (the sanitizer build checks).
TEST (ProcessorThreads, MessageThreadWorkDuringPreparationAndRendering)
{
    VantuAudioProcessor p;
    std::atomic<bool> stop { false };
    std::thread messageThread ([&] {
        int i = 0;
        while (! stop.load())
        {
            p.installTuningState (makeStandardTuning());
            p.resetAllVoices();
            p.setVoiceMode ((i & 8) != 0);
            p.setExtendedParameter (xparam::VUNI, 1 + i % 8);
            p.liveUserWave[i % 128] = static_cast<int16_t> (i * 37);
            p.userWaveDirty.exchange (1);
            p.captureOperatorLevels();
            p.markVoiceDataChanged();
            p.serviceMessageThreadRequests();
            ++i;
        }
    });
    for (int round = 0; round < 12; ++round)
    {
        p.prepareToPlay (round % 2 == 0 ? 48000.0 : 44100.0, 256);
        juce::AudioBuffer<float> buffer (2, 256);
        for (int b = 0; b < 20; ++b)
        {
            juce::MidiBuffer midi;
            midi.addEvent (noteOn (1, 40 + (b * 7) % 50), b % 64);
            // Each key-up ends the note begun three blocks earlier: block 3 releases key 40 from
            // block 0. In block 0 it names key 19, which was never started.
            if (b % 3 == 0)
                midi.addEvent (noteOff (1, 40 + ((b - 3) * 7) % 50), 100);
            p.processBlock (buffer, midi);
        }
        // Rounds 0, 3, 6 and 9 release; the others go straight into the next preparation with
        // voices still in place.
        if (round % 3 == 0)
            p.releaseResources();
    }
    // The flag must be set before the join, or the loop would never end.
    stop = true;
    messageThread.join();
    SUCCEED();
}
