/*
 * Rebuilds the built-in operator wave tables from their formulas in double precision and checks
 * that getOperatorWaveTable returns exactly the same integers. waveFormulas gives the shapes in
 * wave order; OperatorWaveTables samples each over one cycle, takes out the mean where asked,
 * scales by the peak and rounds. The other tests leave the formulas aside and check the engine's
 * names, table pointers, closing points, peaks and offsets directly. No test changes shared state,
 * so they can run in any order.
 */
#include "engine/dx7/OperatorWaves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

// The formulas the generated tables come from (tools/generate-operator-waves.py mirrors them
// step by step).
namespace
{
constexpr double kPi = 3.14159265358979323846;

// Lanczos factors sigma_N(k) = sin(pi k / N) / (pi k / N), as fixed constants.
constexpr double kSigma9[9] = { 1.0, 1.0, 0.9207254289585293, 0.8269933431326881, 0.7053165984920188,
                                0.5642532787936151, 0.4134966715663441, 0.2630644082738656,
                                0.12247694200637713 };
// Only the odd entries from 3 up are real factors. Wave 13 reads no others, so the even ones are
// left at zero.
constexpr double kSigma8[8] = { 1.0, 1.0, 0.0, 0.7842133035765372, 0.0, 0.4705279821459223, 0.0,
                                0.13921362262920473 };

// k must not be 0, which would give 0/0; the callers start at 2 or 3. The factor falls to about
// 0.02 at k = 48, so the series fades out instead of stopping abruptly.
double sigma49 (int k) { return std::sin (kPi * k / 49.0) / (kPi * k / 49.0); }

double sk (int k, double x) { return std::sin (2.0 * kPi * k * x); }

// Sums 48 harmonics at 1/k, with the fundamental left unsmoothed. It has period 1 and accepts
// negative y, so the pulse waves can subtract a copy shifted by their width without wrapping the
// phase.
double bandLimitedSaw (double y)
{
    double v = std::sin (2.0 * kPi * y);
    for (int k = 2; k <= 48; ++k)
        v += sigma49 (k) * std::sin (2.0 * kPi * k * y) / k;
    return v;
}

double hann (double x) { return 0.5 - 0.5 * std::cos (2.0 * kPi * x); }

// One wave's shape over a cycle, with x running from 0 up to but not including 1. The amplitude is
// free, since the table builder scales by the peak; removeMean is false where the shape must keep
// its offset.
struct WaveFormula
{
    std::function<double (double)> value;
    bool removeMean;
};

// Position decides the wave number: entry 0 is wave 1. Inserting or reordering entries would
// compare formulas with the wrong tables.
std::vector<WaveFormula> waveFormulas()
{
    return {
        { [] (double x) { return std::max (sk (1, x), 0.0); }, false },                             // 1
        { [] (double x) { return std::abs (sk (1, x)); }, false },                                  // 2
        { [] (double x) { return (x < 0.25 || (x >= 0.5 && x < 0.75)) ? std::abs (sk (1, x)) : 0.0; }, false }, // 3
        { [] (double x) { return x < 0.5 ? sk (2, x) : 0.0; }, true },                              // 4
        { [] (double x) { return x < 0.5 ? std::abs (sk (2, x)) : 0.0; }, false },                  // 5
        { [] (double x) {                                                                           // 6
              // The alternating sign makes the odd harmonics add up at x = 0.25: 1 + 1/9 + 1/25
              // and so on, which forms the triangle's peak.
              double v = 0.0, sign = 1.0;
              for (int k = 1; k <= 15; k += 2, sign = -sign)
                  v += sign * sk (k, x) / (k * k);
              return v; }, true },
        { [] (double x) { return bandLimitedSaw (x); }, true },                                     // 7
        { [] (double x) {                                                                           // 8
              double v = sk (1, x);
              for (int k = 3; k <= 47; k += 2)
                  v += sigma49 (k) * sk (k, x) / k;
              return v; }, true },
        { [] (double x) { return bandLimitedSaw (x) - bandLimitedSaw (x - 0.25); }, true },         // 9
        { [] (double x) { return sk (1, x) + 0.5 * sk (2, x); }, true },                            // 10
        { [] (double x) { return sk (1, x) + 0.33 * sk (3, x) + 0.12 * sk (5, x); }, true },        // 11
        { [] (double x) {                                                                           // 12
              double v = sk (1, x);
              for (int k = 2; k <= 8; ++k)
                  v += kSigma9[k] * sk (k, x) / k;
              return v; }, true },
        { [] (double x) {                                                                           // 13
              return sk (1, x) + kSigma8[3] * sk (3, x) / 3 + kSigma8[5] * sk (5, x) / 5
                     + kSigma8[7] * sk (7, x) / 7; }, true },
        { [] (double x) { const double s = sk (1, x); return s * s * s; }, true },                  // 14
        { [] (double x) { return sk (3, x) * hann (x); }, true },                                   // 15
        { [] (double x) { return bandLimitedSaw (x) - bandLimitedSaw (x - 0.125); }, true },        // 16
        { [] (double x) { return sk (1, x) + 0.5 * sk (2, x) + 0.33 * sk (3, x); }, true },         // 17
        { [] (double x) { return sk (1, x) + 0.6 * sk (3, x) + 0.4 * sk (5, x) + 0.25 * sk (7, x); }, true }, // 18
        { [] (double x) { return sk (1, x) + 0.6 * sk (2, x) + 0.4 * sk (4, x) + 0.25 * sk (6, x); }, true }, // 19
        { [] (double x) { const double s = sk (1, x); return s * std::abs (s); }, true },           // 20
        { [] (double x) {                                                                           // 21
              // The same triangle series as wave 6, carried to harmonic 21 and overdriven. At x =
              // 0.25 the sum is about 1.21, so 2.2 * v is about 2.66 and the clamp flattens the
              // top at 1.
              double v = 0.0, sign = 1.0;
              for (int k = 1; k <= 21; k += 2, sign = -sign)
                  v += sign * sk (k, x) / (k * k);
              return std::clamp (2.2 * v, -1.0, 1.0); }, true },
        { [] (double x) {                                                                           // 22
              // The shift centres the bump on x = 0: there t = 0.125 and the value is 1. It spans
              // x from 0.875 through the wrap to 0.125.
              const double t = std::fmod (x + 0.125, 1.0);
              return t < 0.25 ? 0.5 - 0.5 * std::cos (8.0 * kPi * t) : 0.0; }, true },
        { [] (double x) { return sk (5, x) * hann (x); }, true },                                   // 23
        { [] (double x) { return sk (8, x) * hann (x); }, true },                                   // 24
        { [] (double x) {                                                                           // 25
              double v = 0.0;
              for (int k = 1; k <= 8; ++k)
                  v += sk (k, x) / std::sqrt (static_cast<double> (k));
              return v; }, true },
    };
}

using WaveTable = std::array<int32_t, opwave::kTablePoints>;

// The tables as the formulas give them in double precision, as the engine once computed
// them at start-up.
struct OperatorWaveTables
{
    std::array<WaveTable, 25> tables {};

