/*
 * Checks the conversions between a host's 0..1 parameter values and the integers used inside. Two
 * rounding rules apply: DX steps send halves to the even neighbour, and extended values send them
 * away from zero. Inputs out of range, infinite or NaN must still give a value within the
 * parameter's range.
 */
#include "processor/core/HostValues.h"

#include <gtest/gtest.h>

#include <limits>

using namespace hostvalue;

TEST (HostValues, DxStepsRoundHalvesToEven)
{
    struct Case
    {
        float x;
        int steps;
        int expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        { 0.5f, 31, 16 },   // 15.5 -> 16 (ALGORITHM reads 17)
        { 1.0f, 31, 31 },
        { 0.5f, 1, 0 },     // 0.5 -> 0 (OSC KEY SYNC reads OFF)
        { 0.51f, 1, 1 },
        { 0.0f, 14, 0 },    // OSC DETUNE reads -7, 0 and 7
        { 0.5f, 14, 7 },
        { 1.0f, 14, 14 },
        { 0.5f, 48, 24 },   // TRANSPOSE reads 0
        { 2.5f, 99, 99 },   // outside 0..1: clamped, never above steps
        { -1.0f, 99, 0 },
        { nan, 99, 0 },
        { std::numeric_limits<float>::infinity(), 7, 7 },
    };
    // The value is scaled by the steps before rounding: 0.5 of 31 is 15.5 and becomes 16, but 0.5
    // of 1 is 0.5 and becomes 0.
    for (const auto& c : cases)
        EXPECT_EQ (dxValueFor (c.x, c.steps), c.expected) << c.x << " x " << c.steps;
    EXPECT_EQ (roundHalfEven (2.5f), 2);
    EXPECT_EQ (roundHalfEven (3.5f), 4);
    EXPECT_EQ (roundHalfEven (3.49f), 3);
}

TEST (HostValues, ExtendedValuesRoundHalvesAwayFromZero)
{
    EXPECT_EQ (roundHalfAway (12.5), 13);
    EXPECT_EQ (roundHalfAway (-12.5), -13);
    EXPECT_EQ (roundHalfAway (std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ (roundHalfAway (1.0e300), 1000000000);
    EXPECT_EQ (extendedValueFor (0.5f, -100, 100), 0);
    // The offset is rounded before the minimum is added: 0.0025 of 200 is 0.5, which becomes 1 and
    // gives -99. Rounding -99.5 itself would give -100.
    EXPECT_EQ (extendedValueFor (0.0025f, -100, 100), -100 + 1);  // 0.5 up
    EXPECT_EQ (extendedValueFor (1.0f, 1, 32), 32);
    EXPECT_EQ (extendedValueFor (7.0f, 1, 32), 32);
    EXPECT_EQ (extendedHostValue (0, -100, 100), 0.5f);
    // A range with a single value has no width to divide by and reads as 0.
    EXPECT_EQ (extendedHostValue (5, 3, 3), 0.0f);
}

// One semitone either way in log-frequency units, by multiplication: the steps below the
// centre are negative.
TEST (HostValues, MasterTune)
{
    // An octave is 2^24 units, so a semitone is 2^24 / 12, or 1398101 without the fraction.
    EXPECT_EQ (masterTuneFor (0.0f), -1398101);
    EXPECT_EQ (masterTuneFor (0.5f), 0);
    EXPECT_EQ (masterTuneFor (1.0f), 1398101);
    EXPECT_EQ (masterTuneFor (0.25f), -699050);
    EXPECT_EQ (masterTuneFor (std::numeric_limits<float>::quiet_NaN()), -1398101);
    EXPECT_EQ (tuneHostValue (0), 0.5f);
    EXPECT_EQ (tuneHostValue (-1398101), 0.0f);
    // The dropped fraction puts the top value just below step 8192, so rounding down reads it as
    // step 8191.
    EXPECT_EQ (tuneHostValue (1398101), 8191.0f / 8192.0f * 0.5f + 0.5f);
    EXPECT_EQ (tuneHostValue (-1), 8191.0f / 16384.0f);  // rounded towards minus infinity
    for (float x : { 0.0f, 0.125f, 0.5f, 0.75f })
        EXPECT_NEAR (tuneHostValue (masterTuneFor (x)), x, 1.0f / 16384.0f) << x;
}
