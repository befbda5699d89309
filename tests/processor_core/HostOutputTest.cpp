/*
 * Checks the last step to the host: 24-bit fixed-point samples become clamped floats, while a
 * 16-bit scope ring gets the sum of both channels. Both writers take the ring's write index and
 * return the next one, and share a count of the zeros written since the last sound. The caller
 * must carry index and count from call to call, since silence relies on the count to know when the
 * ring needs no more writing. The tempo test covers the conversion of the host's BPM to tenths.
 */
#include "processor/core/HostOutput.h"
#include "processor/core/HostTempo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr int32_t kOne = 1 << 24;
}

TEST (HostOutput, StereoIsClampedToFourTimesFullScale)
{
    const int32_t left[] = { 5 * kOne, -5 * kOne, kOne / 2, 0 };
    const int32_t right[] = { kOne, 3 * kOne, -kOne / 4, INT32_MIN };
    float l[4] {}, r[4] {};
    int16_t scope[hostoutput::kScopeSize] {};
    int32_t zeros = 0;
    const int32_t w = hostoutput::writeHostOutput (left, right, 4, l, r, scope, 1022, zeros);
    EXPECT_EQ (l[0], 4.0f);
    EXPECT_EQ (l[1], -4.0f);
    EXPECT_EQ (l[2], 0.5f);
    EXPECT_EQ (r[0], 1.0f);
    EXPECT_EQ (r[1], 3.0f);
    EXPECT_EQ (r[2], -0.25f);
    EXPECT_EQ (r[3], -4.0f);
    EXPECT_EQ (w, 2);  // the ring wraps
    EXPECT_EQ (scope[1022], 32767);
    // Negative sums shift arithmetically: -(1 << 24) >> 10 is -16384.
    EXPECT_EQ (scope[1023], -1 * (1 << 14));   // (-4 + 3) full scale >> 10
    EXPECT_EQ (scope[0], (kOne / 4) >> 10);
    // The sum is -4 full scale, -65536 after the shift; the clamp is symmetric, so it stops at
    // -32767, not -32768.
    EXPECT_EQ (scope[1], -32767);
}

TEST (HostOutput, ScopeOfFullScaleIsClamped)
{
    const int32_t left[] = { kOne };
    const int32_t right[] = { kOne };
    float l[1] {}, r[1] {};
    int16_t scope[hostoutput::kScopeSize] {};
    int32_t zeros = 0;
    EXPECT_EQ (hostoutput::writeHostOutput (left, right, 1, l, r, scope, 5, zeros), 6);
    EXPECT_EQ (scope[5], 32767);  // 32768 clamped
}

TEST (HostOutput, MonoAveragesTheChannels)
{
    const int32_t left[] = { kOne, 5 * kOne, -kOne, 3 };
    const int32_t right[] = { 0, kOne, -kOne, 3 };
    float m[4] {};
    int16_t scope[hostoutput::kScopeSize] {};
    int32_t zeros = 0;
    // A null right pointer selects mono. The scope still takes the sum, not the average: (1 + 0)
    // full scale >> 10 = 16384.
    hostoutput::writeHostOutput (left, right, 4, m, nullptr, scope, 0, zeros);
    EXPECT_EQ (m[0], 0.5f);
    EXPECT_EQ (m[1], 2.5f);   // 4.0 after the clamp, averaged with 1.0
    EXPECT_EQ (m[2], -1.0f);
    // 3 >> 1 is 1 for each channel, 2 together; halving the sum of 6 would give 3.
    EXPECT_EQ (m[3], 2.0f / 16777216.0f);  // arithmetic halves of each channel
    EXPECT_EQ (scope[0], 16384);
}

// Silence clears the host's floats. The scope ring takes zeros over what sound left in it,
// counting them, and once it holds nothing else only its index moves; sound starts the
// count again.
TEST (HostOutput, SilenceWritesZerosAndOnlyWhereTheScopeNeedsThem)
{
    int16_t scope[hostoutput::kScopeSize] {};
    float l[700], r[700];
    std::vector<int32_t> loud (700, kOne / 2);
    // A full count matches the cleared ring; the loud block must bring it back to 0.
    int32_t zeros = hostoutput::kScopeSize;
    int32_t w = hostoutput::writeHostOutput (loud.data(), loud.data(), 700, l, r, scope, 1000, zeros);
    EXPECT_EQ (w, (1000 + 700) % hostoutput::kScopeSize);
    EXPECT_EQ (zeros, 0);
    EXPECT_EQ (scope[1000], (kOne >> 10));

    std::fill (l, l + 700, 1.0f);
    std::fill (r, r + 700, 1.0f);
    w = hostoutput::writeHostSilence (700, l, r, scope, w, zeros);
    EXPECT_EQ (w, (1000 + 1400) % hostoutput::kScopeSize);
    EXPECT_EQ (zeros, 700);
    EXPECT_TRUE (std::all_of (l, l + 700, [] (float x) { return x == 0.0f; }));
    EXPECT_TRUE (std::all_of (r, r + 700, [] (float x) { return x == 0.0f; }));
    // Silence ran from index 676 round to 351, so the 324 loud entries from 352 to 675 are still
    // there.
    EXPECT_EQ (std::count (scope, scope + hostoutput::kScopeSize, int16_t { 0 }), 700);

    w = hostoutput::writeHostSilence (400, l, nullptr, scope, w, zeros);
    // 700 + 400 would be 1100; the count stops at the ring's size.
    EXPECT_EQ (zeros, hostoutput::kScopeSize);
    EXPECT_EQ (std::count (scope, scope + hostoutput::kScopeSize, int16_t { 0 }), hostoutput::kScopeSize);

    // A ring of zeros is left alone: a mark in it (no sound wrote it) stays.
    scope[5] = 77;
    const int32_t before = w;
    // From index 752, 512 steps wrap round to 240 and so pass over entry 5.
    w = hostoutput::writeHostSilence (512, l, r, scope, w, zeros);
    EXPECT_EQ (w, (before + 512) % hostoutput::kScopeSize);
    EXPECT_EQ (scope[5], 77);
}

TEST (HostTempo, HostTempoIsSanitised)
{
    struct Case
    {
        double bpm;
        int32_t expected;
    };
    // Tenths are truncated, so 128.56 gives 1285, and a huge but finite tempo stops at 1000 BPM.
    // Values that are not finite return the fallback, here 777 because no other row yields it.
    const Case cases[] = {
        { 120.0, 1200 },
        { 128.56, 1285 },
        { 0.0, 0 },
        { -40.0, 0 },
        { 1.0e300, 10000 },
        { std::numeric_limits<double>::quiet_NaN(), 777 },
        { std::numeric_limits<double>::infinity(), 777 },
        { -std::numeric_limits<double>::infinity(), 777 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tempoToBpm10 (c.bpm, 777), c.expected) << c.bpm;
}
