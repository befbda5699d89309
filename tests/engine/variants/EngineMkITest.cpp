/*
 * Checks the MkI operator engine against a sample-by-sample model written out in each test. The
 * operator function is first pinned to literal values; the render tests then use that same
 * function to predict a block of 64 samples, so they test what surrounds it: phase steps,
 * attenuation ramps, routing, feedback and panning. Operators are stored in reverse, with ops[0]
 * as OP6 and ops[5] as OP1, and algorithm arguments count from 0. Phase, last gain and feedback
 * history live in the note and carry over from one block to the next.
 */
#include "tests/engine/dx7/KernelTestNote.h"

#include "engine/variants/EngineMkI.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
using kerneltest::Block;
using kerneltest::kNoFeedback;
using kerneltest::Note;
using kerneltest::setUnity;

constexpr int32_t kUnityLevel = fixed::kLogUnity;
constexpr int32_t kUnityAttenuation = 2048; // attenuation of log level 14 * 2^24

int32_t sine (uint32_t phase, uint32_t attenuation)
{
    return EngineMkI::mkiSine (phase, attenuation, EngineMkI::table());
}
} // namespace

TEST (EngineMkI, TableAnchors)
{
    const MkiTable& t = EngineMkI::table();
    EXPECT_EQ (t.mkiExpTable[0], 0);
    EXPECT_EQ (t.mkiExpTable[666], 6429 - 4096);
    EXPECT_EQ (t.mkiExpTable[1023], 4090);
    EXPECT_EQ (t.mkiLogSineTable[0], 10597);
    EXPECT_EQ (t.mkiLogSineTable[1023], 0);
    // The exponential must never fall and the log sine, an attenuation, must never rise as the
    // index grows; the anchors alone would miss a bad entry between them.
    for (int n = 1; n < 1024; ++n)
    {
        ASSERT_GE (t.mkiExpTable[n], t.mkiExpTable[n - 1]) << n;
        ASSERT_LE (t.mkiLogSineTable[n], t.mkiLogSineTable[n - 1]) << n;
    }
}

TEST (EngineMkI, OperatorFunctionValues)
{
    struct Case
    {
        uint32_t phase;
        uint32_t attenuation;
        int32_t expected;
    };
    // The first value follows from the table anchors: 10597 is 10 * 1024 + 357, entry 1023 - 357 =
    // 666 stands for 6429, and 6429 >> 10 = 6, which << 13 gives 49152. The negative half is the
    // bitwise complement rather than the negation, so zero there becomes -1.
    const Case cases[] = {
        { 0, 0, 49152 },                             // starts at its quietest log value, not 0
        { 0x3FFu << 12, kUnityAttenuation, 16760832 }, // positive peak, 2046 << 13
        { 0x400u << 12, kUnityAttenuation, 16760832 }, // the second quadrant mirrors
        { 0xBFFu << 12, kUnityAttenuation, -16769024 }, // negative peak, (~2046) << 13
        { 0x3FFu << 12, 16384, 0 },                  // silence on the positive half
        { 0xBFFu << 12, 16384, -8192 },              // and -1 << 13 on the negative half
        { (0x3FFu << 12) + (1u << 24), kUnityAttenuation, 16760832 }, // only 24 phase bits count
    };
    for (const Case& c : cases)
        EXPECT_EQ (sine (c.phase, c.attenuation), c.expected) << c.phase << " " << c.attenuation;
}

TEST (EngineMkI, LoneCarrierAtConstantAttenuation)
{
    EngineMkI engine;
    Note note;
    // The previous gain already equals the target, so the ramp step is (0 + 32) >> 6 = 0 and the
    // attenuation holds for the block.
    setUnity (note.ops[5], kUnityAttenuation, 167391, 4321);
    Block out {};
    engine.renderBlock (out.data(), note.ops, 31, note.feedback, kNoFeedback);
    for (uint32_t n = 0; n < 64; ++n)
        ASSERT_EQ (out[n], sine (4321u + n * 167391u, kUnityAttenuation)) << n;
    EXPECT_EQ (note.ops[5].lastGain, kUnityAttenuation);
    EXPECT_EQ (note.ops[5].phase, 4321u + 64u * 167391u);
}

