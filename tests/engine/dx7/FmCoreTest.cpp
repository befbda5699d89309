/*
 * Checks the plain FM kernel sample by sample against a model written out in each test, and the
 * algorithm table against its own bit rules. A test sets up the operators of a Note, renders
 * 64-sample blocks and compares output, phase, gain or feedback history. Algorithm indices count
 * from 0 and operator indices run from OP6 at 0 to OP1 at 5. Starting an operator with its last
 * gain already at the target keeps the gain ramp flat, which is what lets the results be compared
 * exactly.
 */
#include "KernelTestNote.h"

#include "engine/dx7/Algorithms.h"
#include "engine/base/CoreTables.h"
#include "engine/dx7/FmCore.h"
#include "engine/dx7/OperatorWaves.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
using kerneltest::Block;
using kerneltest::kNoFeedback;
using kerneltest::Note;
using kerneltest::setUnity;

constexpr int32_t kFull = fixed::kLogUnity;  // unity gain
constexpr int32_t kUnityGain = 1 << 24;      // the last gain of an operator at unity, Q24
} // namespace

TEST (FmCore, LoneCarrierIsTheSineTable)
{
    FmCore core;
    Note note;
    setUnity (note.ops[5], kUnityGain, 167391, 123456);
    Block out {};
    core.renderBlock (out.data(), note.ops, 31, note.feedback, kNoFeedback);
    for (int n = 0; n < 64; ++n)
        ASSERT_EQ (out[n], sineLookup (123456u + static_cast<uint32_t> (n) * 167391u)) << n;
    // The phase has to end exactly 64 increments on, because the next block continues from it.
    EXPECT_EQ (note.ops[5].phase, 123456u + 64u * 167391u);
    EXPECT_EQ (note.ops[5].lastGain, 1 << 24);
}

TEST (FmCore, SilentOperatorsLeaveOutputButAdvancePhase)
{
    FmCore core;
    Note note;
    for (int i = 0; i < 6; ++i)
        note.ops[i].increment = 1000 * (i + 1);
    // The 777 fill tells untouched samples apart from cleared ones: a silent operator may neither
    // zero the block nor write to it.
    Block out;
    out.fill (777);
    core.renderBlock (out.data(), note.ops, 0, note.feedback, 1);
    for (int32_t v : out)
        ASSERT_EQ (v, 777);
    // Phases run on during silence, so an operator that becomes audible later enters where it
    // would have been.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (note.ops[i].phase, 64u * 1000u * static_cast<uint32_t> (i + 1));
}

TEST (FmCore, GainRampsLinearlyAcrossTheBlock)
{
    FmCore core;
    Note note;
    note.ops[5].logLevel = kFull;  // from silence to unity
    note.ops[5].increment = 99991;
    Block out {};
    core.renderBlock (out.data(), note.ops, 31, note.feedback, kNoFeedback);
    // The rounded step is 262144, 1/64 of unity. The ramp adds it before the first sample, so
    // sample 0 already has gain 1/64 and sample 63 reaches unity exactly.
    const int32_t dgain = ((1 << 24) + 32) >> 6;
    for (int n = 0; n < 64; ++n)
    {
        const int64_t w = sineLookup (static_cast<uint32_t> (n) * 99991u);
        ASSERT_EQ (out[n], static_cast<int32_t> ((w * ((n + 1) * dgain)) >> 24)) << n;
    }
}

TEST (FmCore, ModulatorShiftsCarrierPhase)
{
    // Algorithm 1: OP2 writes bus 1, OP1 reads it and adds into the output.
    FmCore core;
    Note note;
    setUnity (note.ops[4], kUnityGain, 50000, 777);
    setUnity (note.ops[5], kUnityGain, 167391);
    Block out {};
    core.renderBlock (out.data(), note.ops, 0, note.feedback, kNoFeedback);
    for (uint32_t n = 0; n < 64; ++n)
    {
        const int32_t modulator = sineLookup (777u + n * 50000u);
        // The modulator's Q24 output is added straight to the carrier phase, where 2^24 is one
        // cycle, so a full-scale modulator shifts the carrier by about a whole cycle.
        ASSERT_EQ (out[n], sineLookup (n * 167391u + static_cast<uint32_t> (modulator))) << n;
    }
}

