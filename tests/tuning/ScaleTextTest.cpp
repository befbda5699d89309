/*
 * Checks the text side of scale reading, from splitting lines, through single tone lines, up to
 * whole scales and their error messages. readTextLine feeds scaleFromStream and scaleFromText, and
 * scaleStepFromLine turns one tone line into a step. The cases fix what is tolerated, what is
 * rejected and the exact wording of the errors. Helpers collect lines, capture a thrown message
 * and rewrite line ends, so that the tests can stay tables of input and expected result.
 */
#include "CommaLocale.h"
#include "TuningErrorText.h"
#include "tuning/ScaleText.h"
#include "tuning/TextLine.h"
#include "tuning/TuningError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using namespace Tunings;

namespace
{
// Collects lines until readTextLine reports that there are none left. A final line end therefore
// adds no empty line: "a\n" gives one line, and an empty text gives none.
std::vector<std::string> linesOf (const std::string& text)
{
    std::istringstream in (text);
    std::vector<std::string> lines;
    std::string line;
    while (readTextLine (in, line))
        lines.push_back (line);
    return lines;
}

std::string scaleError (const std::string& text)
{
    return errorOf ([&] { scaleFromText (text); });
}

// Replaces from left to right and needs a non-empty search string, since an empty one would match
// at each position forever.
std::string replaceAll (std::string s, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted text. Otherwise, turning "\n" into "\r\n" would find
    // the "\n" it had just inserted and never finish.
    for (size_t p = 0; (p = s.find (from, p)) != std::string::npos; p += to.size())
        s.replace (p, from.size(), to);
    return s;
}
} // namespace