    OperatorWaveTables()
    {
        const auto formulas = waveFormulas();
        std::array<double, opwave::kTableSize> values {};
        for (size_t w = 0; w < formulas.size(); ++w)
        {
            for (int j = 0; j < opwave::kTableSize; ++j)
                values[static_cast<size_t> (j)] = formulas[w].value (j / static_cast<double> (opwave::kTableSize));

            if (formulas[w].removeMean)
            {
                // The mean goes before the peak is measured, so the shifted wave still reaches
                // full scale. Wave 22 has mean 0.125: its top becomes 0.875 and is scaled to
                // kPeak, while its flat part becomes -0.125, or -kPeak / 7.
                double sum = 0.0;
                for (double v : values)
                    sum += v;
                const double mean = sum * (1.0 / opwave::kTableSize);
                for (double& v : values)
                    v -= mean;
            }

            double peak = 0.0;
            for (double v : values)
                peak = std::max (peak, std::abs (v));
            // Keeps an all-zero wave at zero instead of dividing by zero.
            if (peak <= 0.0)
                peak = 1.0;

            auto& table = tables[w];
            for (int j = 0; j < opwave::kTableSize; ++j)
                table[static_cast<size_t> (j)] = static_cast<int32_t> (std::round (values[static_cast<size_t> (j)] / peak * opwave::kPeak));
            // The loop fills one cycle only; the extra point repeats the first so that the table
            // closes.
            table[opwave::kTableSize] = table[0];
        }
    }
};
} // namespace

