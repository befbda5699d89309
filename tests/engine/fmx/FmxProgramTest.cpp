/*
 * Checks FmxProgram as a value: its defaults, its copies and the integer forms derived from its
 * floats. Tests set float fields, call prepareFixedPoint, and read the scaled integers or
 * curveValue. The order matters, because the integer copies do not follow later changes to the
 * floats and stay 0 in a fresh program. Expected numbers are mostly limits and rounding cases, so
 * they pin the clamp ranges and scales of the conversion.
 */
#include "engine/fmx/FmxProgram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using xdsp::FmxProgram;

TEST (FmxProgram, InitDefaults)
{
    const FmxProgram p;
    EXPECT_EQ (p.name, "INIT FMX");
    EXPECT_TRUE (p.comment.empty() && p.author.empty());

    const struct { int index; int value; } globals[] = {
        { 1, 24 }, { 2, 5 }, { 3, 8 }, { 4, 1 }, { 5, 0 }, { 9, 0 }, { 12, 50 }, { 13, 1 }, { 16, 0 },
        { 19, 1 }, { 20, 3 }, { 21, 47 }, { 27, 1 }, { 28, 3 }, { 29, 66 }, { 35, 100 }, { 36, 100 },
        { 39, 50 }, { 40, 10 }, { 42, 50 }, { 43, 50 }, { 44, 80 }, { 45, 50 }, { 46, 0 }, { 47, 90 },
        { 48, 75 }, { 50, 55 }, { 51, 57 }, { 52, 30 }, { 53, 35 }, { 54, 85 }, { 57, 0 }, { 58, 50 },
        { 59, 34 }, { 60, 1 }, { 61, 0 }, { 73, 0 },
    };
    for (const auto& g : globals)
        EXPECT_EQ (p.globals[g.index], g.value) << "globals[" << g.index << "]";
    // The table above has 30 nonzero entries. Finding exactly 30 in the whole array shows that
    // every global missing from the table is 0.
    int nonZero = 0;
    for (uint8_t g : p.globals)
        nonZero += g != 0;
    EXPECT_EQ (nonZero, 30);

    for (int u = 0; u < 9; ++u)
    {
        // The first six units start switched on, the last three off.
        EXPECT_EQ (p.unitOn[u], u < 6 ? 1 : 0) << u;
        EXPECT_EQ (p.unitWave[u], 1) << u;
        EXPECT_EQ (p.ratio[u], 1.0f) << u;
        EXPECT_EQ (p.offsetHz[u], 0.0f) << u;
    }
    EXPECT_EQ (p.modTable[0][8], 2);
    EXPECT_EQ (p.modTable[1][8], -2);
    EXPECT_EQ (p.modTable[10][8], 20);
    EXPECT_EQ (p.matrix[0][8], 100);
    EXPECT_EQ (p.matrix[1][8], 0);

    for (int k = 0; k < 8; ++k)
    {
        const auto& e = p.envelopes[k];
        EXPECT_EQ (e.lastPoint, 2);
        EXPECT_EQ (e.time[0], 1.0f);
        EXPECT_EQ (e.time[1], 500.0f);
        EXPECT_EQ (e.time[2], 300.0f);
        EXPECT_EQ (e.level[1], 1.0f);
        EXPECT_EQ (e.level[2], 0.0f);
        EXPECT_EQ (e.slope[2], 0.5f);
        // The first entry after the last point, still 0 in the float form; prepareFixedPoint gives
        // such entries a different time.
        EXPECT_EQ (e.time[3], 0.0f);
        EXPECT_EQ (e.loopStart, 1);
        EXPECT_EQ (e.loopEnd, 1);
    }
    // Envelope 8 is left out of the loop above because its defaults differ: it starts at level 0
    // and loops from point 0.
    EXPECT_EQ (p.envelopes[8].time[0], 100.0f);
    EXPECT_EQ (p.envelopes[8].level[0], 0.0f);
    EXPECT_EQ (p.envelopes[8].loopStart, 0);
    EXPECT_EQ (p.envelopes[8].loopEnd, 1);
    for (const auto& c : p.curves)
    {
        EXPECT_EQ (c.lastPoint, 2);
        EXPECT_EQ (c.key[1], 60.0f);
        EXPECT_EQ (c.key[2], 127.0f);
        EXPECT_EQ (c.shape[0], 0.5f);
    }
    // The fixed-point copies are made only by the parser.
    EXPECT_EQ (p.ratioQ16[0], 0);
    EXPECT_EQ (p.envTimeUs[0][1], 0);
    EXPECT_FALSE (p.bigEndianSource);
}

