/*
 * Pins the fixed-point lookup tables to known integers and to the floating-point formulas behind
 * them. The first tests cover the shared power-of-two and sine tables and their lookups, including
 * arguments far out of range. The rest build pitch tables for several sample rates and check the
 * phase increments they return.
 */
#include "engine/base/CoreTables.h"
#include "engine/dx7/PitchIncrementTable.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (CoreTables, Pow2TableAnchors)
{
    // Entries are Q30 over one octave, so the first is 2^30 and the last lies just below 2^31.
    EXPECT_EQ (pow2Table.entries[0].value, 1073741824);
    EXPECT_EQ (pow2Table.entries[1023].value, 2146030505);
    EXPECT_EQ (pow2Table.entries[1023].delta, 1453143);
    for (int i = 0; i < 1024; ++i)
    {
        ASSERT_EQ (pow2Table.entries[i].value, static_cast<int32_t> (std::llround (1073741824.0 * std::exp2 (i / 1024.0)))) << i;
        // The entry after the last would be 2^31, which does not fit an int32_t, hence the 64-bit
        // arithmetic. The last delta is 2147483648 - 2146030505 = 1453143.
        const int64_t next = i < 1023 ? pow2Table.entries[i + 1].value : 2147483648LL;
        ASSERT_EQ (pow2Table.entries[i].delta, next - pow2Table.entries[i].value) << i;
    }
}

TEST (CoreTables, SineTableAnchorsAndClosure)
{
    const int32_t anchors[][2] = { { 0, 0 }, { 256, 16777216 }, { 512, 0 }, { 768, -16777216 } };
    for (const auto& a : anchors)
        EXPECT_EQ (sineTable.entries[a[0]].value, a[1]) << a[0];
    // The last delta leads back to the 0 of entry 0, so interpolation closes the cycle.
    EXPECT_EQ (sineTable.entries[1023].delta, -sineTable.entries[1023].value);
    for (int i = 0; i < 1024; ++i)
        ASSERT_NEAR (sineTable.entries[i].value, 16777216.0 * std::sin (2.0 * M_PI * i / 1024.0), 2.0) << i;
}

TEST (CoreTables, Pow2Lookup)
{
    // Argument and result are both Q24: -14 octaves gives 2^24 / 2^14 = 1024. An argument of -1 is
    // just under 1.0 and must round down to 16777215.
    const int32_t cases[][2] = {
        { 0, 1 << 24 },
        { -(1 << 24), 1 << 23 },
        { -1, 16777215 },
        { 1 << 24, 1 << 25 },
        { -14 * (1 << 24), 1024 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (pow2Lookup (c[0]), c[1]) << c[0];
}

TEST (CoreTables, Pow2LookupClampsBeyondItsRange)
{
    // Shift counts stay within 0..31 however far the argument goes.
    EXPECT_EQ (pow2Lookup (INT32_MIN), pow2Lookup (-25 * (1 << 24)));
    EXPECT_EQ (pow2Lookup (INT32_MAX), pow2Lookup (7 * (1 << 24) - 1));
    EXPECT_GT (pow2Lookup (INT32_MAX), 0);
}

TEST (CoreTables, SineLookup)
{
    // A cycle is 2^24 phase steps, so 1 << 22 is the quarter with the positive peak, and higher
    // bits must be ignored.
    EXPECT_EQ (sineLookup (1u << 22), 16777216);
    EXPECT_EQ (sineLookup (3u << 22), -16777216);
    for (uint32_t p : { 0u, 12345u, 1u << 21, 9999999u })
        EXPECT_EQ (sineLookup ((1u << 24) + p), sineLookup (p));
}

TEST (PitchIncrementTable, EntriesAndConversionAt44100)
{
    PitchIncrementTable t;
    t.buildPitchIncrementTable (44100.0);
    // Entry 0 is 2^44 / 44100, and entry 1024 lies an octave up at twice that.
    EXPECT_EQ (t.entry (0), 398915783);
    EXPECT_EQ (t.entry (1024), 797831567);
    EXPECT_EQ (t.logFrequencyToIncrement (147326768), 167391);  // 440 Hz
    EXPECT_EQ (t.logFrequencyToIncrement (0), 380);              // 1 Hz
}

TEST (PitchIncrementTable, RateScalesIncrement)
{
    const struct { double rate; int32_t at440; } cases[] = { { 44100.0, 167391 }, { 48000.0, 153791 }, { 96000.0, 76895 } };
    for (const auto& c : cases)
    {
        PitchIncrementTable t;
        t.buildPitchIncrementTable (c.rate);
        // An increment is the frequency over the rate in Q24: 440 / 48000 * 2^24 is about 153791.
        EXPECT_NEAR (t.logFrequencyToIncrement (147326768), 440.0 / c.rate * 16777216.0, 1.0) << c.rate;
        EXPECT_EQ (t.logFrequencyToIncrement (147326768), c.at440) << c.rate;
    }
}

TEST (PitchIncrementTable, ClampsFrequenciesBeyondItsRange)
{
    // No rate is set here, so a newly constructed table must already give positive increments.
    PitchIncrementTable t;
    // key 127 with coarse 31 and a full pitch envelope go past 2^21 Hz: no negative shift.
    EXPECT_EQ (t.logFrequencyToIncrement (23 * (1 << 24)), t.logFrequencyToIncrement (21 * (1 << 24) - 1));
    EXPECT_GT (t.logFrequencyToIncrement (INT32_MAX), 0);
    EXPECT_EQ (t.logFrequencyToIncrement (INT32_MIN), t.logFrequencyToIncrement (-11 * (1 << 24)));
}

TEST (PitchIncrementTable, InstancesKeepTheirOwnRate)
{
    PitchIncrementTable a, b;
    a.buildPitchIncrementTable (44100.0);
    // Building b must leave a at 44100 Hz, which shared storage would break.
    b.buildPitchIncrementTable (96000.0);
    EXPECT_EQ (a.logFrequencyToIncrement (147326768), 167391);
}
