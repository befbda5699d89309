/*
 * Checks the four-stage operator envelope, which works on a logarithmic level scale and advances
 * once per block of 64 samples. The helper started loads rates and levels into a new generator;
 * the tests then call nextBlock and watch level, target, currentStage and holdCount. Stages 0 to 2
 * run while the key is down, stage 3 waits at the sustain level until setGate (false) starts the
 * release, and stage 4 means finished. Timing is checked in seconds, because steps and hold counts
 * are both scaled by the sample rate.
 */
#include "engine/dx7/EngineRates.h"
#include "engine/dx7/EnvelopeGenerator.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr double kRates[] = { 44100.0, 48000.0, 96000.0 };

EngineRates::Envelope timingAt (double sampleRate)
{
    EngineRates r;
    r.prepare (sampleRate);
    return r.envelope;
}

// Both lists must hold four values, since they are copied into fixed arrays and passed on whole.
// The default outLevel of 4064 is 127 * 32, the value for output level 99.
EnvelopeGenerator started (std::initializer_list<int32_t> r, std::initializer_list<int32_t> l, int32_t outLevel = 4064,
                           int32_t rateScaling = 0, double sampleRate = 44100.0)
{
    int32_t rates[4], levels[4];
    std::copy (r.begin(), r.end(), rates);
    std::copy (l.begin(), l.end(), levels);
    EnvelopeGenerator e;
    e.start (rates, levels, outLevel, rateScaling, timingAt (sampleRate));
    return e;
}
} // namespace

TEST (EnvelopeGenerator, OutputLevelMapping)
{
    const std::pair<int32_t, int32_t> cases[] = { { 0, 0 }, { 1, 5 }, { 19, 46 }, { 20, 48 }, { 50, 78 },
                                                  { 99, 127 }, { 127, 127 }, { -3, 0 } };
    for (auto [in, out] : cases)
        EXPECT_EQ (outputLevelToEnvLevel (in), out) << in;
}

TEST (EnvelopeGenerator, RateStepScalesWithSampleRate)
{
    // Rate 99 is 7 << 23 per block at 44.1 kHz, rate 0 is 1024; both scale by 44100 / rate.
    const int32_t rate99[] = { 58720256, 53949234, 26974615 };
    const int32_t rate0[] = { 1024, 940, 470 };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (started ({ 99, 99, 99, 99 }, { 99, 99, 99, 0 }, 4064, 0, kRates[i]).rateIncrement, rate99[i]);
        EXPECT_EQ (started ({ 0, 0, 0, 0 }, { 99, 99, 99, 0 }, 4064, 0, kRates[i]).rateIncrement, rate0[i]);
    }
    // Rate scaling adds to the rate: 64 * 41 >> 6 = 41, plus 22, is q = 63 as well.
    EXPECT_EQ (started ({ 64, 0, 0, 0 }, { 99, 0, 0, 0 }, 4064, 22).rateIncrement, 58720256);
}

TEST (EnvelopeGenerator, AttackToZeroHoldsTheSameTimeAtEveryRate)
{
    // Rate 50, level 1 = 0: 6615 / 20 = 330 samples at 44.1 kHz; stage 1 begins in the
    // sixth block there. At other rates the hold is the same time, not 16 % (48 kHz) or
    // 79 % (96 kHz) shorter.
    const int32_t samples[] = { 330, 359, 718 };
    for (int i = 0; i < 3; ++i)
    {
        auto e = started ({ 50, 50, 50, 50 }, { 0, 99, 99, 0 }, 4064, 0, kRates[i]);
        EXPECT_EQ (e.holdCount, samples[i]) << kRates[i];
        int blocks = 0;
        while (e.currentStage == 0 && blocks < 100)
        {
            e.nextBlock();
            ++blocks;
        }
        // The hold is counted in samples but ends on a block boundary, so the measured time may be
        // off by up to one block.
        EXPECT_NEAR (blocks * 64 / kRates[i], 330 / 44100.0, 64 / kRates[i]) << kRates[i];
        if (i == 0)
        {
            EXPECT_EQ (blocks, 6);
        }
    }
}

TEST (EnvelopeGenerator, LongHoldKeepsItsLengthInSeconds)
{
    // A stage that does not move holds for the table time: rate 0 is 1764000 samples
    // (40 s) at 44.1 kHz, 1920000 at 48 kHz, 3840000 at 96 kHz.
    const int32_t samples[] = { 1764000, 1920000, 3840000 };
    for (int i = 0; i < 3; ++i)
    {
        // Stage 1 aims at the level stage 0 has just reached, so it has no distance to travel and
        // takes its length from the hold time of rate 0.
        auto e = started ({ 99, 0, 0, 0 }, { 99, 99, 99, 99 }, 4064, 0, kRates[i]);
        while (e.currentStage == 0)
            e.nextBlock();
        EXPECT_EQ (e.currentStage, 1);
        EXPECT_EQ (e.holdCount, samples[i]) << kRates[i];
    }
}

