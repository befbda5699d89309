/*
 * Steps an envelope through attack, decay, sustain, release and off in advances of 64 samples, and
 * compares stage, level and rate with exact integers. The start calls choose a segment and its
 * rate, while advance moves the position and derives the level from the shape it is given. The
 * expected values repeat the fixed-point arithmetic, truncation included. The last test checks the
 * gains, positions and pitch offsets of unison copies.
 */
#include "engine/voice/UnisonPlacement.h"
#include "engine/voice/VoiceEnvelope.h"

#include <gtest/gtest.h>

namespace
{
// 1.0 with 24 fraction bits, the scale of both levels and positions.
constexpr int32_t kOne = 1 << 24;

// `sustain` is a percentage. All curves are 0, which leaves a position unchanged, so the expected
// levels can be worked out by hand.
VoiceEnvelope::Shape linearShape (int32_t decayRate, int32_t sustain)
{
    VoiceEnvelope::Shape s;
    s.decayRate = decayRate;
    s.sustainLevel = VoiceEnvelope::sustainLevel (sustain);
    s.attackCurve = 0;
    s.decayCurve = 0;
    s.releaseCurve = 0;
    return s;
}
} // namespace

TEST (VoiceEnvelope, SustainLevels)
{
    const struct
    {
        // Fractions are cut off: 30 percent of 16777216 is 5033164.8. Inputs outside 0 to 100 are
        // clamped.
        int32_t s, level;
    } cases[] = { { 30, 5033164 }, { 0, 0 }, { 100, kOne }, { 50, kOne / 2 }, { -7, 0 }, { 250, kOne } };
    for (const auto& c : cases)
        EXPECT_EQ (VoiceEnvelope::sustainLevel (c.s), c.level) << c.s;
}

TEST (VoiceEnvelope, SegmentRates)
{
    EXPECT_EQ (VoiceEnvelope::rateForSamples (0), 0) << "a segment of no samples ends at the next advance";
    EXPECT_EQ (VoiceEnvelope::rateForSamples (-4), 0);
    EXPECT_EQ (VoiceEnvelope::rateForSamples (1), kOne + 1);
    // The + 1 makes up for the truncated division: 882000 steps of 19 would stop at 16758000,
    // short of 1.0, while steps of 20 pass it.
    EXPECT_EQ (VoiceEnvelope::rateForSamples (882000), kOne / 882000 + 1);
}

// With the linear curve the level is the position itself, so each step is exact.
TEST (VoiceEnvelope, LinearAttackDecaySustainRelease)
{
    VoiceEnvelope env;
    // 26214 + 1 = 26215, and 640 samples of that give 16777600, just past 1.0, so the tenth block
    // ends the attack.
    const int32_t attackRate = kOne / 640 + 1; // ten blocks
    const int32_t decayRate = kOne / 1280 + 1; // twenty blocks
    const auto shape = linearShape (decayRate, 50);
    env.startAttack (attackRate, true, decayRate);
    EXPECT_EQ (env.stage, VoiceEnvelope::kAttack);

    env.advance (64, shape);
    EXPECT_EQ (env.level, 64 * attackRate);
    for (int i = 1; i < 10; ++i)
        env.advance (64, shape);
    EXPECT_EQ (env.stage, VoiceEnvelope::kDecay) << "the attack hands over when it reaches 1.0";
    EXPECT_EQ (env.level, kOne);
    EXPECT_EQ (env.rate, decayRate);

    env.advance (64, shape);
    const int64_t s = kOne / 2;
    // Decay covers the span from 1.0 to the sustain level: position 64 * 13108 = 838912 gives
    // level 16357760. The 64-bit s keeps the product from overflowing.
    EXPECT_EQ (env.level, s + (((kOne - 64 * decayRate) * (kOne - s)) >> 24));
    for (int i = 0; i < 20; ++i)
        env.advance (64, shape);
    EXPECT_EQ (env.stage, VoiceEnvelope::kSustain);
    EXPECT_EQ (env.level, kOne / 2);

    env.advance (64, linearShape (decayRate, 20));
    EXPECT_EQ (env.level, VoiceEnvelope::sustainLevel (20)) << "a sustain change acts at once";

    env.startRelease (attackRate);
    EXPECT_EQ (env.stage, VoiceEnvelope::kRelease);
    env.advance (64, shape);
    // Release scales the level it started from, here 20 percent, by what is left of the segment,
    // about nine tenths after one block.
    EXPECT_EQ (env.level, static_cast<int32_t> (((kOne - 64 * attackRate) * int64_t { VoiceEnvelope::sustainLevel (20) }) >> 24));
    for (int i = 0; i < 10; ++i)
        env.advance (64, shape);
    EXPECT_EQ (env.stage, VoiceEnvelope::kOff);
    EXPECT_EQ (env.level, 0);
}

