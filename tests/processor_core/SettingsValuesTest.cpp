/*
 * Checks how key and text pairs from a settings file become typed values. Each entry is parsed and
 * forced into its range, and keys that are absent leave the given Values as they were. Bad input
 * is not handled the same way everywhere: some numbers move to the nearest limit, while others
 * fall back to a fixed value.
 */
#include "processor/core/SettingsValues.h"

#include <gtest/gtest.h>

#include <string>

using settings::Entries;
using settings::Values;

namespace
{
// Reads a single entry into fresh Values, so anything the entry does not set keeps its default.
Values readOne (const char* key, const char* text)
{
    Values v;
    settings::read ({ { key, text } }, v);
    return v;
}
} // namespace

// A hand-edited file: every number stays within what the engine and the editor can take.
TEST (SettingsValues, HandEditedNumbersAreKeptInRange)
{
    // The member pointer lets one loop check different fields. Bend ranges, step and channel go to
    // the nearest limit, even for a number too large for 32 bits, but an engine type outside 0 to
    // 2 becomes 0: 3 reads as 0, not 2.
    const struct { const char* key; const char* text; int32_t Values::*member; int32_t expected; } cases[] = {
        { "pitchRange", "2622", &Values::pitchBendRangeUp, 48 },
        { "pitchRange", "99999999999", &Values::pitchBendRangeUp, 48 },
        { "pitchRange", "-5", &Values::pitchBendRangeUp, 0 },
        { "pitchRange", "12", &Values::pitchBendRangeUp, 12 },
        { "pitchRangeDn", "100", &Values::pitchBendRangeDown, 48 },
        { "pitchRangeDn", "-1", &Values::pitchBendRangeDown, 0 },
        { "pitchStep", "13", &Values::pitchBendStep, 12 },
        { "pitchStep", "-1", &Values::pitchBendStep, 0 },
        { "pitchStep", "12", &Values::pitchBendStep, 12 },
        { "sysexChl", "16", &Values::sysexChannel, 15 },
        { "sysexChl", "-3", &Values::sysexChannel, 0 },
        { "sysexChl", "9", &Values::sysexChannel, 9 },
        { "dspType", "3", &Values::engineType, 0 },
        { "dspType", "-1", &Values::engineType, 0 },
        { "dspType", "2", &Values::engineType, 2 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (readOne (c.key, c.text).*c.member, c.expected) << c.key << " " << c.text;

    // Text that is no finite number gives 1.0, whereas a finite number is limited to 0.5 to 2.5;
    // so "inf" reads as 1.0 but "9" as 2.5.
    const struct { const char* text; float expected; } zooms[] = {
        { "nan", 1.0f }, { "inf", 1.0f }, { "-inf", 1.0f }, { "1e999", 1.0f }, { "abc", 1.0f },
        { "0.1", 0.5f }, { "0", 0.5f },   { "9", 2.5f },    { "1.25", 1.25f }, { "2.5", 2.5f },
    };
    for (const auto& z : zooms)
        EXPECT_EQ (readOne ("zoomFactor", z.text).zoomFactor, z.expected) << z.text;
}

TEST (SettingsValues, BendRangesFlagsAndAssignments)
{
    Values v = readOne ("pitchRange", "7");
    EXPECT_EQ (v.pitchBendRangeUp, 7);
    EXPECT_EQ (v.pitchBendRangeDown, 7) << "no down range: it follows the up range";
    v = {};
    // The down range comes first here, and the up range read after it must not overwrite it.
    settings::read ({ { "pitchRangeDn", "2" }, { "pitchRange", "7" } }, v);
    EXPECT_EQ (v.pitchBendRangeDown, 2);

    // Any flag number other than 0 should count as set, which 5 stands for here.
    EXPECT_TRUE (readOne ("normalizeDxVelocity", "5").normalizeDxVelocity);
    EXPECT_FALSE (readOne ("showKeyboard", "0").showKeyboard);
    EXPECT_FALSE (readOne ("showKeyboard", "x").showKeyboard) << "no number reads as 0";

    // The text holds the range and then three flags. A range of 200 becomes 0 instead of the
    // nearest limit, yet its flags still count; flags that are left out read as false.
    const struct { const char* text; int32_t range; bool pitch, amp, egBias; } assignments[] = {
        { "50 1 0 0", 50, true, false, false },
        { "200 1 1 1", 0, true, true, true },
        { "64", 64, false, false, false },
    };
    for (const auto& a : assignments)
    {
        const auto wheel = readOne ("wheelMod", a.text).wheelMod;
        EXPECT_EQ (wheel.range, a.range) << a.text;
        EXPECT_EQ (wheel.pitch, a.pitch) << a.text;
        EXPECT_EQ (wheel.amp, a.amp) << a.text;
        EXPECT_EQ (wheel.egBias, a.egBias) << a.text;
    }
}

TEST (SettingsValues, AbsentKeysLeaveTheirValuesAndTheLastEntryCounts)
{
    // Zoom and engine type are set beforehand and have no entry below, so a reader that resets
    // absent keys would fail.
    Values v;
    v.zoomFactor = 2.0f;
    v.engineType = 1;
    settings::read ({ { "sysexIn", "Synth In" }, { "pitchStep", "2" }, { "pitchStep", "4" } }, v);
    EXPECT_EQ (v.zoomFactor, 2.0f);
    EXPECT_EQ (v.engineType, 1);
    EXPECT_EQ (v.pitchBendStep, 4);
    EXPECT_EQ (v.sysexIn, std::string ("Synth In"));
    EXPECT_FALSE (v.sysexOut.has_value());
    // Pins the number of keys, so adding or removing one has to be matched here.
    EXPECT_EQ (settings::kNumKeys, 15);
}