TEST (EnvelopeGenerator, RiseJumpsThenApproachesTarget)
{
    auto e = started ({ 20, 99, 99, 99 }, { 99, 99, 99, 0 });
    EXPECT_EQ (e.target, 3840 << 16);  // level 99 at output level 99: 15 * 2^24
    // A rise from silence skips the inaudible bottom of the scale: the first block starts from
    // 1716 << 16 and already adds ten rate steps.
    const int32_t first = e.nextBlock();
    EXPECT_EQ (first, (1716 << 16) + 10 * e.rateIncrement);
    int32_t previous = first;
    while (e.currentStage == 0)
    {
        const int32_t now = e.nextBlock();
        EXPECT_GT (now, previous);
        previous = now;
    }
    // The last step is cut to the target, so the stage ends on it exactly instead of overshooting.
    EXPECT_EQ (previous, 3840 << 16);
}

TEST (EnvelopeGenerator, KeyDownSequenceSustainsThenReleases)
{
    // Fast rates: attack to 99, decay to 80, 60, sustain at 60 until key up, release to 0.
    auto e = started ({ 99, 99, 99, 99 }, { 99, 80, 60, 0 });
    for (int i = 0; i < 200; ++i)
        e.nextBlock();
    EXPECT_EQ (e.currentStage, 3);
    const int32_t sustain = e.level;
    // Level 60 maps to 88, so the sustain is (44 * 64 + 4064 - 4256) << 16 = 2624 << 16.
    EXPECT_EQ (sustain, ((outputLevelToEnvLevel (60) >> 1) * 64 + 4064 - 4256) << 16);
    EXPECT_EQ (e.nextBlock(), sustain);
    EXPECT_TRUE (e.isActive());

    e.setGate (false);
    // Stage 3 covers both the sustain and the release. The stage number does not change at key up;
    // the gate decides whether the level moves.
    EXPECT_EQ (e.currentStage, 3);
    int blocks = 0;
    while (e.currentStage < 4 && blocks++ < 1000)
        e.nextBlock();
    EXPECT_EQ (e.currentStage, 4);
    // Release level 0 works out as 0 + 4064 - 4256 = -192, which the floor of 16 replaces.
    EXPECT_EQ (e.level, 16 << 16);  // the floor of the scale
    EXPECT_FALSE (e.isActive());
}

TEST (EnvelopeGenerator, FinishedEnvelopeWithReleaseLevelStaysActive)
{
    EnvelopeGenerator never;
    EXPECT_FALSE (never.isActive());
    // With a release level of 50 the envelope finishes above the floor and goes on sounding, so
    // stage 4 alone does not mean silent.
    auto e = started ({ 99, 99, 99, 99 }, { 99, 99, 99, 50 });
    e.setGate (false);
    for (int i = 0; i < 100; ++i)
        e.nextBlock();
    EXPECT_EQ (e.currentStage, 4);
    EXPECT_TRUE (e.isActive());
}

TEST (EnvelopeGenerator, SecondKeyUpDoesNotRestartRelease)
{
    auto e = started ({ 99, 99, 99, 30 }, { 99, 99, 99, 0 });
    for (int i = 0; i < 20; ++i)
        e.nextBlock();
    e.setGate (false);
    for (int i = 0; i < 10; ++i)
        e.nextBlock();
    const auto before = e;
    e.setGate (false);
    EXPECT_EQ (e.level, before.level);
    EXPECT_EQ (e.target, before.target);
    // nextBlock changes the generator, so the const snapshot is copied again before it is
    // advanced.
    EXPECT_EQ (e.nextBlock(), EnvelopeGenerator (before).nextBlock());
}

TEST (EnvelopeGenerator, RefreshOnReleasedEnvelopeChangesNothingAudible)
{
    auto a = started ({ 99, 99, 99, 40 }, { 99, 99, 99, 0 });
    for (int i = 0; i < 20; ++i)
        a.nextBlock();
    a.setGate (false);
    auto b = a;
    // The new release rate and level differ clearly from 40 and 0, so a refresh that touched the
    // running release would show in the comparison.
    const int32_t rates[4] = { 10, 10, 10, 90 }, levels[4] = { 50, 50, 50, 70 };
    b.refresh (rates, levels, 2000, 5, timingAt (44100.0));
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ (a.nextBlock(), b.nextBlock()) << i;

    // A held key goes on from stage 2 with the new values.
    auto held = started ({ 99, 99, 99, 99 }, { 99, 99, 99, 0 });
    held.nextBlock();
    held.refresh (rates, levels, 4064, 0, timingAt (44100.0));
    EXPECT_EQ (held.currentStage, 2);
    // Level 50 maps to 78, which gives (39 * 64 + 4064 - 4256) << 16 = 2304 << 16.
    EXPECT_EQ (held.target, ((outputLevelToEnvLevel (50) >> 1) * 64 + 4064 - 4256) << 16);
}

TEST (EnvelopeGenerator, DamagedArgumentsAreClamped)
{
    auto e = started ({ 250, -4, 99, 99 }, { 300, 99, 99, 0 }, 99999, 99);
    EXPECT_EQ (e.rates[0], 99);
    EXPECT_EQ (e.rates[1], 0);
    EXPECT_EQ (e.levels[0], 99);
    // The cap lies above 4064, so an output level can exceed that of level 99 by up to 224.
    EXPECT_EQ (e.outLevel, 4288);
    EXPECT_EQ (e.rateScaling, 27);
    for (int i = 0; i < 50; ++i)
        e.nextBlock();
}
