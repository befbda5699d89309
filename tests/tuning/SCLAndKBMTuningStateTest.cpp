/*
 * Checks the fixed-point log frequency that a tuning state gives for a key. The state looks the
 * key up in its table at index key + 256, multiplies the base-2 logarithm found there by 2^24
 * (16777216, one octave) and adds 50857777, the value of key 0. Tests either plant chosen
 * logarithms in a table or build a state from scale and mapping texts. The rest covers the notes
 * per period, the display text and which states share a table.
 */
#include "tuning/SCLAndKBMTuningState.h"
#include "tuning/ScaleText.h"
#include "tuning/StandardTuning.h"
#include "tuning/TuningBuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Tunings;

namespace
{
// Changes a single entry of a default table; index is the table's, so key 60 is 316.
SCLAndKBMTuningState stateWith (int index, double logFrequency)
{
    TuningTable t;
    t.logFrequency[static_cast<size_t> (index)] = logFrequency;
    return SCLAndKBMTuningState (std::move (t));
}
} // namespace

TEST (SCLAndKBMTuningState, DefaultTableAnswers)
{
    const SCLAndKBMTuningState s;
    EXPECT_EQ (s.noteToLogFrequency (60), 134743857); // 5 octaves above key 0
    EXPECT_EQ (s.noteToLogFrequency (0), 50857777);
    EXPECT_EQ (s.noteToLogFrequency (72), 134743857 + 16777216);
    EXPECT_FALSE (s.isDefaultTuning()); // even for 12-tone equal under the default mapping
    EXPECT_EQ (s.notesPerPeriod(), 12);
    EXPECT_EQ (s.displayText(), "SCL KBM Tuning");
    // Two calls must return the same object, the state's own table rather than a copy, and it is
    // not the one the standard tuning uses.
    EXPECT_EQ (&s.tuningTable(), &s.tuningTable());
    EXPECT_NE (&s.tuningTable(), &makeStandardTuning()->tuningTable());
    // Close to, but not the same as, the standard tuning's formula.
    EXPECT_EQ (makeStandardTuning()->noteToLogFrequency (69), 147326746);
    // Key 69 lies 5.75 octaves above key 0: 5.75 * 16777216 + 50857777 = 147326769, which is 23
    // more than the standard tuning gives.
    EXPECT_EQ (s.noteToLogFrequency (69), 147326769);
}

TEST (SCLAndKBMTuningState, KeysClampToTheTableAndTruncateTowardZero)
{
    TuningTable t;
    t.logFrequency[0] = 2.0;   // key -256
    t.logFrequency[511] = 3.0; // key 255
    t.logFrequency[300] = 1.0; // key 44
    t.logFrequency[301] = -4.0 - 0.75 / 16777216.0; // x = -16251087.75
    t.logFrequency[302] = 0.25 / 16777216.0;        // x = 50857777.25
    const SCLAndKBMTuningState s (std::move (t));
    // Keys beyond either end take the end entry, so -300 answers as -256. The int limits show that
    // the bounding itself does not overflow, as adding 256 to the highest int would. Key 45 tells
    // truncation from rounding down, which would give -16251088.
    const struct { int key; int32_t expected; } cases[] = {
        { -256, 2 * 16777216 + 50857777 }, { -300, 2 * 16777216 + 50857777 },
        { std::numeric_limits<int>::min(), 2 * 16777216 + 50857777 },
        { 255, 3 * 16777216 + 50857777 }, { 300, 3 * 16777216 + 50857777 },
        { std::numeric_limits<int>::max(), 3 * 16777216 + 50857777 },
        { 44, 16777216 + 50857777 }, { 45, -16251087 }, { 46, 50857777 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (s.noteToLogFrequency (c.key), c.expected) << c.key;
}

TEST (SCLAndKBMTuningState, OutOfRangeAndNotANumberAreSafe)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Converting a double outside the int32 range is undefined in C++, so such results must be
    // limited first. Even 200 octaves is too much: 200 * 16777216 = 3355443200, above 2147483647.
    // A NaN has no nearest limit and gets a constant of its own.
    const struct { double logFrequency; int32_t expected; } cases[] = {
        { inf, std::numeric_limits<int32_t>::max() },
        { -inf, std::numeric_limits<int32_t>::min() },
        { 1e300, std::numeric_limits<int32_t>::max() },
        { -1e300, std::numeric_limits<int32_t>::min() },
        { 200.0, std::numeric_limits<int32_t>::max() },
        { std::nan (""), SCLAndKBMTuningState::notANumberLogFrequency },
    };
    for (const auto& c : cases)
        EXPECT_EQ (stateWith (316, c.logFrequency).noteToLogFrequency (60), c.expected) << c.logFrequency;

    // What text can make of it: a reference frequency of 0, and a ratio of opposite signs.
    const auto silent = makeMappingTuning ("0\n0\n127\n60\n60\n0\n0\n");
    ASSERT_NE (silent, nullptr);
    // The logarithm of a frequency of 0 is minus infinity, which ends at the lower limit.
    EXPECT_EQ (silent->noteToLogFrequency (60), std::numeric_limits<int32_t>::min());
    const auto broken = makeScaleTuning ("d\n2\n-3/2\n2/1\n");
    ASSERT_NE (broken, nullptr);
    EXPECT_EQ (broken->noteToLogFrequency (61), SCLAndKBMTuningState::notANumberLogFrequency);
    // The negative ratio spoils just its own degree, key 61; key 62 is the 2/1 and still lies one
    // octave above key 60.
    EXPECT_EQ (broken->noteToLogFrequency (62), 134743857 + 16777216);
}

TEST (SCLAndKBMTuningState, NotesPerPeriodIsTheScaleCount)
{
    // Seven notes are spread over twelve keys, five of them unmapped, so that the scale's count
    // and the map size differ and cannot be mistaken for each other.
    const auto s = makeScaleAndMappingTuning (
        "seven\n7\n9/8\n5/4\n4/3\n3/2\n5/3\n15/8\n2/1\n",
        "12\n0\n127\n60\n60\n261.6\n7\n0\nx\n1\nx\n2\n3\nx\n4\nx\n5\nx\n6\n");
    ASSERT_NE (s, nullptr);
    EXPECT_EQ (s->notesPerPeriod(), 7);
    EXPECT_EQ (s->tuningTable().mapping.mapSize, 12);
}

TEST (TuningState, DefaultTableIsSharedByEveryStandardTuning)
{
    const auto a = makeStandardTuning();
    const auto b = makeStandardTuning();
    // The states must be two objects, or the shared address below would prove nothing.
    ASSERT_NE (a.get(), b.get());
    const TuningTable& table = a->tuningTable();
    EXPECT_EQ (&table, &b->tuningTable());
    EXPECT_EQ (table.scale.noteCount, 12);
    // Index 316 is key 60, and frequencies are multiples of key 0's, so five octaves give 2^5 =
    // 32.
    EXPECT_DOUBLE_EQ (table.frequency[316], 32.0);
    EXPECT_EQ (std::string (a->displayText()).size(), 15u);
    EXPECT_EQ (SCLAndKBMTuningState().displayText().size(), 14u);
}
