/*
 * Checks the OPL operator engine in the same way as a reference model: literal values pin the
 * tables, the operator function and the level conversion, and the render tests predict each sample
 * from them. Attenuation comes in two scales. Levels and stored gains count 32 steps to an octave,
 * while the operator function takes eight times that, so unity is 64 in the note and 512 in a sine
 * call. The note carries phase, gain and feedback history between blocks, and two tests reuse one
 * engine on purpose to check that.
 */
#include "tests/engine/dx7/KernelTestNote.h"

#include "engine/variants/EngineOpl.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
using kerneltest::Block;
using kerneltest::kNoFeedback;
using kerneltest::Note;
using kerneltest::setUnity;

constexpr int32_t kUnityLevel = fixed::kLogUnity;
constexpr int32_t kUnityAttenuation = 64; // attenuation of log level 14 * 2^24

int32_t sine (uint32_t phase, uint32_t a8)
{
    return EngineOpl::oplSine (phase, a8, EngineOpl::tables());
}
} // namespace

TEST (EngineOpl, TableAnchors)
{
    const OplTables& t = EngineOpl::tables();
    EXPECT_EQ (t.oplExpTable[0], 0);
    EXPECT_EQ (t.oplExpTable[255], 1018);
    EXPECT_EQ (t.oplLogSineTable[0], 2137);
    EXPECT_EQ (t.oplLogSineTable[255], 0);
}

TEST (EngineOpl, OperatorFunctionValues)
{
    struct Case
    {
        uint32_t phase;
        uint32_t a8;
        int32_t expected;
    };
    const Case cases[] = {
        { 0xFFu << 14, 8 * kUnityAttenuation, 16728064 },   // positive peak, 1021 << 14
        { 0x100u << 14, 8 * kUnityAttenuation, 16728064 },  // mirrored quadrant
        { 0x2FFu << 14, 8 * kUnityAttenuation, -16744448 }, // negative peak, (~1021) << 14
        { 0xFFu << 14, 8 * 512, 0 },                        // silence on the positive half
        { 0x2FFu << 14, 8 * 512, -16384 },                  // -1 << 14 on the negative half
        { 0xFFu << 14, 0x7F00, 0 },                         // shifts far past 31 stay defined
        { 0, 0, 196608 },                                   // (2 * 581 + 2048) >> 8 = 12, << 14
    };
    for (const Case& c : cases)
        EXPECT_EQ (sine (c.phase, c.a8), c.expected) << c.phase << " " << c.a8;
}

TEST (EngineOpl, LevelsMoveInThirtySecondOctaves)
{
    // The values follow 512 - (level >> 19), held between 1 and 512: unity gives 512 - 448 = 64,
    // and the shift drops anything below 2^19.
    EXPECT_EQ (EngineOpl::attenuationOf (kUnityLevel), 64);
    EXPECT_EQ (EngineOpl::attenuationOf (kUnityLevel + (1 << 19) - 1), 64);
    EXPECT_EQ (EngineOpl::attenuationOf (kUnityLevel + (1 << 19)), 63);
    EXPECT_EQ (EngineOpl::attenuationOf (0), 512);
    EXPECT_EQ (EngineOpl::attenuationOf (-5), 512);
    EXPECT_EQ (EngineOpl::attenuationOf (0x7FFFFFFF), 1);
}

TEST (EngineOpl, LoneCarrierAndItsRamp)
{
    EngineOpl engine;
    Note note;
    setUnity (note.ops[5], kUnityAttenuation, 167391, 999);
    note.ops[4].logLevel = kUnityLevel; // OP2 of algorithm 32 ramps from "no previous block"
    note.ops[4].increment = 50000;
    Block out {};
    engine.renderBlock (out.data(), note.ops, 31, note.feedback, kNoFeedback);
    // A stored gain of 0 reads as 511. After 64 steps of -7 the ramp stands at 63, one past the
    // target, and lastGain then takes the exact 64.
    const int32_t da = (64 - 511 + 32) >> 6; // -7
    for (uint32_t n = 0; n < 64; ++n)
    {
        const auto a8 = static_cast<uint32_t> ((511 + static_cast<int32_t> (n + 1) * da) * 8) & 0xFFFFu;
        const int32_t op2 = sine (n * 50000u, a8);
        // Both operators are carriers in algorithm 32, so their outputs add up in the same buffer.
        ASSERT_EQ (out[n], op2 + sine (999u + n * 167391u, 8 * kUnityAttenuation)) << n;
    }
    EXPECT_EQ (note.ops[5].lastGain, 64);
    EXPECT_EQ (note.ops[4].lastGain, 64);
    EXPECT_EQ (note.ops[5].phase, 999u + 64u * 167391u);
}