// The generated tables are the formulas' tables, bit for bit.
TEST (OperatorWaves, GeneratedTablesAreTheFormulas)
{
    const OperatorWaveTables expected;
    for (int w = 1; w <= opwave::kTableWaves; ++w)
    {
        // The comparison has no tolerance, so even the order of additions in a formula can matter.
        const int32_t* t = getOperatorWaveTable (w);
        for (int j = 0; j < opwave::kTablePoints; ++j)
            ASSERT_EQ (t[j], expected.tables[static_cast<size_t> (w - 1)][static_cast<size_t> (j)]) << "wave " << w << " point " << j;
    }
}

TEST (OperatorWaves, Names)
{
    // Covers both ends of the named range, 0 and 26, and the numbers just outside it, which give
    // "?".
    const struct { int wave; const char* longName; const char* shortName; } cases[] = {
        { 0, "Sine", "SIN" }, { 9, "Pulse 25%", "P25" }, { 25, "Harmonic Stack", "STCK" },
        { 26, "User", "USER" }, { 27, "?", "?" }, { -1, "?", "?" },
    };
    for (const auto& c : cases)
    {
        EXPECT_STREQ (operatorWaveName (c.wave), c.longName) << c.wave;
        EXPECT_STREQ (operatorWaveShortName (c.wave), c.shortName) << c.wave;
    }
}

TEST (OperatorWaves, OnlyWaves1To25HaveTables)
{
    // Waves 0 and 26 have names but no built-in table, so callers must handle null for them.
    for (int w : { -1, 0, 26, 27 })
        EXPECT_EQ (getOperatorWaveTable (w), nullptr) << w;
    for (int w = 1; w <= 25; ++w)
        EXPECT_NE (getOperatorWaveTable (w), nullptr) << w;
    EXPECT_NE (getOperatorWaveTable (25), getOperatorWaveTable (24));
}

TEST (OperatorWaves, EveryTableClosesAndPeaksAtFullScale)
{
    for (int w = 1; w <= 25; ++w)
    {
        const int32_t* t = getOperatorWaveTable (w);
        EXPECT_EQ (t[2048], t[0]) << w;
        int32_t peak = 0;
        for (int j = 0; j < 2048; ++j)
            peak = std::max (peak, std::abs (t[j]));
        // The largest sample divided by itself is exactly 1, so full scale is reached exactly, on
        // either the positive or the negative side.
        EXPECT_EQ (peak, 16777215) << operatorWaveName (w);
    }
}

TEST (OperatorWaves, HalfSineKeepsItsOffset)
{
    const int32_t* t = getOperatorWaveTable (1);
    EXPECT_EQ (*std::max_element (t, t + 1024), 16777215);
    // With the mean removed, this half would sit below zero instead.
    for (int j = 1024; j < 2048; ++j)
        ASSERT_EQ (t[j], 0) << j;
}

TEST (OperatorWaves, SignOfWavesWithAndWithoutMeanRemoval)
{
    const auto minOf = [] (int w) { const int32_t* t = getOperatorWaveTable (w); return *std::min_element (t, t + 2048); };
    EXPECT_GE (minOf (3), 0);  // Quarter Sine
    EXPECT_GE (minOf (5), 0);  // Camel Sine
    EXPECT_LT (minOf (8), 0);  // Square
    EXPECT_LT (minOf (9), 0);  // Pulse 25%
}

TEST (OperatorWaves, MeanRemovedWavesHaveNoOffset)
{
    // Rounding moves a point by at most half a unit, so the remaining mean stays well under 2.
    // Left in, wave 22's offset would be about two million.
    for (int w : { 4, 6, 7, 8, 9, 14, 16, 20, 21, 22, 25 })
    {
        const int32_t* t = getOperatorWaveTable (w);
        double sum = 0.0;
        for (int j = 0; j < 2048; ++j)
            sum += t[j];
        EXPECT_LT (std::abs (sum / 2048.0), 2.0) << operatorWaveName (w);
    }
}