TEST (VoiceEnvelope, ZeroTimes)
{
    VoiceEnvelope env;
    // A leftover level, to show that an attack of 0 replaces it with 1.0.
    env.level = 1234;
    env.startAttack (0, false, 777);
    EXPECT_EQ (env.stage, VoiceEnvelope::kDecay) << "an attack of 0 goes straight to the decay";
    EXPECT_EQ (env.level, kOne);
    EXPECT_EQ (env.rate, 777);

    env.startRelease (0);
    env.advance (64, linearShape (777, 30));
    EXPECT_EQ (env.stage, VoiceEnvelope::kOff) << "a release of 0 ends at the next advance";
    EXPECT_EQ (env.level, 0);

    env.startRelease (1000);
    EXPECT_EQ (env.stage, VoiceEnvelope::kOff) << "an envelope that is off stays off";
}

// An attack rises from the level the envelope had, not from 0.
TEST (VoiceEnvelope, RetriggerRisesFromTheCurrentLevel)
{
    VoiceEnvelope env;
    env.level = kOne / 4;
    env.startAttack (kOne / 6400 + 1, true, 0);
    env.advance (64, linearShape (0, 0));
    // 64 * 2622 = 167808. Only the three quarters above the starting level are scaled by it, so
    // the level becomes 4194304 + 125856.
    const int64_t p = 64 * (kOne / 6400 + 1);
    EXPECT_EQ (env.level, kOne / 4 + ((p * (kOne - kOne / 4)) >> 24));
}

TEST (VoiceEnvelope, CurvesAreClampedAndInterpolated)
{
    EXPECT_EQ (VoiceEnvelope::curve (0, 12345), 12345);
    // The curve amount is limited to -10 to 10. Below, position 1.0 maps to itself and a negative
    // position gives 0.
    EXPECT_EQ (VoiceEnvelope::curve (-99, 1 << 23), VoiceEnvelope::curve (-10, 1 << 23));
    EXPECT_EQ (VoiceEnvelope::curve (99, 1 << 23), VoiceEnvelope::curve (10, 1 << 23));
    EXPECT_EQ (VoiceEnvelope::curve (5, kOne), kOne);
    EXPECT_EQ (VoiceEnvelope::curve (5, -5), 0);
    EXPECT_GT (VoiceEnvelope::curve (5, 1 << 23), 1 << 23) << "positive curves rise fast";
}

TEST (UnisonPlacement, GainsPositionsAndOffsets)
{
    // 32768 / sqrt(n), rounded, so n copies together keep about the power of one. Entry 0 equals
    // entry 1.
    const int32_t expectedGain[9] = { 32768, 32768, 23170, 18919, 16384, 14654, 13377, 12385, 11585 };
    for (int n = 0; n < 9; ++n)
        EXPECT_EQ (unisonGain[n], expectedGain[n]);

    const struct
    {
        // Positions run from 0 to 1024 with 512 as centre; a width of 50 narrows three copies to
        // 256 to 768. Offsets have 16 units per cent: detune 15 puts the last copy at 800 * 15 /
        // 100 = 120, and vibrato is added on top.
        int32_t i, n, width, detune, vib, position, offset;
    } cases[] = {
        { 0, 1, 100, 100, 0, 512, 0 },       // one copy: centre, only vibrato moves it
        { 0, 1, 100, 100, -37, 512, -37 },
        { 0, 2, 100, 100, 0, 0, -800 },      // -50 cents, hard left
        { 1, 2, 100, 100, 0, 1024, 800 },    // +50 cents, hard right
        { 0, 3, 50, 0, 0, 256, 0 },
        { 1, 3, 50, 0, 0, 512, 0 },
        { 2, 3, 50, 0, 0, 768, 0 },
        { 7, 8, 100, 15, 10, 1024, 120 + 10 },
    };
    for (const auto& c : cases)
    {
        const auto p = placeUnisonCopy (c.i, c.n, c.width, c.detune, c.vib);
        EXPECT_EQ (p.position, c.position) << c.i << "/" << c.n;
        EXPECT_EQ (p.offset, c.offset) << c.i << "/" << c.n;
        // The left side reads the pan table mirrored, so position 0 takes entry 1024 for the left
        // and entry 0 for the right.
        EXPECT_EQ (p.leftGain, (xdsp::panLawTable[1024 - c.position] * unisonGain[c.n]) >> 15);
        EXPECT_EQ (p.rightGain, (xdsp::panLawTable[c.position] * unisonGain[c.n]) >> 15);
    }
    const auto centre = placeUnisonCopy (0, 1, 100, 100, 0);
    EXPECT_EQ (centre.leftGain, 32768) << "one centred copy has unity gain";
    EXPECT_EQ (centre.rightGain, 32768);
    EXPECT_EQ (placeUnisonCopy (0, 2, 100, 100, 0).rightGain, 0);
}