TEST (EngineOpl, SilentOperatorSkippedOnlyOnceBothEndsAreQuiet)
{
    EngineOpl engine;
    Note note;
    note.ops[5].logLevel = 0;
    // The step is (512 - 507 + 32) >> 6 = 0, so the whole block renders at 507 and only the stored
    // gain moves to 512. The next block is therefore quiet at both ends and is skipped.
    note.ops[5].lastGain = 507; // audible at the block start
    note.ops[5].increment = 8000;
    // Two blocks advance the phase by 1024000, to 0x9FA000, so it stays in the negative half
    // throughout and any rendering would show.
    note.ops[5].phase = 0x900000; // the negative half, where even silence renders as -16384
    Block out {};
    engine.renderBlock (out.data(), note.ops, 31, note.feedback, kNoFeedback);
    for (int32_t v : out)
        ASSERT_EQ (v, -16384);
    EXPECT_EQ (note.ops[5].lastGain, 512);

    out.fill (31);
    engine.renderBlock (out.data(), note.ops, 31, note.feedback, kNoFeedback);
    for (int32_t v : out)
        ASSERT_EQ (v, 31);
    EXPECT_EQ (note.ops[5].phase, 0x900000u + 128u * 8000u);
}

TEST (EngineOpl, ModulationAndFeedbackAsInFmCore)
{
    // Algorithm 1: OP6 feeds back on itself (shift 2) and modulates OP5, silent here; OP2
    // modulates OP1 through bus 1.
    EngineOpl engine;
    Note note;
    setUnity (note.ops[0], kUnityAttenuation, 40000);
    setUnity (note.ops[4], kUnityAttenuation, 50000, 777);
    setUnity (note.ops[5], kUnityAttenuation, 167391);
    note.feedback[0] = 600000;
    note.feedback[1] = 900000;
    Block out {};
    engine.renderBlock (out.data(), note.ops, 0, note.feedback, 2);
    int64_t y0 = 600000, y1 = 900000;
    for (uint32_t n = 0; n < 64; ++n)
    {
        const int32_t modulator = sine (777u + n * 50000u, 512);
        ASSERT_EQ (out[n], sine (n * 167391u + static_cast<uint32_t> (modulator), 512)) << n;
        // Shift 2 plus 1 for averaging gives >> 3: the first sum, 1500000, adds 187500 to the
        // phase. OP5 is silent, so this output can be checked only through the history.
        const int32_t y = sine (n * 40000u + static_cast<uint32_t> ((y0 + y1) >> 3), 512);
        y0 = y1;
        y1 = y;
    }
    EXPECT_EQ (note.feedback[0], y0);
    EXPECT_EQ (note.feedback[1], y1);
}

TEST (EngineOpl, IgnoresTheCarrierSplit)
{
    EngineOpl engine;
    Note note;
    setUnity (note.ops[5], kUnityAttenuation, 167391);
    // If the engine applied the split, OP1 would drop to 100/32768 of its level and also appear on
    // the right.
    const int32_t gains[6] = { 0, 0, 0, 0, 0, 100 };
    Block outLeft {}, outRight {};
    CarrierSplit split { outRight.data(), gains, gains };
    engine.carrierSplit = &split;
    engine.renderBlock (outLeft.data(), note.ops, 31, note.feedback, kNoFeedback);
    engine.carrierSplit = nullptr;
    for (uint32_t n = 0; n < 64; ++n)
    {
        ASSERT_EQ (outLeft[n], sine (n * 167391u, 512)) << n;
        ASSERT_EQ (outRight[n], 0) << n;
    }
}

TEST (EngineOpl, LastGainConvertsAcrossEngines)
{
    EngineOpl opl;
    FmCore core;
    for (int32_t level : { kUnityLevel, kUnityLevel - (3 << 24), 5 << 24, 0xFF00000 })
    {
        const int32_t attenuation = opl.logLevelToLastGain (level);
        EXPECT_EQ (attenuation, EngineOpl::attenuationOf (level));
        // Going through the log level must return the same step, or a note would drift in level
        // with each conversion.
        EXPECT_EQ (opl.logLevelToLastGain (opl.lastGainToLogLevel (attenuation)), attenuation);

        OperatorParams ops[6] {};
        for (auto& op : ops)
            op.lastGain = core.logLevelToLastGain (level);
        convertLastGains (ops, core, opl);
        // The linear gain is rounded, so a level on a step boundary may land on the neighbouring
        // step.
        for (const auto& op : ops)
            EXPECT_NEAR (op.lastGain, attenuation, 1) << level;
    }
    EXPECT_EQ (opl.lastGainToLogLevel (0), 0);
    EXPECT_EQ (opl.logLevelToLastGain (0), 0);
}
