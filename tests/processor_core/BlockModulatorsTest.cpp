/*
 * Checks the modulation values worked out for each sub-block, and the conversions that turn them
 * into tremolo gain, pan position and bend in cents. ratesFor turns parameters and the mod wheel
 * into increments and a depth; advance adds the increments to 32-bit phases, where overflow is the
 * end of a cycle, and then reads the shapes. The random state belongs to the caller and is passed
 * by reference, so a test can tell exactly when a draw happened. LFO values are fixed point, with
 * 1 << 24 as one.
 */
#include "processor/core/BlockModulators.h"

#include "engine/dsp/DspTables.h"
#include "engine/params/ExtendedParameters.h"

#include <gtest/gtest.h>

namespace
{
// Expected rates are read from these same tables, so they hold at whichever sample rate a test
// picks. The reset lets a test set just the rows it depends on.
struct Fixture
{
    xdsp::DspTables tables;
    int32_t ext[xparam::kNumRows] {};
    Fixture (int rate)
    {
        tables.buildDspTables (rate);
        resetExtendedParameters (ext);
    }
};
} // namespace

TEST (BlockModulators, RatesFollowTheTableAndTheModWheel)
{
    Fixture f (48000);
    f.ext[xparam::VBRT] = 200;  // clamped to the table
    f.ext[xparam::VBDP] = 10;
    f.ext[xparam::VBWH] = 30;
    // Below the table, so the rate comes from entry 0.
    f.ext[xparam::L2RT] = -4;
    const auto r = BlockModulators::ratesFor (f.tables, f.ext, 127);
    EXPECT_EQ (r.vibratoIncrement, static_cast<uint32_t> (f.tables.lfoRateTable()[127]) * 64u);
    EXPECT_EQ (r.vibratoDepth, (10 + 30) * 16);
    EXPECT_EQ (r.lfo2Increment, static_cast<uint32_t> (f.tables.lfoRateTable()[0]) * 64u);
    // 64 * 30 / 127 is 15 in integers, so the depth is (10 + 15) * 16 = 400, against 640 with the
    // wheel at 127.
    EXPECT_EQ (BlockModulators::ratesFor (f.tables, f.ext, 64).vibratoDepth, (10 + 64 * 30 / 127) * 16);
}

TEST (BlockModulators, SecondLfoShapes)
{
    Fixture f (44100);
    uint32_t random = 0x1234567;
    BlockModulators::Rates none;  // phases stay where they are put
    struct Case
    {
        int shape;
        uint32_t phase;
        int32_t expected;
    };
    // The square rows sit on both sides of its edge. The sine row is a quarter cycle: 0x40000000
    // >> 22 = 256.
    const Case cases[] = {
        { 1, 0, 1 << 24 },                 // triangle: +1 at phase 0
        { 1, 0x80000000u, -(1 << 24) },     // -1 at half a cycle
        { 1, 0x40000000u, 0 },
        { 2, 0, 1 << 24 },                 // falling saw
        { 2, 0x80000000u, 0 },
        { 3, 0x7FFFFFFFu, 1 << 24 },       // square
        { 3, 0x80000000u, -(1 << 24) },
        { 0, 0x40000000u, xdsp::lfoSineTable[256] },
    };
    for (const auto& c : cases)
    {
        BlockModulators m;
        f.ext[xparam::L2SH] = c.shape;
        m.lfo2Phase = c.phase;
        EXPECT_EQ (m.advance (none, f.tables, f.ext, random).lfo2, c.expected) << c.shape << " " << c.phase;
    }
    // Shapes 0 to 3 draw nothing; a stray draw would shift every later random value.
    EXPECT_EQ (random, 0x1234567u);
}

TEST (BlockModulators, SampleAndHoldDrawsOnEveryWrap)
{
    Fixture f (44100);
    f.ext[xparam::L2SH] = 4;
    BlockModulators m;
    BlockModulators::Rates r;
    // The phase runs 0x60000000, 0xC0000000, 0x20000000, 0x80000000, so of the four calls just the
    // third wraps and draws.
    r.lfo2Increment = 0x60000000u;
    uint32_t random = 0x1234567;
    EXPECT_EQ (m.advance (r, f.tables, f.ext, random).lfo2, 0);  // no wrap yet
    EXPECT_EQ (m.advance (r, f.tables, f.ext, random).lfo2, 0);
    const auto third = m.advance (r, f.tables, f.ext, random);   // 0x120000000 wraps
    const uint32_t expectedState = 0x1234567u * 1664525u + 1013904223u;
    EXPECT_EQ (random, expectedState);
    // The signed shift by 7 brings 32 random bits into -(1 << 24) to (1 << 24) - 1, the scale of
    // the other shapes.
    EXPECT_EQ (third.lfo2, static_cast<int32_t> (expectedState ^ (expectedState >> 15)) >> 7);
    EXPECT_EQ (m.advance (r, f.tables, f.ext, random).lfo2, third.lfo2);  // held
}

