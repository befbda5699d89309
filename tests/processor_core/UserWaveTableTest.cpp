/*
 * Checks the table built from a 128-point user wave against a plain recomputation and known
 * values. Each point spans 16 table samples, filled in by four-point cubic weights in Q15; then
 * the mean of the cycle is taken off. Flat waves, a single peak and two sine cycles show the
 * scale, the wrap at the ends and the rounding.
 */
#include "processor/core/UserWaveTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST (UserWaveTable, CubicWeightsAreTheExactQ15CatmullRomWeights)
{
    // At fraction 0 the whole weight is on the point itself, so table samples that fall on a point
    // need no blending.
    EXPECT_EQ (userwave::cubicWeights.w[0][0], 0);
    EXPECT_EQ (userwave::cubicWeights.w[0][1], 32768);
    EXPECT_EQ (userwave::cubicWeights.w[0][2], 0);
    EXPECT_EQ (userwave::cubicWeights.w[0][3], 0);
    // Halfway between two points the weights are -1/16, 9/16, 9/16 and -1/16; 9/16 of 32768 is
    // 18432.
    EXPECT_EQ (userwave::cubicWeights.w[8][0], -2048);
    EXPECT_EQ (userwave::cubicWeights.w[8][1], 18432);
    EXPECT_EQ (userwave::cubicWeights.w[8][2], 18432);
    EXPECT_EQ (userwave::cubicWeights.w[8][3], -2048);
    for (int k = 0; k < 16; ++k)
    {
        const double t = k / 16.0;
        const double ref[4] = { (-t * t * t + 2 * t * t - t) / 2, (3 * t * t * t - 5 * t * t + 2) / 2,
                                (-3 * t * t * t + 4 * t * t + t) / 2, (t * t * t - t * t) / 2 };
        int32_t sum = 0;
        for (int j = 0; j < 4; ++j)
        {
            // No tolerance is needed: the fractions are multiples of 1/8192, so scaling by 32768
            // gives whole numbers.
            EXPECT_EQ (static_cast<double> (userwave::cubicWeights.w[k][j]), ref[j] * 32768.0) << k << " " << j;
            sum += userwave::cubicWeights.w[k][j];
        }
        // The weights add up to exactly one, which is why a flat wave stays flat and disappears
        // with its mean.
        EXPECT_EQ (sum, 32768);
    }
}

TEST (UserWaveTable, FlatWavesGiveSilence)
{
    // The filler 99 would show any table entry that is not written.
    std::vector<int32_t> table (userwave::kTablePoints, 99);
    for (int16_t level : { int16_t (0), int16_t (32767), int16_t (-32767) })
    {
        std::vector<int16_t> points (userwave::kPoints, level);
        userwave::buildUserWaveTable (points.data(), table.data());
        for (int32_t v : table)
            ASSERT_EQ (v, 0) << level;
    }
}

TEST (UserWaveTable, PointsLandOnEverySixteenthSampleLessTheMean)
{
    // A single raised point: its neighbours' cubic overshoots, the mean comes off every sample.
    std::vector<int16_t> points (userwave::kPoints, 0);
    points[10] = 32767;
    points[11] = -1000;
    std::vector<int32_t> table (userwave::kTablePoints);
    userwave::buildUserWaveTable (points.data(), table.data());

    std::vector<int32_t> raw (userwave::kTableSize);
    int64_t sum = 0;
    for (int i = 0; i < userwave::kTableSize; ++i)
    {
        // p is the point at or before the sample and k the weight row. The sum runs over points p
        // - 1 to p + 2; adding 128 keeps the index positive, so p = 0 starts at point 127.
        const int p = i / 16, k = i % 16;
        int64_t v = 0;
        for (int j = 0; j < 4; ++j)
            v += static_cast<int64_t> (userwave::cubicWeights.w[k][j]) * points[static_cast<size_t> ((p - 1 + j + 128) % 128)];
        raw[static_cast<size_t> (i)] = static_cast<int32_t> (v >> 6);
        sum += raw[static_cast<size_t> (i)];
    }
    // The division drops the fraction towards 0, and the table must match to the last unit.
    const auto mean = static_cast<int32_t> (sum / 2048);
    for (int i = 0; i < userwave::kTableSize; ++i)
        ASSERT_EQ (table[static_cast<size_t> (i)], raw[static_cast<size_t> (i)] - mean) << i;
    // Sample 160 is point 10 at fraction 0, so it is the point times 512 before the mean comes
    // off.
    EXPECT_EQ (raw[160], (32768 * 32767) >> 6);
    // The entry after the cycle repeats the first one.
    EXPECT_EQ (table[2048], table[0]);
}

TEST (UserWaveTable, SineCycleStaysWithinFullScale)
{
    std::vector<int16_t> points (userwave::kPoints);
    for (int i = 0; i < userwave::kPoints; ++i)
        points[static_cast<size_t> (i)] = static_cast<int16_t> (std::lround (32767.0 * std::sin (2 * M_PI * i / 128.0)));
    std::vector<int32_t> table (userwave::kTablePoints);
    userwave::buildUserWaveTable (points.data(), table.data());
    // Sample 512 is point 32, the crest: 32767 * 512 = 16776704, which is 512 below 1 << 24 and
    // inside the tolerance.
    EXPECT_NEAR (table[512], 1 << 24, 1 << 10);
    EXPECT_NEAR (table[1536], -(1 << 24), 1 << 10);
    EXPECT_NEAR (table[0], 0, 4);
    EXPECT_EQ (table[2048], table[0]);
}

TEST (UserWaveTable, DefaultSineCycle)
{
    int16_t points[userwave::kPoints] {};
    userwave::fillSineUserWave (points);
    EXPECT_EQ (points[0], 0);
    EXPECT_EQ (points[32], 32767);
    EXPECT_EQ (points[96], -32768);  // the arithmetic shift floors -16777215 / 512
    std::vector<int32_t> table (userwave::kTablePoints);
    userwave::buildUserWaveTable (points, table.data());
    // The points floor towards minus infinity, so their mean is a little below 0 and sample 0
    // (a zero crossing) shows it.
    EXPECT_GT (table[0], 0);
    EXPECT_LT (table[0], 512);
    EXPECT_NEAR (table[512], 1 << 24, 1 << 9);
    EXPECT_EQ (table[2048], table[0]);
}
