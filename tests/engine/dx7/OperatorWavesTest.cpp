/*
 * Checks the operator wave lookups: names by wave number, and the sample tables behind waves 1 to
 * 25. The table tests share one layout, 2048 points followed by a copy of the first, so scans for
 * peak, minimum and mean stop before index 2048. Waves 0 and 26 have names but no table, so a
 * caller must expect a null pointer for them.
 */
#include "engine/dx7/OperatorWaves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

TEST (OperatorWaves, Names)
{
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
    for (int w : { -1, 0, 26, 27 })
        EXPECT_EQ (getOperatorWaveTable (w), nullptr) << w;
    for (int w = 1; w <= 25; ++w)
        EXPECT_NE (getOperatorWaveTable (w), nullptr) << w;
    // The null checks alone would not notice wave 25 being handed its neighbour's table.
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
        EXPECT_EQ (peak, 16777215) << operatorWaveName (w);
    }
}

TEST (OperatorWaves, HalfSineKeepsItsOffset)
{
    const int32_t* t = getOperatorWaveTable (1);
    EXPECT_EQ (*std::max_element (t, t + 1024), 16777215);
    // If a positive mean were subtracted from this wave, its flat second half would drop below 0.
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
    for (int w : { 4, 6, 7, 8, 9, 14, 16, 20, 21, 22, 25 })
    {
        const int32_t* t = getOperatorWaveTable (w);
        // Summed as double: 2048 entries of up to 16777215 can reach about 3.4e10, beyond int32_t.
        double sum = 0.0;
        for (int j = 0; j < 2048; ++j)
            sum += t[j];
        EXPECT_LT (std::abs (sum / 2048.0), 2.0) << operatorWaveName (w);
    }
}
