/*
 * Checks how a scale and a keyboard mapping combine into a table of pitches for keys -256 to 255.
 * Most tests write a mapping as text, parse it, build a TuningTable with a scale, and compare log
 * frequencies in octaves above key 0, together with the scale position of each key. They cover
 * reference keys near and far, unmapped keys, mappings whose period differs from the scale's, and
 * the errors thrown for combinations that cannot be tuned.
 */
#include "TuningErrorText.h"

#include "tuning/KeyMapText.h"
#include "tuning/ScaleText.h"
#include "tuning/TuningError.h"
#include "tuning/TuningTable.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <sstream>
#include <string>

using namespace Tunings;

namespace
{
// Frequency of key 0 in equal temperament with A at 440 Hz. The table stores ratios to it, so key
// 0 holds 1.0.
constexpr double keyZeroHz = 8.17579891564371;

// Valid for keys -256 to 255. A lower key would turn into a huge unsigned index.
size_t at (int key) { return static_cast<size_t> (key + 256); }

double hz (const TuningTable& t, int key) { return t.frequency[at (key)] * keyZeroHz; }

// Writes the mapping lines in the order the format expects: size, first and last key, middle note,
// reference key, its frequency, octave degree, then the entries. The key range is fixed at 0 to
// 127.
std::string mapping (int size, int middle, int reference, double frequency, int octaveDegree, const std::string& entries)
{
    std::ostringstream text;
    // Seventeen digits let a double be read back exactly. The default of six would write
    // 261.62556530059874 as 261.626 and break the tight tolerances below.
    text.precision (17);
    text << size << "\n0\n127\n" << middle << "\n" << reference << "\n" << frequency << "\n" << octaveDegree << "\n"
         << entries;
    return text.str();
}

// Entries that map each key to the degree of the same number: 3 gives "0\n1\n2\n".
std::string entriesUpTo (int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += std::to_string (i) + "\n";
    return s;
}

std::string tableError (const ScaleDefinition& s, const KeyMap& k)
{
    return errorOf ([&] { TuningTable t (s, k); });
}

// Parsed once, on the first call. The reference stays valid for the rest of the run, which the
// error table relies on because it stores scales by reference.
const ScaleDefinition& twelve()
{
    static const ScaleDefinition s = scaleFromText (twelveToneEqualScaleText);
    return s;
}

// Works on table indices, so messages subtract 256 to name the key. A failed ASSERT leaves only
// this function; the calling test goes on.
void expectSameFrequencies (const TuningTable& a, const TuningTable& b)
{
    for (int j = 0; j < TuningTable::keyCount; ++j)
    {
        ASSERT_NEAR (a.logFrequency[static_cast<size_t> (j)], b.logFrequency[static_cast<size_t> (j)], 1e-12) << j - 256;
        ASSERT_EQ (a.scalePosition[static_cast<size_t> (j)], b.scalePosition[static_cast<size_t> (j)]) << j - 256;
    }
}
} // namespace

TEST (TuningTable, DefaultIsTwelveToneEqualWithMiddleC)
{
    const TuningTable t;
    EXPECT_EQ (t.scale.name, "Scale from patch");
    EXPECT_EQ (t.scale.noteCount, 12);
    EXPECT_EQ (t.mapping.sourceText, KeyMap().sourceText);
    EXPECT_DOUBLE_EQ (t.frequency[at (0)], 1.0);
    // Key 60 is five octaves above key 0, so its ratio is 2^5 = 32 and its log is 5.
    EXPECT_DOUBLE_EQ (t.frequency[at (60)], 32.0);
    EXPECT_DOUBLE_EQ (t.logFrequency[at (60)], 5.0);
    EXPECT_DOUBLE_EQ (t.frequency[at (69)], 440.0 / keyZeroHz);
    EXPECT_NEAR (hz (t, 60), 261.6256, 0.00005);
    EXPECT_NEAR (hz (t, 69), 440.0, 1e-9);
    EXPECT_EQ (t.scalePosition[at (60)], 0);
    EXPECT_EQ (t.scalePosition[at (-1)], 11);
    for (int key = -256; key < 256; ++key)
    {
        ASSERT_NEAR (t.logFrequency[at (key)], key / 12.0, 1e-12) << key;
        ASSERT_NEAR (t.frequency[at (key)], std::pow (2.0, key / 12.0), 1e-12 * std::pow (2.0, key / 12.0)) << key;
        // In C++ the remainder of a negative number is negative or zero, so 12 is added before the
        // second remainder: key -1 gives -1, then 11.
        ASSERT_EQ (t.scalePosition[at (key)], ((key % 12) + 12) % 12) << key;
    }
}

