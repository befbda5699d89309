#include "ProcessorTestSupport.h"
#include "tests/support/BrassLikeVoice.h"

#include "engine/params/ExtendedParameters.h"

#include <gtest/gtest.h>

using namespace kovratest;

TEST (ProcessorBlockLoop, CarryRule)
{
    // 100 samples need two sub-blocks, 128 samples, which leaves 28. The next block needs 72 more,
    // again two sub-blocks, and leaves 128 - 72 = 56.
    PreparedProcessor p (48000.0, 100);
    p.block (100);
    EXPECT_EQ (p->getCarrySamples(), 28);
    p.block (100);
    EXPECT_EQ (p->getCarrySamples(), 56);

    PreparedProcessor q (48000.0, 100);
    q.block (100);
    // The carry of 28 covers these 16 samples, so 12 remain and nothing is rendered; an empty
    // block leaves the carry as it was.
    q.block (16);
    EXPECT_EQ (q->getCarrySamples(), 12);
    q.block (0);
    EXPECT_EQ (q->getCarrySamples(), 12);
}

// Events act from the first sub-block at or after them; the output is 32 samples late.
TEST (ProcessorBlockLoop, NoteOnAtSampleTenSoundsFromSampleNinetySix)
{
    // Sample 10 lies inside the first sub-block, so the note acts from sample 64, and the delay of
    // 32 puts it at 96. The upper bound allows one sub-block for the voice to leave zero.
    PreparedProcessor p (48000.0, 128);
    auto first = p.block (128, { { 10, noteOn (1, 69, 127) } });
    EXPECT_EQ (heldSlots (*p.processor).size(), 1u);
    auto second = p.block (128);
    juce::AudioBuffer<float> out (2, 256);
    for (int ch = 0; ch < 2; ++ch)
    {
        out.copyFrom (ch, 0, first, ch, 0, 128);
        out.copyFrom (ch, 128, second, ch, 0, 128);
    }
    const int onset = firstNonZeroSample (out);
    EXPECT_GE (onset, 96);
    EXPECT_LT (onset, 96 + 64);
}

TEST (ProcessorBlockLoop, NotesSoundTheSameForEveryHostBlockSize)
{
    std::vector<TimedMidi> events;
    int key = 40;
    // Notes start every 977 samples and last 2500 + key, so they overlap: the first runs from 11
    // to 2551, while the next two start at 988 and 1965.
    for (int t = 11; t < 30000; t += 977, key += 3)
    {
        events.push_back ({ t, noteOn (1, key, 30 + key % 90) });
        events.push_back ({ t + 2500 + key, noteOff (1, key) });
    }
    std::unique_ptr<juce::AudioBuffer<float>> reference;
    for (int size : { 1, 16, 64, 100, 512, 1000 })
    {
        PreparedProcessor p (48000.0, size);
        auto out = p.render (36000, size, events);
        if (reference == nullptr)
        {
            ASSERT_GT (rms (out, 0, 36000), 1.0e-3);
            reference = std::make_unique<juce::AudioBuffer<float>> (out);
        }
        else
        {
            EXPECT_TRUE (bitIdentical (*reference, out)) << "block size " << size;
        }
    }
}

// Notes that start after exact silence: in blocks of 1 and 16 samples no sub-block ever
// lies where the master effects left zeros, so every one is cleared; in larger blocks those
// that do are not cleared again. The sound must not tell the two apart.
TEST (ProcessorBlockLoop, NotesAfterSilenceSoundTheSameForEveryHostBlockSize)
{
    const int total = 3 * 48000;
    std::vector<TimedMidi> events { { 100, noteOn (1, 60, 100) }, { 4000, noteOff (1, 60) } };
    for (int t = 48000 + 37; t < total; t += 24000 + 129)
    {
        events.push_back ({ t, noteOn (1, 67, 90) });
        events.push_back ({ t + 3000, noteOff (1, 67) });
    }
    std::unique_ptr<juce::AudioBuffer<float>> reference;
    for (int size : { 1, 16, 64, 100, 480, 512, 1000 })
    {
        PreparedProcessor p (48000.0, size);
        auto out = p.render (total, size, events);
        if (reference == nullptr)
        {
            // Silence, exact, before the second note, and sound after it.
            EXPECT_EQ (rms (out, 40000, 8000), 0.0);
            ASSERT_GT (rms (out, 48000 + 100, 2000), 1.0e-3);
            reference = std::make_unique<juce::AudioBuffer<float>> (out);
        }
        else
        {
            EXPECT_TRUE (bitIdentical (*reference, out)) << "block size " << size;
        }
    }
}

TEST (ProcessorBlockLoop, CountsTheVoicesOfTheLastSubBlock)
{
    PreparedProcessor p (48000.0, 512);
    p.block (512, { { 0, noteOn (1, 60) }, { 0, noteOn (1, 64) }, { 0, noteOn (1, 67) }, { 0, noteOn (1, 71) } });
    EXPECT_EQ (p->activeVoiceCount.load(), 4);
    // This leaves the carry of 28 that the 16-sample block below uses up; 512 is exactly eight
    // sub-blocks and left none.
    p.block (100);
    EXPECT_EQ (p->activeVoiceCount.load(), 4);
    p.block (16);  // the carry of 28 covers it: no sub-block runs
    EXPECT_EQ (p->activeVoiceCount.load(), 0);
}

