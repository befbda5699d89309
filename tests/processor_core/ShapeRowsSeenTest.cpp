#include "processor/core/ShapeRowsSeen.h"

#include "engine/params/ExtendedParameters.h"

#include <gtest/gtest.h>

TEST (ShapeRowsSeen, SeesEveryShapeRowAndTheUserWaveOnly)
{
    int32_t ext[xparam::kNumRows];
    resetExtendedParameters (ext);
    ShapeRowsSeen seen;
    EXPECT_TRUE (seen.changed (ext, 0));  // the first look always counts as a change
    EXPECT_FALSE (seen.changed (ext, 0));
    EXPECT_TRUE (seen.changed (ext, 1));
    EXPECT_FALSE (seen.changed (ext, 1));

    // Each row from W1 through MFB, alone, by one and back.
    for (int row = xparam::W1; row <= xparam::MFB; ++row)
    {
        ext[row] += 1;
        EXPECT_TRUE (seen.changed (ext, 1)) << getExtendedParameterInfo (row).code;
        EXPECT_FALSE (seen.changed (ext, 1)) << getExtendedParameterInfo (row).code;
        ext[row] -= 1;
        EXPECT_TRUE (seen.changed (ext, 1)) << getExtendedParameterInfo (row).code;
    }
    // A difference in the top bit alone is a change too.
    ext[xparam::MFB] ^= static_cast<int32_t> (0x80000000u);
    EXPECT_TRUE (seen.changed (ext, 1));

    // Rows past MFB do not shape notes here.
    for (int row = xparam::MFB + 1; row < xparam::kNumRows; ++row)
        ext[row] += 7;
    EXPECT_FALSE (seen.changed (ext, 1));
}

TEST (ShapeRowsSeen, AFirstLookAtZerosIsAChange)
{
    const int32_t zeros[xparam::kNumRows] {};
    ShapeRowsSeen seen;
    EXPECT_TRUE (seen.changed (zeros, 0));
    EXPECT_FALSE (seen.changed (zeros, 0));
}