TEST (TuningTable, OtherReferencesGiveTheDefaultTable)
{
    const TuningTable reference;
    // Linear mapping fixed at A4; 12-entry mappings fixed at A4 and at C5; the middle note
    // moved by whole periods from far away, without a step per period.
    const std::string texts[] = {
        mapping (0, 60, 69, 440.0, 0, ""),
        mapping (12, 60, 69, 440.0, 12, entriesUpTo (12)),
        mapping (12, 60, 72, 523.2511306011972, 12, entriesUpTo (12)),
        mapping (12, 1000000008, 69, 440.0, 12, entriesUpTo (12)),
    };
    for (const auto& text : texts)
    {
        SCOPED_TRACE (text);
        expectSameFrequencies (TuningTable (twelve(), keyMapFromText (text)), reference);
    }
    KeyMap below = keyMapFromText (texts[1]);
    // The same kind of shift downwards, set directly on the parsed mapping: -999999996 is also a
    // multiple of 12, as 60 is.
    below.middleNote = -999999996;
    expectSameFrequencies (TuningTable (twelve(), below), reference);
    const TuningTable c5 (twelve(), keyMapFromText (texts[2]));
    EXPECT_NEAR (hz (c5, 60), 261.626, 0.0005);
    EXPECT_NEAR (hz (c5, 71), 493.883, 0.0005);
    EXPECT_NEAR (hz (c5, 73), 554.365, 0.0005);
}

TEST (TuningTable, ReferenceKeyFarOutsideTheTableStillTunes)
{
    // Keys beyond -256..255 have no entry but still fix the tuning of every key; linear
    // mappings reduce the reference degree by whole periods in one step.
    for (const int key : { 300, -1000 })
    {
        KeyMap k;
        k.referenceKey = key;
        // The reference pitch is a ratio to key 0, not a frequency in Hz. Key 300 gets 2^25, its
        // equal-tempered place, so the rest of the table must come out as the default one.
        k.referencePitch = std::pow (2.0, key / 12.0);
        SCOPED_TRACE (key);
        const TuningTable t (twelve(), k);
        for (int n = -256; n < 256; ++n)
            ASSERT_NEAR (t.logFrequency[at (n)], n / 12.0, 1e-9) << n;
    }
    // Keys billions of periods away from the middle note: each key still one step above the last.
    const int extremes[][2] = { { INT_MAX, INT_MIN }, { INT_MIN, INT_MAX }, { INT_MAX, 60 } };
    // The distance between reference and middle note exceeds the range of int in the first two
    // pairs, so it has to be computed in a wider type.
    for (const auto& e : extremes)
    {
        KeyMap k;
        k.referenceKey = e[0];
        k.middleNote = e[1];
        const TuningTable t (twelve(), k);
        // Starts at -255 because each key is compared with the one below it. The tolerance is wide
        // because the logs are near 1.8e8 octaves, where neighbouring doubles are about 3e-8
        // apart.
        for (int n = -255; n < 256; ++n)
            ASSERT_NEAR (t.logFrequency[at (n)] - t.logFrequency[at (n - 1)], 1.0 / 12.0, 1e-6) << n;
        // The reference key keeps the default pitch of 5 octaves, and key 0 lies e[0] semitones
        // from it. An octave of slack is allowed, since the check is only about the magnitude.
        EXPECT_NEAR (t.logFrequency[at (0)], 5.0 - e[0] / 12.0, 1.0);
    }
}