// A released note and what the effects made of it die away to exact zeros, which then stay:
// the host is handed silence again. At the defaults the delay runs unheard; heard, its
// echoes go on for seconds.
TEST (ProcessorBlockLoop, AReleasedNoteDiesAwayToExactZeros)
{
    for (const int delayMix : { 0, 30 })
    {
        PreparedProcessor p (48000.0, 512);
        writeBrassLikeVoice (p->currentVoice);
        p->setExtendedParameter (xparam::DLMX, delayMix);
        p->markVoiceDataChanged();
        p.render (48000 / 2, 512, { { 0, noteOn (1, 60, 100) } });
        const auto tail = p.render (20 * 48000, 512, { { 0, noteOff (1, 60) } });
        EXPECT_EQ (p->activeVoiceCount.load(), 0);
        int lastSound = -1;
        for (int ch = 0; ch < tail.getNumChannels(); ++ch)
            for (int i = 0; i < tail.getNumSamples(); ++i)
                if (tail.getSample (ch, i) != 0.0f)
                    lastSound = std::max (lastSound, i);
        EXPECT_LT (lastSound, 15 * 48000) << "delay mix " << delayMix << ": the tail still sounds at the end";
        EXPECT_GT (lastSound, delayMix == 0 ? 0 : 2 * 48000) << delayMix;
    }
}

TEST (ProcessorBlockLoop, MonoBusGetsTheAverage)
{
    PreparedProcessor stereo (48000.0, 256, 2);
    PreparedProcessor mono (48000.0, 256, 1);
    const std::vector<TimedMidi> events { { 0, noteOn (1, 57) } };
    const auto s = stereo.render (2048, 256, events);
    const auto m = mono.render (2048, 256, events);
    ASSERT_EQ (m.getNumChannels(), 1);
    ASSERT_GT (rms (m, 0, 2048), 1.0e-3);
    // The tolerance is 2^-24, enough for float rounding in the average but not for an audible
    // difference.
    for (int i = 0; i < 2048; ++i)
        ASSERT_NEAR (m.getSample (0, i), 0.5f * (s.getSample (0, i) + s.getSample (1, i)), 1.0f / 16777216.0f);
}

TEST (ProcessorBlockLoop, ExtraChannelsAreSilencedAndLargeBlocksAreServed)
{
    PreparedProcessor p (48000.0, 64);
    juce::AudioBuffer<float> buffer (4, 3000);  // more than announced
    // The buffer starts non-zero, so channels 2 and 3 can only read 0 if the processor cleared
    // them.
    for (int ch = 0; ch < 4; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.25f, 3000);
    juce::MidiBuffer midi;
    midi.addEvent (noteOn (1, 60), 0);
    p->processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (2, 0, 3000), 0.0f);
    EXPECT_EQ (buffer.getMagnitude (3, 0, 3000), 0.0f);
    EXPECT_GT (buffer.getRMSLevel (0, 0, 3000), 1.0e-3f);
}

// A host block larger than announced is rendered in pieces of the prepared buffers, which
// join without a seam: with the second LFO's tremolo and pan off (the only values taken once
// per piece) it plays exactly as in an instance prepared for the whole block, events at
// their positions in every piece included.
TEST (ProcessorBlockLoop, ABlockLargerThanAnnouncedPlaysAsIfAnnounced)
{
    PreparedProcessor announcedSmall (48000.0, 64);
    PreparedProcessor announcedLarge (48000.0, 4096);
    const std::vector<TimedMidi> events {
        { 0, noteOn (1, 60) },      { 191, noteOn (1, 64) },   { 700, noteOn (1, 67, 90) },
        { 1500, cc (1, 1, 100) },   { 2100, noteOff (1, 60) }, { 2999, noteOn (1, 72) },
    };
    // 50 samples leave a carry of 14, so sub-blocks do not line up with the start of the large
    // block.
    for (auto* p : { &announcedSmall, &announcedLarge })
        p->block (50);  // a carry into the large block
    const auto small = announcedSmall.block (3000, events);
    const auto large = announcedLarge.block (3000, events);
    EXPECT_GT (small.getRMSLevel (0, 0, 3000), 1.0e-3f);
    EXPECT_TRUE (bitIdentical (small, large));
    EXPECT_EQ (heldSlots (*announcedSmall.processor), heldSlots (*announcedLarge.processor));
    EXPECT_EQ (announcedSmall->activeVoiceCount.load(), announcedLarge->activeVoiceCount.load());
    EXPECT_EQ (announcedSmall->getCarrySamples(), announcedLarge->getCarrySamples());
    // A further block shows that the state left behind matches too, not only the output so far.
    EXPECT_TRUE (bitIdentical (announcedSmall.block (1000), announcedLarge.block (1000)));
}

TEST (ProcessorBlockLoop, FirstBlockSwitchesToTheRebuiltUserWave)
{
    PreparedProcessor p;
    EXPECT_EQ (p->activeUserWaveTable.load(), 0);
    p.block (64);
    // A rebuild goes to the table not in use and the index then switches to it, so it alternates:
    // 0, 1, and 0 again after the next change.
    EXPECT_EQ (p->activeUserWaveTable.load(), 1);
    EXPECT_EQ (p->userWaveDirty.load(), 0);
    p.block (64);
    EXPECT_EQ (p->activeUserWaveTable.load(), 1);  // nothing changed
    // The wave is written before the flag is raised, so the block that sees the flag rebuilds from
    // the new value.
    p->liveUserWave[5] = 1000;
    p->userWaveDirty.exchange (1);
    p.block (64);
    EXPECT_EQ (p->activeUserWaveTable.load(), 0);
}
