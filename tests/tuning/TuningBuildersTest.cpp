/*
 * Builds tuning states from scale text, mapping text or both, and checks their pitches and the
 * errors reported when a step fails. The builders parse the scale, then the mapping, then create
 * the table; the first step to fail gives a null result and fills the optional error object.
 */
#include "tests/support/TuningTexts.h"
#include "tuning/SCLAndKBMTuningState.h"
#include "tuning/ScaleText.h"
#include "tuning/TuningBuilders.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using audiotest::fiveKeysAtA;
using audiotest::octaveThirteen;
using audiotest::twelveKeysAtA;

const std::string fiveNotes = "five\n5\n240.0\n480.0\n720.0\n960.0\n2/1\n";
// Here a '!' after the number on the fourth line is an error, whereas scale tones accept an inline
// comment.
const std::string badMapping = "12\n0\n127\n60 ! middle\n";
} // namespace

TEST (TuningBuilders, BuildScalaStates)
{
    const auto scale = makeScaleTuning (fiveNotes);
    ASSERT_NE (scale, nullptr);
    EXPECT_FALSE (scale->isDefaultTuning());
    EXPECT_EQ (scale->notesPerPeriod(), 5);
    EXPECT_EQ (scale->tuningTable().scale.name, "Scale from patch");
    // This is log2(261.6255653) * 2^24, truncated. It is 20 units above the standard tuning's key
    // 60, which loses a third of a unit per semitone.
    EXPECT_EQ (scale->noteToLogFrequency (60), 134743857);
    // Five equal steps per octave: integer division gives 16777216 / 5 = 3355443, while key 65 is
    // a full 2^24 higher.
    EXPECT_EQ (scale->noteToLogFrequency (61), 134743857 + 16777216 / 5);
    EXPECT_EQ (scale->noteToLogFrequency (65), 134743857 + 16777216);

    const auto both = makeScaleAndMappingTuning (fiveNotes, fiveKeysAtA);
    ASSERT_NE (both, nullptr);
    EXPECT_EQ (both->tuningTable().mapping.name, "Mapping from patch");
    EXPECT_EQ (both->noteToLogFrequency (69), 147326769); // log2(440) * 2^24, truncated

    // A mapping alone plays the built-in 12-tone equal scale.
    const auto mapped = makeMappingTuning (twelveKeysAtA);
    ASSERT_NE (mapped, nullptr);
    EXPECT_FALSE (mapped->isDefaultTuning());
    EXPECT_EQ (mapped->notesPerPeriod(), 12);
    EXPECT_EQ (mapped->noteToLogFrequency (60), 134743857);
    EXPECT_EQ (mapped->tuningTable().scale.name, "Scale from patch");

    // The same text builds a new state each time.
    EXPECT_NE (makeScaleTuning (fiveNotes), scale);
}

TEST (TuningBuilders, FirstFailingStepReportsItsTitleAndMessage)
{
    const std::string scaleMessage = "Invalid SCL note count.";
    const std::string mappingMessage = "Invalid line 4. line='60 ! middle'. Bad character is '!/33'";
    const std::string tableMessage = "Unable to apply mapping of size 13 to smaller scale of size 12";
    // Lambdas without captures convert to plain function pointers, which lets builders with
    // different parameters share one column. Where scale and mapping are both bad, the scale's
    // error is expected, which fixes the order of the steps. The table error needs two texts that
    // parse on their own but do not fit together.
    const struct { std::shared_ptr<TuningState> (*build)(TuningBuildError*); const char* title; std::string message; } cases[] = {
        { [] (TuningBuildError* e) { return makeScaleTuning ("", e); },
          "Error parsing SCL data for SCL tuning",
          "Incomplete SCL content. Only able to read 0 lines of data. Found content up to reading header." },
        { [] (TuningBuildError* e) { return makeScaleTuning ("d\nx\n", e); }, "Error parsing SCL data for SCL tuning", scaleMessage },
        { [] (TuningBuildError* e) { return makeScaleAndMappingTuning ("d\nx\n", badMapping, e); },
          "Error parsing SCL data for SCL/KBM tuning", scaleMessage },
        { [] (TuningBuildError* e) { return makeScaleAndMappingTuning (Tunings::twelveToneEqualScaleText, badMapping, e); },
          "Error parsing KBM data for SCL/KBM tuning", mappingMessage },
        { [] (TuningBuildError* e) { return makeScaleAndMappingTuning (Tunings::twelveToneEqualScaleText, octaveThirteen, e); },
          "Error creating tuning for SCL/KBM tuning", tableMessage },
        { [] (TuningBuildError* e) { return makeMappingTuning (badMapping, e); }, "Error parsing KBM data for KBM tuning", mappingMessage },
        { [] (TuningBuildError* e) { return makeMappingTuning (octaveThirteen, e); }, "Error creating tuning for KBM tuning", tableMessage },
        { [] (TuningBuildError* e) { return makeMappingTuning ("", e); },
          "Error parsing KBM data for KBM tuning", "Incomplete KBM stream. Only able to read 0 lines. Read up to map size." },
    };
    for (const auto& c : cases)
    {
        // A fresh object per case, so a title left over from the previous builder cannot satisfy
        // the checks.
        TuningBuildError error;
        EXPECT_EQ (c.build (&error), nullptr) << c.title;
        EXPECT_EQ (error.title, c.title);
        EXPECT_EQ (error.message, c.message);
        EXPECT_EQ (c.build (nullptr), nullptr) << c.title; // reporting is optional
    }
}