TEST (TuningTable, UnmappedKeysSoundAnOctaveBelowTheReference)
{
    // Entries 1 and 3 are unmapped, which silences those degrees in each repetition of the 12-key
    // pattern.
    const KeyMap k = keyMapFromText (mapping (12, 60, 69, 440.0, 12, "0\nx\n2\nx\n4\n5\n6\n7\n8\n9\n10\n11\n"));
    const TuningTable t (twelve(), k);
    // These keys fall on entries 1 or 3 above and below the middle note. For the lowest, -251 - 60
    // = -311, and adding 26 periods of 12 gives entry 1.
    for (const int key : { 61, 63, 73, 75, 49, -251 })
    {
        EXPECT_EQ (t.scalePosition[at (key)], -1) << key;
        // One octave down is 1 less in log2. With the reference at 440 Hz, these keys get 220 Hz,
        // and their position of -1 tells them apart from real degrees.
        EXPECT_DOUBLE_EQ (t.logFrequency[at (key)], std::log2 (k.referencePitch) - 1.0) << key;
    }
    EXPECT_NEAR (hz (t, 62), 293.6648, 0.0001);
    EXPECT_EQ (t.scalePosition[at (62)], 2);
}

TEST (TuningTable, OctaveDegreeModeSevenNotesOnTwelveKeys)
{
    // Just major scale on the white keys: each mapping period advances one period (2/1).
    const ScaleDefinition major = scaleFromText ("major\n7\n9/8\n5/4\n4/3\n3/2\n5/3\n15/8\n2/1\n");
    const KeyMap k = keyMapFromText (mapping (12, 60, 60, 261.62556530059874, 7, "0\nx\n1\nx\n2\n3\nx\n4\nx\n5\nx\n6\n"));
    const TuningTable t (major, k);
    const double c = 261.62556530059874;
    // Key 59 is the last entry of the mapping period below: degree 6 is 15/8, halved to 15/16. Key
    // 61 is unmapped, so it gets half the reference frequency, which here is key 60's own.
    const struct { int key; double hz; int position; } cases[] = {
        { 60, c, 0 }, { 62, c * 9 / 8, 1 }, { 64, c * 5 / 4, 2 }, { 65, c * 4 / 3, 3 }, { 67, c * 3 / 2, 4 },
        { 69, c * 5 / 3, 5 }, { 71, c * 15 / 8, 6 }, { 72, 2 * c, 0 }, { 74, 2 * c * 9 / 8, 1 },
        { 48, c / 2, 0 }, { 59, c * 15 / 16, 6 }, { 61, c / 2, -1 },
    };
    for (const auto& e : cases)
    {
        EXPECT_NEAR (hz (t, e.key), e.hz, 1e-9 * e.hz) << e.key;
        EXPECT_EQ (t.scalePosition[at (e.key)], e.position) << e.key;
    }
}

TEST (TuningTable, LargeEntriesRepeatTheScale)
{
    // Entry 24 on a 12-note scale: the scale is used twice (24 degrees, period 2 octaves) and
    // the octave degree 0 becomes 24, so each mapping period advances two octaves.
    const KeyMap k = keyMapFromText (mapping (12, 60, 60, 261.62556530059874, 0, entriesUpTo (11) + "24\n"));
    const TuningTable t (twelve(), k);
    // The scale stored in the table stays as given; the repetition affects only the calculation.
    EXPECT_EQ (t.scale.steps.size(), 12u);
    EXPECT_EQ (t.scale.noteCount, 12);
    // Key 71 uses entry 24, two octaves above the middle note, and so meets key 72, where the next
    // mapping period starts. Likewise key 59 goes down one period of two octaves and back up by
    // its entry 24, landing on key 60's pitch. Positions are counted in the original scale, so
    // degree 24 is position 0.
    const struct { int key; double octaves; int position; } cases[] = {
        { 60, 5.0, 0 }, { 61, 5.0 + 1 / 12.0, 1 }, { 70, 5.0 + 10 / 12.0, 10 }, { 71, 7.0, 0 },
        { 72, 7.0, 0 }, { 73, 7.0 + 1 / 12.0, 1 }, { 48, 3.0, 0 }, { 59, 5.0, 0 },
    };
    for (const auto& e : cases)
    {
        EXPECT_NEAR (t.logFrequency[at (e.key)], e.octaves, 1e-12) << e.key;
        EXPECT_EQ (t.scalePosition[at (e.key)], e.position) << e.key;
    }
    // The octave degree is doubled before it is checked against the doubled scale.
    EXPECT_EQ (tableError (twelve(), keyMapFromText (mapping (12, 60, 60, 261.6, 13, entriesUpTo (11) + "24\n"))),
               "Unable to apply mapping of size 26 to smaller scale of size 24");
}

