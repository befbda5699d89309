/*
 * Checks the lookup tables for velocity, parameter curves and tanh, then the single-cycle waves,
 * against fixed integers and against formulas evaluated in double precision. Each table test
 * fetches the shared tables through ensureFmxTables and reads them both directly and through the
 * accessor functions, so that stored values and the clamping of out-of-range arguments are tested
 * apart. The wave tests take a cycle from getFmxWaveTable and look at its samples, its spectrum or
 * its interpolated lookup. The tests only read the tables and need no order among themselves.
 */
#include "engine/fmx/FmxTables.h"
#include "engine/fmx/FmxWaves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

namespace
{
// 1.0 with 24 fractional bits, the scale of the velocity gains and of both tanh's input and
// output.
constexpr int32_t kQ24 = 1 << 24;

// Amplitudes of harmonics 0..count-1 of one wave cycle, in percent of the strongest.
std::vector<double> harmonicPercent (const int16_t* wave, int count)
{
    // A plain Fourier sum over one cycle. The wave must not be silent and count must be at least
    // 2, otherwise the strongest amplitude is 0 and the percentages become 0 / 0.
    const double pi = std::acos (-1.0);
    std::vector<double> amp (static_cast<size_t> (count), 0.0);
    // Harmonic 0, the mean, is left at 0 so that an offset can never be taken for the strongest
    // harmonic.
    for (int n = 1; n < count; ++n)
    {
        double re = 0.0, im = 0.0;
        for (int i = 0; i < kFmxWavePoints; ++i)
        {
            re += wave[i] * std::cos (2.0 * pi * n * i / kFmxWavePoints);
            im -= wave[i] * std::sin (2.0 * pi * n * i / kFmxWavePoints);
        }
        amp[static_cast<size_t> (n)] = std::hypot (re, im);
    }
    // Dividing by the strongest also cancels the scale of the sums, which is why they are not
    // normalised by the number of points.
    const double top = *std::max_element (amp.begin(), amp.end());
    for (double& a : amp)
        a = 100.0 * a / top;
    return amp;
}
} // namespace

// The second index is the sensitivity plus 100: column 100 is exponent 0 and so unity gain at any
// velocity, column 200 is exponent 2.4, column 0 is exponent -2.4. Hence the gains at velocity
// 127, 2.978 and 0.336, are reciprocals.
TEST (FmxTables, VelocityCurves)
{
    const FmxTables& t = ensureFmxTables();
    EXPECT_EQ (t.fmxVelocityCurves[127][200], 49962565);   // (127 / 80.6)^2.4, about 2.978
    EXPECT_EQ (t.fmxVelocityCurves[127][0], 5633718);      // about 0.336
    // Gains are capped at 16, which matters for soft notes with negative sensitivity: (1 /
    // 80.6)^-2.4 would be far beyond 32 bits at this scale.
    EXPECT_EQ (t.fmxVelocityCurves[1][0], 16 * kQ24);      // the formula gives about 37600
    for (int v = 0; v < 128; ++v)
        EXPECT_EQ (t.fmxVelocityCurves[v][100], kQ24) << v;
    // Velocity 0 shares the row of velocity 1, as 0 to a negative power has no finite value.
    for (int s = 0; s <= 200; ++s)
        EXPECT_EQ (t.fmxVelocityCurves[0][s], t.fmxVelocityCurves[1][s]) << s;
    // Positive sensitivity: softer notes quieter, monotonic in velocity.
    for (int v = 2; v < 128; ++v)
        EXPECT_GT (t.fmxVelocityCurves[v][150], t.fmxVelocityCurves[v - 1][150]) << v;

    // The accessor takes sensitivity from -100 to 100 and shifts it by 100, so 0 reads column 100.
    // Both arguments are clamped: 300 and 500 read [127][200], -4 and -128 read [0][0].
    EXPECT_EQ (fmxVelocityGain (t, 0, 0), t.fmxVelocityCurves[0][100]);
    EXPECT_EQ (fmxVelocityGain (t, 300, 500), t.fmxVelocityCurves[127][200]);
    EXPECT_EQ (fmxVelocityGain (t, -4, -128), t.fmxVelocityCurves[0][0]);
}