TEST (FmCore, FadedModulatorClearsItsBus)
{
    FmCore core;
    Note note;
    setUnity (note.ops[4], kUnityGain, 50000);
    note.ops[4].logLevel = 0;  // audible at the start of the first block only
    setUnity (note.ops[5], kUnityGain, 167391);
    Block first {}, second {};
    core.renderBlock (first.data(), note.ops, 0, note.feedback, kNoFeedback);
    // At sample 10 the ramp has taken 11 of its 64 steps down, leaving the modulator at 53/64 of
    // unity.
    EXPECT_NE (first[10], sineLookup (10u * 167391u));  // still modulated while ramping down
    // The bus still holds the first block's modulator samples here. With its only writer now
    // silent, the carrier must play as if nothing fed it, continuing from phase step 64.
    core.renderBlock (second.data(), note.ops, 0, note.feedback, kNoFeedback);
    for (uint32_t n = 0; n < 64; ++n)
        ASSERT_EQ (second[n], sineLookup ((64u + n) * 167391u)) << n;  // stale bus not read
}

TEST (FmCore, SelfFeedbackFollowsItsHistory)
{
    for (int shift : { 1, 4, 7 })
    {
        FmCore core;
        Note note;
        setUnity (note.ops[0], kUnityGain, 60000);  // algorithm 32: OP6 has feedback and is a carrier
        note.feedback[0] = 1000000;
        note.feedback[1] = -300000;
        Block out {};
        core.renderBlock (out.data(), note.ops, 31, note.feedback, shift);

        int64_t y0 = 1000000, y1 = -300000;
        for (uint32_t n = 0; n < 64; ++n)
        {
            // The feedback is the mean of the last two outputs shifted right by the feedback
            // shift, so a larger shift modulates less. With shift 1 the first sample gets (1000000
            // - 300000) >> 2 = 175000.
            const auto fb = static_cast<uint32_t> ((y0 + y1) >> (shift + 1));
            const int32_t y = sineLookup (n * 60000u + fb);
            ASSERT_EQ (out[n], y) << "shift " << shift << " sample " << n;
            y0 = y1;
            y1 = y;
        }
        // The history is handed back older sample first, so the next block's feedback carries on
        // without a break.
        EXPECT_EQ (note.feedback[0], y0);
        EXPECT_EQ (note.feedback[1], y1);
    }
}

TEST (FmCore, FeedbackShiftAbove15PlaysUnmodulated)
{
    FmCore core;
    Note note;
    setUnity (note.ops[0], kUnityGain, 60000);
    // A history far from zero makes any feedback that still got through show up as a phase offset.
    note.feedback[0] = note.feedback[1] = 5000000;
    Block out {};
    core.renderBlock (out.data(), note.ops, 31, note.feedback, kNoFeedback);
    for (uint32_t n = 0; n < 64; ++n)
        ASSERT_EQ (out[n], sineLookup (n * 60000u)) << n;
}

TEST (FmCore, WaveTableOperatorInterpolates)
{
    const int32_t* saw = getOperatorWaveTable (7);
    FmCore core;
    Note note;
    setUnity (note.ops[5], kUnityGain, 167391, 5);
    note.ops[5].waveTable = saw;
    Block out {};
    core.renderBlock (out.data(), note.ops, 31, note.feedback, kNoFeedback);
    for (uint32_t n = 0; n < 64; ++n)
    {
        // The low 24 phase bits are one cycle: the upper 11 pick the table sample and the lower 13
        // interpolate towards the next. The product needs 64 bits, since a sample difference times
        // 8191 can exceed 32.
        const uint32_t p = 5u + n * 167391u;
        const uint32_t k = (p >> 13) & 2047;
        const int64_t w = saw[k] + (((static_cast<int64_t> (saw[k + 1]) - saw[k]) * (p & 0x1FFF)) >> 13);
        ASSERT_EQ (out[n], w) << n;
    }
}