TEST (EngineMkI, FirstBlockRampsFromSilence)
{
    // A stored 0 reads as 16383; the ramp steps (2048 - 16383 + 32) >> 6 = -224 per sample.
    EngineMkI engine;
    Note note;
    note.ops[5].logLevel = kUnityLevel;
    note.ops[5].increment = 99991;
    Block out {};
    engine.renderBlock (out.data(), note.ops, 31, note.feedback, kNoFeedback);
    // The ramp steps before each sample: sample 0 uses 16159 and sample 63 uses 2047. That is one
    // off the target of 2048, because the step is rounded.
    for (uint32_t n = 0; n < 64; ++n)
        ASSERT_EQ (out[n], sine (n * 99991u, static_cast<uint32_t> (16383 - 224 * static_cast<int32_t> (n + 1)))) << n;
}

TEST (EngineMkI, SilentOperatorsAreSkippedButAdvance)
{
    EngineMkI engine;
    Note note;
    for (int i = 0; i < 6; ++i)
        note.ops[i].increment = 1000 * (i + 1);
    Block out;
    // Silence on the negative half would render as -8192, so an untouched 555 shows that the
    // operators were skipped, and also that the engine does not clear the buffer.
    out.fill (555);
    // The second block starts from the stored kSilence instead of the note's initial gain, so both
    // starting states must lead to the skip.
    for (int block = 1; block <= 2; ++block)
    {
        engine.renderBlock (out.data(), note.ops, 0, note.feedback, 1);
        for (int32_t v : out)
            ASSERT_EQ (v, 555);
        for (int i = 0; i < 6; ++i)
        {
            EXPECT_EQ (note.ops[i].phase, static_cast<uint32_t> (block * 64 * 1000 * (i + 1)));
            EXPECT_EQ (note.ops[i].lastGain, EngineMkI::kSilence);
        }
    }
}

TEST (EngineMkI, SelfFeedbackShiftByAlgorithm)
{
    // Algorithm 32 feeds back two steps weaker than FmCore; other algorithms use the shift as
    // given. feedbackShift 1 is feedback 7.
    struct Case
    {
        int algorithm;
        int feedbackOp;
        int expectedShift;
    };
    const Case cases[] = { { 31, 0, 3 }, { 0, 0, 1 }, { 17, 3, 1 } }; // algorithms 32, 1, 18
    for (const Case& c : cases)
    {
        EngineMkI engine;
        Note note;
        setUnity (note.ops[c.feedbackOp], kUnityAttenuation, 60000);
        note.feedback[0] = 2000000;
        note.feedback[1] = -700000;
        Block out {};
        engine.renderBlock (out.data(), note.ops, c.algorithm, note.feedback, 1);

        // In algorithms 1 and 18 the feedback operator feeds a silent chain; with algorithm 32
        // it is a carrier. Check the history it leaves either way.
        int64_t y0 = 2000000, y1 = -700000;
        for (uint32_t n = 0; n < 64; ++n)
        {
            // The extra 1 in the shift averages the two previous outputs. For the first sample the
            // sum is 1300000, giving 81250 with algorithm 32 (>> 4) and 325000 with the others (>>
            // 2).
            const auto fb = static_cast<uint32_t> ((y0 + y1) >> (c.expectedShift + 1));
            const int32_t y = sine (n * 60000u + fb, kUnityAttenuation);
            if (c.algorithm == 31)
            {
                ASSERT_EQ (out[n], y) << n;
            }
            y0 = y1;
            y1 = y;
        }
        // The history must end with the older output in [0] and the newer in [1], since the next
        // block resumes from it.
        EXPECT_EQ (note.feedback[0], y0) << c.algorithm;
        EXPECT_EQ (note.feedback[1], y1) << c.algorithm;
    }
}

