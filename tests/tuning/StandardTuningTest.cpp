/*
 * Checks the fixed twelve-tone tuning in integer log frequencies, 2^24 per octave, and that calls
 * do not share an object.
 */
#include "tuning/StandardTuning.h"

#include <gtest/gtest.h>

TEST (StandardTuning, KeysAndClamping)
{
    const auto t = makeStandardTuning();
    // A semitone is 2^24 / 12 cut to 1398101, so rounding adds up over the keys. Keys below 0 or
    // above 127 take the nearest end's value.
    const struct { int key; int32_t logFrequency; } cases[] = {
        { 0, 50857777 }, { 69, 147326746 }, { 60, 50857777 + 60 * 1398101 },
        { 127, 50857777 + 127 * 1398101 }, { -12, 50857777 }, { 140, 50857777 + 127 * 1398101 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (t->noteToLogFrequency (c.key), c.logFrequency) << c.key;
    EXPECT_TRUE (t->isDefaultTuning());
    EXPECT_EQ (t->notesPerPeriod(), 12);
    EXPECT_EQ (t->displayText(), "Standard Tuning");
}

TEST (StandardTuning, EachCallIsANewObject)
{
    const auto a = makeStandardTuning();
    const auto b = makeStandardTuning();
    EXPECT_NE (a.get(), b.get());
    for (int k = 0; k < 128; ++k)
        ASSERT_EQ (a->noteToLogFrequency (k), b->noteToLogFrequency (k));
}
