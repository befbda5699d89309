/*
 * Fixes what a default record holds, the shape of its user wave, and which fields equality
 * compares. The file tests lean on all three, since they compare whole records and use a fresh one
 * to mean untouched.
 */
#include "engine/params/ExtendedParameters.h"
#include "patches/PatchRecord.h"

#include <gtest/gtest.h>

#include <array>

using xdsp::PatchRecord;

TEST (PatchRecord, DefaultRecord)
{
    const PatchRecord r;
    for (const uint8_t b : r.voice)
        ASSERT_EQ (b, 0);
    EXPECT_EQ (r.operatorMask, 0);
    std::array<int32_t, PatchRecord::numExtendedParameters> defaults {};
    resetExtendedParameters (defaults.data());
    EXPECT_EQ (r.extendedParameters, defaults);
    EXPECT_EQ (r.extendedParameters[76], 127);  // Filter Cutoff
    EXPECT_EQ (r.extendedParameters[157], 8192); // Pitch Wheel centre
    EXPECT_TRUE (r.fmxBytes.empty());
    EXPECT_FALSE (r.fmxBigEndian);
    EXPECT_TRUE (r.name.empty());
    EXPECT_TRUE (r.category.empty());

    std::array<int16_t, PatchRecord::userWavePoints> wave {};
    xdsp::makeDefaultUserWave (wave.data());
    EXPECT_EQ (r.userWave, wave);
}

TEST (PatchRecord, DefaultUserWaveIsOneRoundedSineCycle)
{
    std::array<int16_t, PatchRecord::userWavePoints> w {};
    xdsp::makeDefaultUserWave (w.data());
    // The peak is 32767 and values are rounded: point 16 is 32767 * sin(45 degrees) = 23169.8,
    // stored as 23170.
    const struct { int point; int value; } cases[] = {
        { 0, 0 }, { 16, 23170 }, { 32, 32767 }, { 64, 0 }, { 96, -32767 }, { 112, -23170 },
        { 1, 1608 }, { 8, 12539 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (w[static_cast<size_t> (c.point)], c.value) << c.point;
    // The second half negates the first, and each half mirrors around its peak. Starting at 1
    // keeps 128 - i inside the array.
    for (size_t i = 1; i < 64; ++i)
    {
        EXPECT_EQ (w[128 - i], -w[i]) << i;
        EXPECT_EQ (w[64 - i], w[i]) << i;
    }
}

TEST (PatchRecord, EqualityCoversEveryField)
{
    const PatchRecord base;
    // Each copy differs from the default in one field, so a comparison that skipped a field would
    // fail for that index. Wave point 127 can use 0 because its default is -1608.
    std::array<PatchRecord, 8> changed;
    changed[0].voice[154] = 1;
    changed[1].operatorMask = 63;
    changed[2].extendedParameters[158] = 5;
    changed[3].userWave[127] = 0;
    changed[4].fmxBytes = { 0 };
    changed[5].fmxBigEndian = true;
    changed[6].name = "A";
    changed[7].category = "Pad";
    EXPECT_EQ (base, PatchRecord());
    for (size_t i = 0; i < changed.size(); ++i)
        EXPECT_NE (base, changed[i]) << i;
}