TEST (FmCore, SplitRenderPansEachCarrier)
{
    FmCore core;
    Note note;
    for (int i = 0; i < 6; ++i)
        setUnity (note.ops[i], kUnityGain, 20000 * (i + 1));
    // Q15 gains, 32768 being unity. The pairs cover hard left, hard right, half on each side, an
    // uneven split and full level on both.
    const int32_t left[6] = { 32768, 0, 16384, 8192, 32768, 100 };
    const int32_t right[6] = { 0, 32768, 16384, 24576, 32768, 32000 };
    Block outLeft {}, outRight {};
    CarrierSplit split { outRight.data(), left, right };
    core.carrierSplit = &split;
    core.renderBlock (outLeft.data(), note.ops, 31, note.feedback, kNoFeedback);
    core.carrierSplit = nullptr;
    for (uint32_t n = 0; n < 64; ++n)
    {
        int64_t l = 0, r = 0;
        for (uint32_t i = 0; i < 6; ++i)
        {
            const int64_t c = sineLookup (n * 20000u * (i + 1));
            // Each carrier is scaled and truncated before the sum; shifting the sum once instead
            // could differ in the lowest bits.
            l += (c * left[i]) >> 15;
            r += (c * right[i]) >> 15;
        }
        ASSERT_EQ (outLeft[n], l) << n;
        ASSERT_EQ (outRight[n], r) << n;
    }
}

TEST (Algorithms, CarrierOperators)
{
    EXPECT_TRUE (isCarrierOperator (6, 2));   // algorithm 7, OP4 adds into bus 1
    EXPECT_TRUE (isCarrierOperator (0, 5));   // algorithm 1, OP1
    EXPECT_FALSE (isCarrierOperator (0, 4));  // algorithm 1, OP2 is a modulator
    // Indices just outside the table, 32 and -1, must give false instead of reading a row.
    EXPECT_FALSE (isCarrierOperator (32, 0));
    EXPECT_FALSE (isCarrierOperator (-1, 0));
    int carriersOf32 = 0;
    for (int op = 0; op < 6; ++op)
        carriersOf32 += isCarrierOperator (31, op);
    EXPECT_EQ (carriersOf32, 6);
}

TEST (Algorithms, OutputCarriersAlwaysAdd)
{
    for (int a = 0; a < 32; ++a)
        for (int op = 0; op < 6; ++op)
        {
            // Low bits 0 mean the operator writes to the output and not to a bus. Bit 2 makes it
            // add; without it the operator would replace what earlier ones put there.
            if ((algorithmTable[a][op] & 3) == 0)
            {
                EXPECT_TRUE (algorithmTable[a][op] & 4) << "algorithm " << a + 1 << " op " << 6 - op;
            }
        }
}

TEST (Algorithms, RowsDifferAtLeastInTheirFeedbackMarks)
{
    // Two algorithms may route alike only if their feedback sits elsewhere (1 and 2, 3 and
    // 4, ...); identical rows would make one algorithm play another.
    constexpr int32_t kRouting = 0x3F;
    for (int a = 0; a < 32; ++a)
        for (int b = a + 1; b < 32; ++b)
        {
            bool sameRouting = true, sameFeedback = true;
            for (int op = 0; op < 6; ++op)
            {
                sameRouting = sameRouting && (algorithmTable[a][op] & kRouting) == (algorithmTable[b][op] & kRouting);
                sameFeedback = sameFeedback && (algorithmTable[a][op] & ~kRouting) == (algorithmTable[b][op] & ~kRouting);
            }
            EXPECT_FALSE (sameRouting && sameFeedback) << "algorithms " << a + 1 << " and " << b + 1;
        }
    // Pins algorithm 30, row 29 counted from 0. The fifth entry, OP2, has low bits 0 and the add
    // bit set, so it is a carrier.
    const int32_t thirty[6] = { 0x04, 0xC1, 0x11, 0x14, 0x04, 0x04 };  // OP6 first
    for (int op = 0; op < 6; ++op)
        EXPECT_EQ (algorithmTable[29][op], thirty[op]) << "OP" << 6 - op;
}

TEST (FmCore, LastGainRoundTripsThroughLogLevel)
{
    FmCore core;
    // One step of 2^24 in log level doubles the gain, so the second level, 3 steps below unity,
    // converts to 2^21. The way back may miss by up to 64 log units.
    for (int32_t level : { fixed::kLogUnity, fixed::kLogUnity - (3 << 24), 5 << 24 })
    {
        const int32_t gain = core.logLevelToLastGain (level);
        EXPECT_EQ (gain, pow2Lookup (level - fixed::kLogUnity));
        EXPECT_NEAR (core.lastGainToLogLevel (gain), level, 64) << level;
    }
    // Zero stands for silence in both forms and must survive conversion either way exactly.
    EXPECT_EQ (core.lastGainToLogLevel (0), 0);
    EXPECT_EQ (core.logLevelToLastGain (0), 0);
}
