/*
 * Steps a pitch envelope block by block and checks its exact integer levels. An envelope starts at
 * the offset of its fourth level, then each nextBlock() moves it towards the current stage's
 * target and returns the new level. Stages 0 to 2 run while the key is held; setGate (false) jumps
 * to stage 3, which heads for the fourth level, and stage 4 means it has arrived.
 */
#include "engine/dx7/EngineRates.h"
#include "engine/dx7/PitchEnvelope.h"

#include <gtest/gtest.h>

namespace
{
// Both lists need exactly four values: more would overrun the arrays, fewer would leave entries
// uninitialised.
PitchEnvelope started (std::initializer_list<int32_t> r, std::initializer_list<int32_t> l, int32_t unit = 1143)
{
    int32_t rates[4], levels[4];
    std::copy (r.begin(), r.end(), rates);
    std::copy (l.begin(), l.end(), levels);
    PitchEnvelope e;
    e.start (rates, levels, unit);
    return e;
}
} // namespace

TEST (PitchEnvelope, LevelOffsets)
{
    EXPECT_EQ (pitchEnvelopeOffset (50), 0);
    EXPECT_EQ (pitchEnvelopeOffset (99), 127 << 19);
    EXPECT_EQ (pitchEnvelopeOffset (0), -128 * (1 << 19));
    EXPECT_EQ (pitchEnvelopeOffset (51), 1 << 19);
    EXPECT_EQ (pitchEnvelopeOffset (180), 127 << 19);  // damaged bytes count as 99
}

TEST (PitchEnvelope, CentreLevelsNeverMove)
{
    auto e = started ({ 99, 3, 70, 12 }, { 50, 50, 50, 50 });
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ (e.nextBlock(), 0);
    e.setGate (false);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ (e.nextBlock(), 0);
}

TEST (PitchEnvelope, FastRiseAndFallAtEachRate)
{
    // Levels (99, 50, 50, 50) at rate 99: up by 255 units per block to 127 << 19, then back.
    for (double sr : { 44100.0, 48000.0, 96000.0 })
    {
        EngineRates rates;
        rates.prepare (sr);
        const int32_t step = 255 * rates.pitchEnvelopeUnit;
        auto e = started ({ 99, 99, 99, 99 }, { 99, 50, 50, 50 }, rates.pitchEnvelopeUnit);
        int blocks = 0;
        int32_t v = 0;
        do
        {
            v = e.nextBlock();
            ++blocks;
            if (v < (127 << 19))
            {
                ASSERT_EQ (v, blocks * step);
            }
        } while (v < (127 << 19));
        // Rounded up, because the last step is cut short at the target. With a unit of 1143 the
        // step is 291465, and 66584576 / 291465 is about 228.4, hence 229 blocks.
        const int expected = ((127 << 19) + step - 1) / step;
        EXPECT_EQ (blocks, expected) << sr;
        if (sr == 44100.0)
        {
            EXPECT_EQ (blocks, 229);
        }
        // The fall starts from the target itself, with no block spent waiting at the top.
        EXPECT_EQ (e.nextBlock(), (127 << 19) - step);
        while (e.currentStage < 3)
            e.nextBlock();
        EXPECT_EQ (e.level, 0);
    }
}

TEST (PitchEnvelope, KeyUpInStageOneHeadsForLevelFour)
{
    auto e = started ({ 99, 10, 99, 99 }, { 99, 0, 50, 70 });
    while (e.currentStage == 0)
        e.nextBlock();
    e.nextBlock();
    const int32_t during = e.level;
    e.setGate (false);
    EXPECT_EQ (e.currentStage, 3);
    EXPECT_EQ (e.target, pitchEnvelopeOffset (70));
    // One block at rate 10 has barely left the peak, so level 70 still lies below.
    EXPECT_FALSE (e.rising);
    EXPECT_EQ (e.nextBlock(), during - 255 * 1143);  // at rate 4 from where stage 1 was
    for (int i = 0; i < 1000; ++i)
        e.nextBlock();
    EXPECT_EQ (e.currentStage, 4);
    EXPECT_EQ (e.nextBlock(), pitchEnvelopeOffset (70));
}

TEST (PitchEnvelope, StartsFromTheReleaseLevel)
{
    auto e = started ({ 0, 0, 0, 0 }, { 50, 50, 50, 99 });
    EXPECT_EQ (e.level, 127 << 19);
    EXPECT_FALSE (e.rising);
    // Rate 0 still moves, by one unit per block.
    EXPECT_EQ (e.nextBlock(), (127 << 19) - 1143);
}