// Differs from the default constructor, which gives the INIT FMX program. Parsing into a blank
// target shows which fields the image really supplied.
TEST (FmxProgram, BlankIsAllZero)
{
    const FmxProgram p = FmxProgram::blank();
    EXPECT_TRUE (p.name.empty());
    EXPECT_EQ (p.globals[4], 0);
    EXPECT_EQ (p.unitOn[0], 0);
    EXPECT_EQ (p.ratio[0], 0.0f);
    EXPECT_EQ (p.envelopes[0].lastPoint, 0);
    EXPECT_EQ (p.matrix[0][8], 0);
}

// The same stored byte has two readings: 0xD0 is 208 through global() and 208 - 256 = -48 through
// signedGlobal(). 0x7F is the highest byte that stays positive.
TEST (FmxProgram, SignedGlobals)
{
    FmxProgram p;
    p.globals[xdsp::FmxGlobal::transpose] = 0xD0;
    p.globals[xdsp::FmxGlobal::tuneCents] = 0x7F;
    EXPECT_EQ (p.signedGlobal (xdsp::FmxGlobal::transpose), -48);
    EXPECT_EQ (p.signedGlobal (xdsp::FmxGlobal::tuneCents), 127);
    EXPECT_EQ (p.global (xdsp::FmxGlobal::transpose), 208);
}

TEST (FmxProgram, FixedPointConversions)
{
    FmxProgram p;
    // Ratios are held to 0..64 and scaled by 65536, so 100 becomes 64 * 65536 = 4194304, -3
    // becomes 0 and NaN becomes 0 as well.
    p.ratio[0] = 100.0f;
    p.ratio[1] = 0.5f;
    p.ratio[2] = -3.0f;
    p.ratio[3] = std::numeric_limits<float>::quiet_NaN();
    // Offsets are limited to 1000 Hz on the negative side and scaled by 1000: -2000 gives
    // -1000000, and 12.3456 gives 12345.6, rounded to 12346.
    p.offsetHz[0] = -2000.0f;
    p.offsetHz[1] = 12.3456f;
    p.offsetHz[2] = 0.0005f;   // half a milli-Hz rounds away from zero
    // Times go from milliseconds to microseconds with a ceiling of 1000000000, which still fits an
    // int32_t; unclamped, 2e9 ms would not.
    p.envelopes[0].time[0] = 2e9f;
    p.envelopes[0].time[1] = 0.25f;
    p.envelopes[0].level[0] = -5.0f;
    p.envelopes[0].level[1] = 0.5f;
    // Keys are cut to 127 and scaled by 256, giving 32512. Values are cut to -120 and scaled by
    // 100, giving -12000.
    p.curves[0].key[0] = 200.0f;
    p.curves[0].value[0] = -500.0f;
    p.curves[0].key[5] = 12.5f;       // beyond lastPoint: converted all the same
    // As a float, 1.005 is slightly below its written value, so times 100 it is just under 100.5
    // and rounds to 100. Doing the product in float would round it up to 100.5 first and give 101.
    p.curves[0].value[5] = 1.005f;
    p.prepareFixedPoint();

    EXPECT_EQ (p.ratioQ16[0], 4194304);
    EXPECT_EQ (p.ratioQ16[1], 32768);
    EXPECT_EQ (p.ratioQ16[2], 0);
    EXPECT_EQ (p.ratioQ16[3], 0);
    EXPECT_EQ (p.ratioQ16[4], 65536);
    EXPECT_EQ (p.offsetMilliHz[0], -1000000);
    EXPECT_EQ (p.offsetMilliHz[1], 12346);
    EXPECT_EQ (p.offsetMilliHz[2], 1);
    EXPECT_EQ (p.envTimeUs[0][0], 1000000000);
    EXPECT_EQ (p.envTimeUs[0][1], 250);
    EXPECT_EQ (p.envTimeUs[0][2], 300000);
    EXPECT_EQ (p.envLevelQ24[0][0], -16777216);
    EXPECT_EQ (p.envLevelQ24[0][1], 8388608);
    EXPECT_EQ (p.curveKeyQ8[0][0], 32512);
    EXPECT_EQ (p.curveValueCenti[0][0], -12000);
    EXPECT_EQ (p.curveKeyQ8[0][5], 3200);
    EXPECT_EQ (p.curveValueCenti[0][5], 100);

    // Entries beyond lastPoint get a 30 ms straight segment to 0.
    for (int j = 3; j < 34; ++j)
    {
        EXPECT_EQ (p.envTimeUs[0][j], 30000) << j;
        EXPECT_EQ (p.envLevelQ24[0][j], 0) << j;
        EXPECT_EQ (p.envSlopeIndex[0][j], 0) << j;
    }
}