TEST (ReadTextLine, LineEnds)
{
    using Lines = std::vector<std::string>;
    // CR LF is one line end, while LF CR is two, with an empty line between them. The case with a
    // zero byte passes explicit lengths, because a string built from a plain literal would stop at
    // that byte.
    const struct { std::string text; Lines lines; } cases[] = {
        { "", {} },
        { "\n", { "" } },
        { "a", { "a" } },
        { "a\n", { "a" } },
        { "a\nb", { "a", "b" } },
        { "a\r\nb\r\n", { "a", "b" } },
        { "a\rb\r", { "a", "b" } },
        { "a\r\rb", { "a", "", "b" } },
        { "a\n\r\nb", { "a", "", "b" } },
        { "a\n\rb", { "a", "", "b" } },
        { std::string ("a\0b\n", 4), { std::string ("a\0b", 3) } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (linesOf (c.text), c.lines) << c.text;
}

TEST (ScaleText, BuiltInTwelveToneEqual)
{
    // sizeof counts the terminating zero, so one is subtracted. This works because the text is an
    // array; on a pointer it would give the pointer's size.
    EXPECT_EQ (sizeof (twelveToneEqualScaleText) - 1, 248u);
    const ScaleDefinition s = scaleFromText (twelveToneEqualScaleText);
    EXPECT_EQ (s.name, "Scale from patch");
    EXPECT_EQ (s.description, "12 Tone Equal Temperament | ED2-12 - Equal division of harmonic 2 into 12 parts");
    EXPECT_EQ (s.noteCount, 12);
    EXPECT_EQ (s.sourceText, twelveToneEqualScaleText);
    EXPECT_EQ (s.comments, (std::vector<std::string> { "! 12 Tone Equal Temperament.scl", "!", "!" }));
    ASSERT_EQ (s.steps.size(), 12u);
    for (int i = 0; i < 12; ++i)
    {
        const ScaleStep& step = s.steps[static_cast<size_t> (i)];
        // The first eleven tones are written in cents and the last as the ratio 2/1, yet both
        // forms must land on the same grid of 100 cents.
        EXPECT_EQ (step.kind, i < 11 ? 0 : 1);
        EXPECT_DOUBLE_EQ (step.cents, 100.0 * (i + 1));
        // The value is one plus the tone's height in octaves, so the first step has 1 + 1/12 and
        // the octave has 2.
        EXPECT_DOUBLE_EQ (step.value, 1.0 + (i + 1) / 12.0);
        EXPECT_EQ (step.lineNumber, 6 + i);
    }
    EXPECT_EQ (s.steps[11].ratioNumerator, 2);
    EXPECT_EQ (s.steps[11].ratioDenominator, 1);
    EXPECT_EQ (s.steps[11].text, " 2/1");

    std::istringstream in (twelveToneEqualScaleText);
    // Read from a stream, the same text takes its name from the first comment, without the '!' and
    // the blank after it. scaleFromText gives a fixed name instead.
    EXPECT_EQ (scaleFromStream (in).name, "12 Tone Equal Temperament.scl");
}

TEST (ScaleText, CrLfAndCrReadAlikeWithLfSource)
{
    const std::string lf = twelveToneEqualScaleText;
    const ScaleDefinition reference = scaleFromText (lf);
    for (const std::string& end : { std::string ("\r\n"), std::string ("\r") })
    {
        std::string text = replaceAll (lf, "\n", end);
        // The built-in text ends with a line end, so this removes exactly that: two characters for
        // CR LF, one for CR. The reader must still finish the last tone.
        text.erase (text.size() - end.size()); // last line without a line end
        const ScaleDefinition s = scaleFromText (text);
        // The stored source is normalised: line ends become LF and the missing final one is added,
        // which makes it equal to the original text.
        EXPECT_EQ (s.sourceText, lf);
        EXPECT_EQ (s.description, reference.description);
        EXPECT_EQ (s.comments, reference.comments);
        ASSERT_EQ (s.steps.size(), 12u);
        for (size_t i = 0; i < 12; ++i)
        {
            EXPECT_EQ (s.steps[i].cents, reference.steps[i].cents);
            EXPECT_EQ (s.steps[i].text, reference.steps[i].text);
        }
    }
}

TEST (ScaleText, ToneLines)
{
    const double ln2 = 0.6931471805599453;
    // Ratios expect 1200 * log2(num/den) cents and are not folded into one octave, so "5" gives
    // about 2786.3. Tones in cents report the ratio 1/1. A number is read as far as it goes: "3/2
    // the fifth." counts as cents and stops at the slash, giving 3.0, and ".abc" gives 0. Too
    // large a numerator saturates at INT64_MAX.
    const struct { const char* line; int kind; double cents; int64_t num, den; } cases[] = {
        { "3/2 ! fifth", 1, std::log (1.5) * 1200 / ln2, 3, 2 },
        { "5", 1, std::log (5.0) * 1200 / ln2, 5, 1 },
        { " 2/1", 1, 1200.0, 2, 1 },
        { "1/3", 1, std::log (1.0 / 3.0) * 1200 / ln2, 1, 3 },
        { "  81/80  syntonic", 1, std::log (81.0 / 80.0) * 1200 / ln2, 81, 80 },
        { "+7/-4", 1, std::nan (""), 7, -4 }, // opposite signs: not a number, not rejected
        { "700.0 cents", 0, 700.0, 1, 1 },
        { "-50.0", 0, -50.0, 1, 1 },
        { " 1.5e2 ", 0, 150.0, 1, 1 },
        { "3/2 the fifth.", 0, 3.0, 1, 1 },  // a '.' anywhere before '!' makes cents
        { "3/2 ! the fifth.", 1, std::log (1.5) * 1200 / ln2, 3, 2 },
        { ".abc", 0, 0.0, 1, 1 },
        { "x.", 0, 0.0, 1, 1 },
        { "99999999999999999999/1", 1, std::log (9223372036854775807.0) * 1200 / ln2, INT64_MAX, 1 },
    };
    for (const auto& c : cases)
    {
        const ScaleStep s = scaleStepFromLine (c.line, 7);
        EXPECT_EQ (s.kind, c.kind) << c.line;
        // NaN never compares equal, even to itself, so this case needs its own check.
        if (std::isnan (c.cents))
        {
            EXPECT_TRUE (std::isnan (s.cents)) << c.line;
        }
        else
        {
            EXPECT_DOUBLE_EQ (s.cents, c.cents) << c.line;
            EXPECT_DOUBLE_EQ (s.value, c.cents / 1200.0 + 1.0) << c.line;
        }
        EXPECT_EQ (s.ratioNumerator, c.num) << c.line;
        EXPECT_EQ (s.ratioDenominator, c.den) << c.line;
        EXPECT_EQ (s.text, c.line);
        EXPECT_EQ (s.lineNumber, 7);
    }
    // A known size for the fifth, written as a number, so that the formula used in the table above
    // is not checked only against itself.
    EXPECT_NEAR (scaleStepFromLine ("3/2 ! fifth", 1).cents, 701.955, 0.0005);
}

TEST (ScaleText, RejectedToneLines)
{
    // A zero on either side of the slash is rejected. The message quotes the line only up to the
    // '!', keeps its blanks, and replaces bytes that are not valid UTF-8 with the replacement
    // character.
    const struct { const char* line; const char* message; } cases[] = {
        { "0/1", "Invalid tone in SCL file.Line 7. Line is '0/1'." },
        { "3/0", "Invalid tone in SCL file.Line 7. Line is '3/0'." },
        { "abc ! text", "Invalid tone in SCL file.Line 7. Line is 'abc '." },
        { "   ", "Invalid tone in SCL file.Line 7. Line is '   '." },
        { " ! note", "Invalid tone in SCL file.Line 7. Line is ' '." },
        { "\xE9t\xC3", "Invalid tone in SCL file.Line 7. Line is '\xEF\xBF\xBDt\xEF\xBF\xBD'." },
    };
    for (const auto& c : cases)
        EXPECT_EQ (errorOf ([&] { scaleStepFromLine (c.line, 7); }), c.message) << c.line;
}

TEST (ScaleText, Errors)
{
    // The messages show how far reading got, counting comment lines as read. An empty line in
    // place of the count is an invalid count, not a line to skip, while leading blanks before the
    // number are accepted.
    const struct { std::string text; std::string message; } cases[] = {
        { "", "Incomplete SCL content. Only able to read 0 lines of data. Found content up to reading header." },
        { "!a\n!b\n!c\n", "Incomplete SCL content. Only able to read 3 lines of data. Found content up to reading header." },
        { "desc\n! c\n", "Incomplete SCL content. Only able to read 2 lines of data. Found content up to reading scale count." },
        { "desc\n\n1\n1/1\n", "Invalid SCL note count." },
        { "desc\nabc\n", "Invalid SCL note count." },
        { "desc\n0\n", "Invalid SCL note count." },
        { "desc\n-3\n", "Invalid SCL note count." },
        { "desc\n 12\n1\n2\n3\n4\n5\n", "Read fewer notes than count in file. Count = 12 notes. Array size = 5" },
        // A count from the text is never used to allocate; a huge one saturates.
        { "desc\n2000000000\n3/2\n", "Read fewer notes than count in file. Count = 2000000000 notes. Array size = 1" },
        { "desc\n99999999999999999999\n", "Read fewer notes than count in file. Count = 2147483647 notes. Array size = 0" },
        { "desc\n2\n3/2\n0/1\n", "Invalid tone in SCL file.Line 4. Line is '0/1'." },
    };
    for (const auto& c : cases)
        EXPECT_EQ (scaleError (c.text), c.message) << c.text;
}

TEST (ScaleText, CommentsEmptyLinesAndTrailingLines)
{
    // Empty lines before the last counted tone are skipped as tones but recorded among the
    // comments. Once three tones are read, further lines starting with '!' are still recorded,
    // while the junk line and the empty line after it are dropped. The text lacks a final line
    // end, which the stored source gains.
    const std::string text = "!  \t\n"
                             "\n"          // empty description
                             " 3 notes\n"
                             "! inner\n"
                             "\n"
                             "5/4\n"
                             "\n"
                             "3/2\n"
                             "2\n"
                             "! after\n"
                             "junk that is not a tone\n"
                             "\n"
                             "! named?";
    std::istringstream in (text);
    const ScaleDefinition s = scaleFromStream (in);
    EXPECT_EQ (s.name, ""); // the first comment is blank; later ones do not name the scale
    EXPECT_EQ (s.description, "");
    EXPECT_EQ (s.noteCount, 3);
    ASSERT_EQ (s.steps.size(), 3u);
    EXPECT_EQ (s.steps[0].lineNumber, 6);
    EXPECT_EQ (s.steps[1].lineNumber, 8);
    EXPECT_EQ (s.steps[2].lineNumber, 9);
    EXPECT_EQ (s.comments, (std::vector<std::string> { "!  \t", "! inner", "", "", "! after", "! named?" }));
    EXPECT_EQ (s.sourceText, text + "\n");
}

TEST (ScaleText, NameIsTheFirstCommentTrimmed)
{
    // The naming comment may come after the description; blanks and tabs around it are removed.
    std::istringstream in ("desc\n!\t My scale.scl \t\n! other\n1\n2/1\n");
    const ScaleDefinition s = scaleFromStream (in);
    EXPECT_EQ (s.name, "My scale.scl");
    EXPECT_EQ (s.description, "desc");
}

TEST (ScaleText, NumbersIgnoreTheProcessLocale)
{
    // The object needs a name: an unnamed temporary would be destroyed at the end of this line,
    // before the text is read.
    const CommaLocale comma;
    const ScaleDefinition s = scaleFromText ("d\n3\n701.955\n1,5\n1200.0\n");
    // A parser that followed a decimal-comma locale would stop at the '.' and return 701.
    EXPECT_DOUBLE_EQ (s.steps[0].cents, 701.955);
    EXPECT_EQ (s.steps[1].kind, 1); // no '.', so a ratio: "1,5" reads as 1
    EXPECT_DOUBLE_EQ (s.steps[2].cents, 1200.0);
}