TEST (BlockModulators, VibratoAndColourLfo)
{
    Fixture f (48000);
    f.ext[xparam::AMRT] = 70;
    BlockModulators m;
    BlockModulators::Rates r;
    r.vibratoIncrement = 0x40000000u;
    r.vibratoDepth = 1600;
    uint32_t random = 1;
    const auto v = m.advance (r, f.tables, f.ext, random);
    // The product needs 64 bits: a sine value near 1 << 24 times 1600 is far past 2^31.
    EXPECT_EQ (v.vibrato, static_cast<int32_t> ((static_cast<int64_t> (xdsp::lfoSineTable[256]) * 1600) >> 24));
    EXPECT_EQ (m.colorLfoPhase, static_cast<uint32_t> (f.tables.lfoRateTable()[70]) * 64u);
    // A triangle from the top 26 phase bits: +(1 << 24) at phase 0, -(1 << 24) at half a cycle.
    EXPECT_EQ (v.colorLfo, std::abs (static_cast<int32_t> (m.colorLfoPhase >> 6) - (1 << 25)) - (1 << 24));
}

TEST (BlockModulators, MasterEffectModulation)
{
    EXPECT_EQ (tremoloGainFor (1 << 24, 0), 1 << 24);
    EXPECT_EQ (tremoloGainFor (-(1 << 24), 100), 1 << 24);
    // Leaves a gain of 16, not 0: 2^24 / 100 truncates to 167772, and 100 times that is 16777200.
    EXPECT_EQ (tremoloGainFor (1 << 24, 100), (1 << 24) - 16777200);
    EXPECT_EQ (panPositionFor (1 << 24, 0), 512);
    EXPECT_EQ (panPositionFor (1 << 24, 100), 1024);
    EXPECT_EQ (panPositionFor (-(1 << 24), 100), 0);
    EXPECT_EQ (panPositionFor (1 << 23, 50), 512 + 128);
}

TEST (BlockModulators, PitchBendInCents)
{
    EXPECT_EQ (pitchBendCentsFor (0, 2, 3), -300);
    // 8191 * 200 / 8192 is 199.98, so the top of the wheel stops one cent short of the full 200.
    EXPECT_EQ (pitchBendCentsFor (16383, 2, 3), 199);
    EXPECT_EQ (pitchBendCentsFor (8192, 2, 3), 0);
    EXPECT_EQ (pitchBendCentsFor (8191, 12, 12), 0);  // truncated toward zero
}

// A sub-block no voice hears moves every phase, the hold and the generator exactly as a
// heard one, so the sub-blocks after it are the same whichever kind came before.
TEST (BlockModulators, UnheardSubBlocksMoveAsHeardOnes)
{
    Fixture f (44100);
    f.ext[xparam::AMRT] = 80;
    BlockModulators::Rates r;
    r.vibratoIncrement = 0x23456789u;
    r.vibratoDepth = 1600;
    r.lfo2Increment = 0x3456789Au;
    for (int shape = 0; shape <= 4; ++shape)
    {
        f.ext[xparam::L2SH] = shape;
        BlockModulators heard, mixed;
        // Each run has its own generator from the same seed; a shared one would interleave their
        // draws.
        uint32_t heardRandom = 0x1234567, mixedRandom = 0x1234567;
        for (int i = 0; i < 40; ++i)
        {
            const auto v = heard.advance (r, f.tables, f.ext, heardRandom);
            if (i % 3 == 0)
            {
                const auto w = mixed.advance (r, f.tables, f.ext, mixedRandom);
                EXPECT_EQ (w.vibrato, v.vibrato) << shape << " " << i;
                EXPECT_EQ (w.colorLfo, v.colorLfo) << shape << " " << i;
                EXPECT_EQ (w.lfo2, v.lfo2) << shape << " " << i;
            }
            else
            {
                EXPECT_EQ (mixed.advanceUnheard (r, f.tables, f.ext, mixedRandom), v.lfo2) << shape << " " << i;
            }
        }
        EXPECT_EQ (mixedRandom, heardRandom) << shape;
        EXPECT_EQ (mixed.lfo2HoldValue, heard.lfo2HoldValue) << shape;
        if (shape == 4)
        {
            EXPECT_NE (heardRandom, 0x1234567u);  // the hold drew
        }
    }
}