TEST (EngineMkI, Algorithm6WithoutFeedbackRoutesThroughTheBus)
{
    EngineMkI engine;
    Note note;
    setUnity (note.ops[0], kUnityAttenuation, 30000, 11);  // OP6 into bus 1
    setUnity (note.ops[1], kUnityAttenuation, 120000, 22); // OP5 reads it and adds into the output
    // A non-zero history makes an unwanted feedback path audible in the output, and lets the last
    // check see a write to it.
    note.feedback[0] = note.feedback[1] = 3000000;
    Block out {};
    engine.renderBlock (out.data(), note.ops, 5, note.feedback, kNoFeedback);
    for (uint32_t n = 0; n < 64; ++n)
    {
        const int32_t a = sine (11u + n * 30000u, kUnityAttenuation);
        // The modulator's output is added to the phase unscaled. The cast lets a negative value
        // wrap modulo 2^32, which leaves the 24 phase bits that count correct.
        ASSERT_EQ (out[n], sine (22u + n * 120000u + static_cast<uint32_t> (a), kUnityAttenuation)) << n;
    }
    EXPECT_EQ (note.feedback[0], 3000000); // no feedback ran
}

TEST (EngineMkI, FeedbackLoopsSpanTheirOperators)
{
    // Feedback 7 (shift 1): algorithm 6 loops OP5 back into OP6, algorithm 4 loops OP4 back
    // into OP6; the loop's sum is shifted by 1 + 2 + 1 = 4.
    for (int algorithm : { 5, 3 })
    {
        const int groupSize = algorithm == 5 ? 2 : 3;
        EngineMkI engine;
        Note note;
        const int32_t increments[3] = { 30000, 70000, 110000 };
        // Different levels for each operator make the test fail if the engine mixes up their
        // attenuations.
        const int32_t levels[3] = { kUnityLevel, kUnityLevel - (1 << 23), kUnityLevel - (3 << 22) };
        for (int g = 0; g < groupSize; ++g)
        {
            setUnity (note.ops[g], kUnityAttenuation, increments[g], 100u * static_cast<uint32_t> (g));
            note.ops[g].logLevel = levels[g];
            note.ops[g].lastGain = 9000; // ramps for OP6; the others hold their new level
        }
        note.feedback[0] = 1500000;
        note.feedback[1] = 2500000;
        Block out {};
        engine.renderBlock (out.data(), note.ops, algorithm, note.feedback, 1);

        const int32_t a6 = EngineMkI::attenuationOf (levels[0]);
        // With a6 = 2048 the step is (2048 - 9000 + 32) >> 6 = -109. Held unsigned, it still
        // counts down through wraparound: the first sample uses 8891 and the last 2024, after
        // which lastGain takes the exact target.
        const auto da = static_cast<uint32_t> ((a6 - 9000 + 32) >> 6);
        uint32_t att = 9000;
        int64_t y0 = 1500000, y1 = 2500000;
        for (uint32_t n = 0; n < 64; ++n)
        {
            att += da;
            int32_t v = sine (n * 30000u + static_cast<uint32_t> ((y0 + y1) >> 4), att);
            // Each operator modulates the next within the same sample. The loop needs this order,
            // because the last operator's output feeds OP6 on the following samples.
            for (int g = 1; g < groupSize; ++g)
                v = sine (100u * static_cast<uint32_t> (g) + n * static_cast<uint32_t> (increments[g]) + static_cast<uint32_t> (v),
                          static_cast<uint32_t> (EngineMkI::attenuationOf (levels[g])));
            ASSERT_EQ (out[n], v) << "algorithm " << algorithm + 1 << " sample " << n;
            y0 = y1;
            // The history keeps the output of the loop's last operator, not that of OP6.
            y1 = v;
        }
        EXPECT_EQ (note.feedback[1], y1);
        for (int g = 0; g < groupSize; ++g)
        {
            EXPECT_EQ (note.ops[g].lastGain, EngineMkI::attenuationOf (levels[g]));
            EXPECT_EQ (note.ops[g].phase, 100u * static_cast<uint32_t> (g) + 64u * static_cast<uint32_t> (increments[g]));
        }
    }
}