TEST (FmxTables, ParameterCurveAnchors)
{
    const FmxTables& t = ensureFmxTables();
    // Exact integers, so a change in rounding shows as well as a change of formula. The amount row
    // fits a square law: x = 50 gives 0.5 * 0.5 * 65536 = 16384.
    const struct { int row, x, value; } cases[] = {
        { FmxCurveRow::amount, 0, 0 },                { FmxCurveRow::amount, 50, 16384 },
        { FmxCurveRow::amount, 100, 65536 },          { FmxCurveRow::phaseModulation, 100, 138412 },
        { FmxCurveRow::feedback, 100, 63635 },        { FmxCurveRow::cutoff, 0, 4975 },
        { FmxCurveRow::cutoff, 93, 17290 },           { FmxCurveRow::cutoff, 100, 17290 },
        { FmxCurveRow::resonance, 0, 0 },             { FmxCurveRow::resonance, 100, 990 },
        { FmxCurveRow::saturatorDrive, 0, 2885681 },  { FmxCurveRow::saturatorDrive, 100, 70088657 },
        { FmxCurveRow::saturatorLimit, 0, 536871 },   { FmxCurveRow::saturatorInverse, 0, 524288000 },
        { FmxCurveRow::noiseLevel, 100, 5536481 },    { FmxCurveRow::lfoRate, 0, 3277 },
        { FmxCurveRow::lfoRate, 100, 3401318 },       { FmxCurveRow::lfoDelay, 0, 0 },
        { FmxCurveRow::lfoDelay, 1, 27673 },          { FmxCurveRow::lfoDelay, 100, 2012524 },
        { FmxCurveRow::lfoPitchDepth, 60, 43200 },    { FmxCurveRow::lfoPitchDepth, 100, 83600 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (t.fmxParameterCurves[c.row][c.x], c.value) << "row " << c.row << " x " << c.x;

    // Row 11 joins its two formulas at 60; row 9 meets its breakpoints.
    EXPECT_EQ (t.fmxParameterCurves[FmxCurveRow::lfoPitchDepth][61], std::lround ((1 / 40.0 * 808 + 864) * 50));
    EXPECT_EQ (t.fmxParameterCurves[FmxCurveRow::lfoRate][47], std::lround (4.97 * 65536));
    EXPECT_EQ (t.fmxParameterCurves[FmxCurveRow::lfoRate][10], std::lround (0.15 * 65536));
    // Row 3 saturates at the pitch of 20 kHz from x = 93 on, below it rises.
    EXPECT_LT (t.fmxParameterCurves[FmxCurveRow::cutoff][92], 17290);
    // Equality is allowed because the row is flat from 93 on.
    for (int x = 1; x <= 100; ++x)
        EXPECT_GE (t.fmxParameterCurves[FmxCurveRow::cutoff][x], t.fmxParameterCurves[FmxCurveRow::cutoff][x - 1]);

    // Positions are clamped to 0..100 before the lookup: 255 reads the last entry, -20 the first.
    EXPECT_EQ (fmxParameterCurve (t, FmxCurveRow::amount, 255), 65536);
    EXPECT_EQ (fmxParameterCurve (t, FmxCurveRow::amount, -20), 0);
}

TEST (FmxTables, Tanh)
{
    const FmxTables& t = ensureFmxTables();
    // The 4097 entries span -8 to 8 in steps of 1/256, with 0 at index 2048. The ends stay 4 short
    // of 1 << 24 because tanh (8) is just below 1.
    EXPECT_EQ (t.fmxTanhTable[0], -16777212);
    EXPECT_EQ (t.fmxTanhTable[2048], 0);
    EXPECT_EQ (t.fmxTanhTable[4096], 16777212);
    EXPECT_EQ (fmxTanh (t, 0), 0);
    // (1 << 27) - 1 is the last input below 8.0; anything larger gives the same result.
    EXPECT_EQ (fmxTanh (t, INT32_MAX), fmxTanh (t, (1 << 27) - 1));
    int32_t previous = INT32_MIN;
    // The counter has 64 bits because the last step goes past INT32_MAX, which would overflow an
    // int32_t. The stride gives 422 points over the whole input range.
    for (int64_t y = INT32_MIN; y <= INT32_MAX; y += 9973 * 1021)
    {
        const int32_t v = fmxTanh (t, static_cast<int32_t> (y));
        ASSERT_GE (v, t.fmxTanhTable[0]);
        ASSERT_LE (v, t.fmxTanhTable[4096]);
        // Not strictly rising, since inputs beyond the table's range share one value at each end.
        ASSERT_GE (v, previous);
        previous = v;
    }
    // Against the double-precision function inside the table's range.
    for (double x = -7.9; x < 7.9; x += 0.037)
        EXPECT_NEAR (fmxTanh (t, static_cast<int32_t> (x * kQ24)) / double (kQ24), std::tanh (x), 1e-5) << x;
}

TEST (FmxTables, BuiltOnceForConcurrentCallers)
{
    const FmxTables* seen[8] {};
    std::vector<std::thread> threads;
    // Each thread writes only its own slot, and the slots are read after the joins, so the test
    // itself has no data race.
    for (auto& s : seen)
        threads.emplace_back ([&s] { s = &ensureFmxTables(); });
    for (auto& th : threads)
        th.join();
    for (const auto* s : seen)
        EXPECT_EQ (s, &ensureFmxTables());
}

TEST (FmxWaves, Accessor)
{
    // Waves are numbered from 1 and stored from 0, so wave 7 is fmxWaveTables[6]. Numbers outside
    // 1..32 fall back to wave 1.
    EXPECT_EQ (getFmxWaveTable (0), getFmxWaveTable (1));
    EXPECT_EQ (getFmxWaveTable (33), getFmxWaveTable (1));
    EXPECT_EQ (getFmxWaveTable (-1), getFmxWaveTable (1));
    EXPECT_EQ (getFmxWaveTable (32), fmxWaveTables[31]);
    EXPECT_EQ (getFmxWaveTable (7), fmxWaveTables[6]);
}

TEST (FmxWaves, ZeroMeanFullPeakAndBoundedSteps)
{
    for (int n = 1; n <= kFmxWaveCount; ++n)
    {
        const int16_t* w = getFmxWaveTable (n);
        int64_t sum = 0;
        int peak = 0, step = 0;
        for (int i = 0; i < kFmxWavePoints; ++i)
        {
            sum += w[i];
            // Widened to int, -32768 has the absolute value 32768 and would fail the peak check
            // instead of overflowing.
            peak = std::max (peak, std::abs (int { w[i] }));
            // The index wraps, so the step from the last point back to point 0 counts too; a jump
            // at the seam would click once per cycle.
            step = std::max (step, std::abs (w[(i + 1) % kFmxWavePoints] - w[i]));
        }
        EXPECT_EQ (sum, 0) << "wave " << n;
        EXPECT_EQ (peak, 32767) << "wave " << n;
        EXPECT_LE (step, 1300) << "wave " << n;
        EXPECT_NE (*std::min_element (w, w + kFmxWavePoints), -32768) << "wave " << n;
    }
}

TEST (FmxWaves, HarmonicContent)
{
    struct Harmonic { int n; double percent; };
    // Percentages are relative to the strongest harmonic, which need not be the fundamental: wave
    // 8 peaks at harmonic 2 and has its fundamental at 78.
    struct Case { int wave; int strongest; std::vector<Harmonic> harmonics; bool oddOnly; };
    const Case cases[] = {
        { 1, 1, { { 2, 0 }, { 3, 0 } }, true },
        { 2, 1, { { 3, 4 } }, true },
        { 3, 1, { { 3, 11 }, { 5, 4 }, { 7, 2 } }, true },
        { 4, 1, { { 3, 32 }, { 5, 17 }, { 7, 11 } }, true },
        { 6, 1, { { 3, 18 } }, true },
        { 7, 1, { { 3, 28 } }, true },
        { 26, 1, { { 3, 20 } }, true },
        { 8, 2, { { 1, 78 }, { 3, 60 }, { 4, 0 }, { 8, 0 }, { 12, 0 } }, false },
        { 10, 1, { { 2, 0 }, { 3, 100.0 / 3 }, { 5, 20 }, { 7, 0 } }, false },
        { 11, 1, { { 2, 50 }, { 3, 100.0 / 3 }, { 4, 0 } }, false },
        { 12, 1, { { 2, 71 }, { 3, 0 } }, false },
        { 13, 1, { { 3, 58 }, { 2, 0 } }, false },
        { 14, 1, { { 4, 50 }, { 2, 0 } }, false },
        { 15, 1, { { 5, 45 }, { 2, 0 } }, false },
        { 16, 1, { { 6, 41 }, { 2, 0 } }, false },
        { 17, 1, { { 7, 37 }, { 2, 0 } }, false },
        { 18, 1, { { 8, 35 }, { 2, 0 } }, false },
        { 19, 2, {}, false },
        { 20, 3, {}, false },
        { 21, 4, {}, false },
        { 22, 5, {}, false },
        { 23, 6, {}, false },
        { 24, 8, {}, false },
        { 25, 10, {}, false },
        { 27, 1, { { 2, 42 }, { 3, 0 }, { 5, 0 } }, false },
        { 28, 1, { { 2, 59 }, { 3, 0 }, { 5, 0 } }, false },
        { 31, 1, { { 3, 60 }, { 4, 50 }, { 2, 0 } }, false },
        { 32, 1, { { 3, 71 }, { 4, 73 }, { 2, 0 } }, false },
    };
    for (const auto& c : cases)
    {
        const auto a = harmonicPercent (getFmxWaveTable (c.wave), 33);
        const int strongest = static_cast<int> (std::max_element (a.begin(), a.end()) - a.begin());
        EXPECT_EQ (strongest, c.strongest) << "wave " << c.wave;
        // The tolerance is one percentage point, so a listed 0 means at most 1 percent; oddOnly
        // holds the even harmonics to a tighter 0.1.
        for (const auto& h : c.harmonics)
            EXPECT_NEAR (a[static_cast<size_t> (h.n)], h.percent, 1.0) << "wave " << c.wave << " harmonic " << h.n;
        if (c.oddOnly)
        {
            for (int n = 2; n < 33; n += 2)
                EXPECT_LT (a[static_cast<size_t> (n)], 0.1) << "wave " << c.wave << " harmonic " << n;
        }
    }

    // Wave 3 is the triangle its name says: straight flanks, a quarter cycle from the peak to
    // the zero crossing (a sine with a weak third alone would bulge there).
    const int16_t* triangle = getFmxWaveTable (3);
    EXPECT_EQ (triangle[512], 32767);
    // At d = 128 the points 384 and 640 should both be at 1 - 128 / 512 = 0.75 of the peak.
    for (int d : { 128, 256, 384 })
        for (int at : { 512 - d, 512 + d })
            EXPECT_NEAR (triangle[at] / 32767.0, 1.0 - d / 512.0, 0.03) << at;

    // Sawtooths: every harmonic present, falling about as 1/n.
    for (int wave : { 5, 9 })
    {
        const auto a = harmonicPercent (getFmxWaveTable (wave), 33);
        // After scaling, 100 at harmonic 1 means that the fundamental is the strongest.
        EXPECT_NEAR (a[1], 100.0, 1e-9) << wave;
        for (int n = 2; n <= 6; ++n)
            EXPECT_NEAR (a[static_cast<size_t> (n)], 100.0 / n, 0.15 * 100.0 / n) << "wave " << wave << " harmonic " << n;
    }

    // Second harmonic strongest, then the fundamental, then the third.
    for (int wave : { 29, 30 })
    {
        const auto a = harmonicPercent (getFmxWaveTable (wave), 33);
        EXPECT_NEAR (a[2], 100.0, 1e-9) << wave;
        EXPECT_GT (a[1], a[3]) << wave;
        EXPECT_GT (a[3], 10.0) << wave;
    }
    // Formants: the neighbours of the peak are there, falling away from it.
    const int centres[] = { 2, 3, 4, 5, 6, 8, 10 };
    for (int i = 0; i < 7; ++i)
    {
        const int c = centres[i];
        const auto a = harmonicPercent (getFmxWaveTable (19 + i), 33);
        EXPECT_GT (a[static_cast<size_t> (c - 1)], 10.0) << "wave " << 19 + i;
        EXPECT_GT (a[static_cast<size_t> (c + 1)], 10.0) << "wave " << 19 + i;
        // An upper neighbour as strong as the centre would pass the strongest check above, since
        // max_element returns the first of equals; a lower one would fail there.
        EXPECT_LT (a[static_cast<size_t> (c + 1)], 100.0) << "wave " << 19 + i;
    }
}

TEST (FmxWaves, SampleLookup)
{
    const int16_t* sine = getFmxWaveTable (1);
    const int top = static_cast<int> (std::max_element (sine, sine + kFmxWavePoints) - sine);
    ASSERT_EQ (sine[top], 32767);
    // The top 11 bits of the phase select one of 2048 points and the low 21 bits are the fraction
    // between points.
    const uint32_t atTop = static_cast<uint32_t> (top) << 21;
    EXPECT_EQ (fmxWaveSample (sine, atTop), 16776704);
    // fmxWavePoint ignores the fraction: half a step further on it still returns the peak, 32767 *
    // 512 = 16776704.
    EXPECT_EQ (fmxWavePoint (sine, atTop + (1u << 20)), 16776704);
    // Half-way between two points: the mean of both (truncated toward minus infinity).
    const uint32_t half = (5u << 21) + (1u << 20);
    // The fraction is used with 16 bits, so half a step, 1 << 20, becomes 32768.
    EXPECT_EQ (fmxWaveSample (sine, half), (sine[5] + ((sine[6] - sine[5]) * 32768 >> 16)) * 512);
    // The last point interpolates towards point 0.
    const uint32_t last = 0xFFFFFFFFu;
    // The largest phase is point 2047 with fraction 0xFFFF, so the neighbour index has to wrap to
    // 0 rather than read past the table.
    const int32_t a = sine[2047], b = sine[0];
    EXPECT_EQ (fmxWaveSample (sine, last), (a + (((b - a) * 0xFFFF) >> 16)) * 512);
}