TEST (TuningTable, Errors)
{
    // Entry 1 is unmapped and key 61, which falls on it, is the reference. With no degree to fix
    // the frequency to, the table cannot be built.
    const std::string unmappedReference = mapping (12, 60, 61, 277.0, 12, "0\nx\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n");
    // These mappings and scales are put together by hand, so their counts and their lists
    // disagree. The table has to check them itself instead of relying on the text readers.
    KeyMap negative;
    negative.mapSize = -3;
    KeyMap short3;
    short3.mapSize = 3;
    short3.entries = { 0, 1 };
    ScaleDefinition empty;
    ScaleDefinition missingSteps = twelve();
    // Shortens the list but leaves the count at 12, so the table must notice before it reads a
    // missing step.
    missingSteps.steps.resize (5);

    const struct { const ScaleDefinition& scale; KeyMap map; std::string message; } cases[] = {
        { twelve(), keyMapFromText (mapping (12, 60, 60, 261.6, 13, entriesUpTo (12))),
          "Unable to apply mapping of size 13 to smaller scale of size 12" },
        { twelve(), keyMapFromText (unmappedReference),
          "Keyboard mapping is tuning an unmapped key. Your tuning mapping is mapping key 61 as the tuning constant "
          "note, but that is scale note 1 given your scale root of 60 which your mapping does not assign. Please "
          "set your tuning constant note to a mapped key." },
        // Middle note 36 moves to 60 for reference key 61; the message names the one given.
        { twelve(), keyMapFromText (mapping (12, 36, 61, 277.0, 12, "0\nx\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n")),
          "Keyboard mapping is tuning an unmapped key. Your tuning mapping is mapping key 61 as the tuning constant "
          "note, but that is scale note 1 given your scale root of 36 which your mapping does not assign. Please "
          "set your tuning constant note to a mapped key." },
        // Entries may reach 128 repetitions of the scale and no further.
        { twelve(), keyMapFromText (mapping (1, 60, 60, 261.6, 0, "1537\n")),
          "Unable to apply mapping entry 1537 to scale of size 12. Mapping entries may reach at most 128 times the scale size." },
        { twelve(), keyMapFromText (mapping (1, 60, 60, 261.6, 0, "999999999\n")),
          "Unable to apply mapping entry 999999999 to scale of size 12. Mapping entries may reach at most 128 times the scale size." },
        { empty, KeyMap(), "Unable to tune to a scale with no notes. Your scale provided 0 notes." },
        { missingSteps, KeyMap(), "Read fewer notes than count in file. Count = 12 notes. Array size = 5" },
        { twelve(), negative, "Different number of keys than mapping file indicates. Count is -3 and we parsed 0 keys." },
        { twelve(), short3, "Different number of keys than mapping file indicates. Count is 3 and we parsed 2 keys." },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tableError (c.scale, c.map), c.message);

    // Entry 1536 is the limit, 128 * 12. With one key per mapping period and the octave degree
    // standing for the repeated scale, neighbouring keys lie 128 octaves apart, so key 61 is at 5
    // + 128 = 133.
    const TuningTable widest (twelve(), keyMapFromText (mapping (1, 60, 60, 261.62556530059874, 0, "1536\n")));
    EXPECT_NEAR (widest.logFrequency[at (61)], 5.0 + 128.0, 1e-9); // 1536 steps up, 128 octaves
}

TEST (TuningTable, NonOctavePeriod)
{
    // One step of 85.641143 cents repeating: every key that step above the one below.
    const TuningTable t (scaleFromText ("e pi\n1\n85.641143\n"), KeyMap());
    // Key 60 is fixed at 5 octaves and the period is 85.641143 / 1200, about 0.0714 octave. A
    // one-note scale has no degree but 0, so the position never changes.
    for (int key = -256; key < 256; ++key)
    {
        ASSERT_NEAR (t.logFrequency[at (key)], 5.0 + (key - 60) * 85.641143 / 1200.0, 1e-9) << key;
        ASSERT_EQ (t.scalePosition[at (key)], 0);
    }
}