TEST (EngineMkI, SplitLoopTakesTheCarriersPan)
{
    // Algorithm 6 with feedback: the pair's output is panned with OP5's gains.
    EngineMkI engine;
    Note note;
    setUnity (note.ops[0], kUnityAttenuation, 30000);
    setUnity (note.ops[1], kUnityAttenuation, 70000);
    // Gains are in 1/32768, so OP5 goes a quarter left and three quarters right. OP6's entries
    // differ on purpose: using them would put everything on the left.
    const int32_t left[6] = { 32768, 8192, 0, 0, 0, 0 };
    const int32_t right[6] = { 0, 24576, 0, 0, 0, 0 };
    Block outLeft {}, outRight {};
    CarrierSplit split { outRight.data(), left, right };
    // The engine holds a plain pointer to this local, so it is set just for the call and cleared
    // afterwards.
    engine.carrierSplit = &split;
    engine.renderBlock (outLeft.data(), note.ops, 5, note.feedback, 1);
    engine.carrierSplit = nullptr;

    int64_t y0 = 0, y1 = 0;
    for (uint32_t n = 0; n < 64; ++n)
    {
        const int32_t a = sine (n * 30000u + static_cast<uint32_t> ((y0 + y1) >> 4), kUnityAttenuation);
        // 64 bits are needed for the pan products below: a peak near 2^24 times 24576 does not fit
        // in 32.
        const int64_t b = sine (n * 70000u + static_cast<uint32_t> (a), kUnityAttenuation);
        ASSERT_EQ (outLeft[n], (b * 8192) >> 15) << n;
        ASSERT_EQ (outRight[n], (b * 24576) >> 15) << n;
        y0 = y1;
        // Feedback takes the value before panning, so the pan position does not change the timbre.
        y1 = b;
    }
}

TEST (EngineMkI, LastGainConvertsAcrossEngines)
{
    EngineMkI mki;
    FmCore core;
    for (int32_t level : { kUnityLevel, kUnityLevel - (3 << 24), 5 << 24, 0xFF00000 })
    {
        const int32_t attenuation = mki.logLevelToLastGain (level);
        EXPECT_EQ (attenuation, EngineMkI::attenuationOf (level));
        EXPECT_EQ (mki.logLevelToLastGain (mki.lastGainToLogLevel (attenuation)), attenuation);

        // A note that played on FmCore and moves to this engine continues at its level.
        OperatorParams ops[6] {};
        for (auto& op : ops)
            op.lastGain = core.logLevelToLastGain (level);
        convertLastGains (ops, core, mki);
        for (const auto& op : ops)
            EXPECT_NEAR (op.lastGain, attenuation, 1) << level;
        convertLastGains (ops, mki, core);
        // One attenuation step is 1/1024 octave, about 0.07 %, so the way back can miss the linear
        // gain by a small fraction of it.
        for (const auto& op : ops)
            EXPECT_NEAR (op.lastGain, core.logLevelToLastGain (level), core.logLevelToLastGain (level) / 1000 + 1) << level;
    }
    EXPECT_EQ (mki.lastGainToLogLevel (0), 0);
    EXPECT_EQ (mki.logLevelToLastGain (0), 0);
    // Silence becomes log level 0, which converts to a stored 0 and not back to kSilence.
    EXPECT_EQ (mki.lastGainToLogLevel (EngineMkI::kSilence), 0);
}

TEST (EngineMkI, LevelsPastTheRangeStayDefined)
{
    EXPECT_EQ (EngineMkI::attenuationOf (-(1 << 24)), EngineMkI::kSilence);
    // The loudest attenuation is 1, because a stored 0 already reads as no previous block.
    EXPECT_EQ (EngineMkI::attenuationOf (16 << 24), 1);
    EXPECT_EQ (EngineMkI::attenuationOf (0x7FFFFFFF), 1);
}