TEST (FmxProgram, SlopeIndex)
{
    const struct { float slope; int index; } cases[] = {
        { 0.5f, 0 }, { 0.1f, -10 }, { 0.9f, 10 }, { 0.7f, 5 }, { 0.2f, -8 }, { 0.8f, 8 },
        { 0.0f, -10 }, { 1.0f, 10 }, { -3.0f, -10 }, { 7.0f, 10 }, { 0.54f, 1 },
    };
    FmxProgram p;
    // Entries after the last point get index 0 whatever their slope, so the last point must lie
    // beyond the twelve slopes set here.
    p.envelopes[0].lastPoint = 32;
    for (size_t i = 0; i < std::size (cases); ++i)
        p.envelopes[0].slope[i] = cases[i].slope;
    p.envelopes[0].slope[std::size (cases)] = std::numeric_limits<float>::infinity();
    p.prepareFixedPoint();
    for (size_t i = 0; i < std::size (cases); ++i)
        EXPECT_EQ (p.envSlopeIndex[0][i], cases[i].index) << cases[i].slope;
    // Infinity counts as a very large slope and ends at the upper limit, not at 0.
    EXPECT_EQ (p.envSlopeIndex[0][std::size (cases)], 10);
}

// Results are in hundredths of a dB. Before the first point and after the last one the curve holds
// the end value, and between points it is interpolated.
TEST (FmxProgram, CurveValue)
{
    FmxProgram p;
    // Curve 0: default (all 0). Curve 1: key 0 -> 0, key 127 -> -10 dB.
    p.curves[1].lastPoint = 1;
    p.curves[1].key[1] = 127.0f;
    p.curves[1].value[1] = -10.0f;
    // Curve 2: 0 dB up to key 40, a step at key 60 from 3 to 9 dB, then flat.
    p.curves[2].lastPoint = 3;
    // Two points share key 60, which makes a segment of zero width; interpolating over it would
    // divide by 0.
    const float keys[] = { 40.0f, 60.0f, 60.0f, 80.0f };
    const float values[] = { 0.0f, 3.0f, 9.0f, 9.0f };
    for (int j = 0; j < 4; ++j)
    {
        p.curves[2].key[j] = keys[j];
        p.curves[2].value[j] = values[j];
    }
    // Curve 3: a single point.
    p.curves[3].lastPoint = 0;
    p.curves[3].key[0] = 64.0f;
    p.curves[3].value[0] = 2.0f;
    // Has to follow the assignments above, since it makes the scaled keys and values from them.
    p.prepareFixedPoint();

    for (int key : { 0, 1, 60, 127, -5, 200 })
        EXPECT_EQ (p.curveValue (0, key), 0) << key;
    // -1000 * 64 / 127 is -503.9, cut toward zero and not rounded to -504.
    EXPECT_EQ (p.curveValue (1, 64), -503);
    EXPECT_EQ (p.curveValue (1, 0), 0);
    EXPECT_EQ (p.curveValue (1, 127), -1000);
    EXPECT_EQ (p.curveValue (1, 500), -1000);
    // At the doubled key 60 the first of the two points wins and gives 300; from 61 on the second
    // one counts. Key 50 is half-way from 0 to 300 and gives 150.
    const struct { int key; int value; } steps[] = {
        { 0, 0 }, { 40, 0 }, { 50, 150 }, { 60, 300 }, { 61, 900 }, { 70, 900 }, { 127, 900 },
    };
    for (const auto& c : steps)
        EXPECT_EQ (p.curveValue (2, c.key), c.value) << c.key;
    EXPECT_EQ (p.curveValue (3, 10), 200);
    EXPECT_EQ (p.curveValue (3, 100), 200);
    // There are eight curves, so 8 and -1 are out of range and read as a flat 0 instead of
    // reaching outside the array.
    EXPECT_EQ (p.curveValue (8, 60), 0);
    EXPECT_EQ (p.curveValue (-1, 60), 0);
}

// Changes a string, a vector, an envelope and a global of the copy. If the copy shared storage
// with its source, one of the source's values would change too.
TEST (FmxProgram, CopyIsIndependent)
{
    FmxProgram a;
    a.trailingBytes = { 1, 2, 3 };
    FmxProgram b = a;
    b.name = "OTHER";
    b.trailingBytes[0] = 9;
    b.envelopes[0].time[1] = 7.0f;
    b.globals[4] = 3;
    EXPECT_EQ (a.name, "INIT FMX");
    EXPECT_EQ (a.trailingBytes[0], 1);
    EXPECT_EQ (a.envelopes[0].time[1], 500.0f);
    EXPECT_EQ (a.globals[4], 1);
}
