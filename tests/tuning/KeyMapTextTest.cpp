/*
 * Parses key-mapping texts into a KeyMap and compares the fields, or takes the error text through
 * mapError and compares it word for word, with its line number and character code. The readers
 * leave the cleaned-up source in the KeyMap, so line ends are checked there too. Two tests put a
 * CommaLocale in place partway through; it changes the global locale until the end of its scope,
 * and what is built after it must come out as before. The last test calls the integer readers
 * directly.
 */
#include "CommaLocale.h"
#include "TuningErrorText.h"
#include "tuning/KeyMapText.h"
#include "tuning/TextNumbers.h"
#include "tuning/TuningError.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace Tunings;

namespace
{
// The parsed map is thrown away, since the error cases need just the text of the failure.
std::string mapError (const std::string& text)
{
    return errorOf ([&] { keyMapFromText (text); });
}

// Header of a mapping: size, first key, last key, middle note, reference key, frequency,
// octave degree; one a line.
std::string header (const std::string& size, const std::string& octaveDegree = "12")
{
    return size + "\n0\n127\n60\n69\n440.0\n" + octaveDegree + "\n";
}
} // namespace

TEST (KeyMap, Defaults)
{
    const KeyMap k;
    EXPECT_EQ (k.mapSize, 0);
    EXPECT_EQ (k.firstKey, 0);
    EXPECT_EQ (k.lastKey, 127);
    EXPECT_EQ (k.middleNote, 60);
    EXPECT_EQ (k.referenceKey, 60);
    EXPECT_EQ (k.referenceFrequency, 261.62556530059874);
    // The pitch is the frequency as a multiple of MIDI key 0's 8.1758 Hz: 261.6256 / 8.1758 = 32,
    // five octaves up.
    EXPECT_EQ (k.referencePitch, 32.0);
    EXPECT_EQ (k.octaveDegree, 0);
    EXPECT_TRUE (k.entries.empty());
    EXPECT_EQ (k.name, "");
    // The text rounds the frequency to three decimals, while the field above keeps its full
    // precision.
    EXPECT_EQ (k.sourceText, "! Default KBM file\n0\n0\n127\n60\n60\n261.626\n0\n");

    // k was built under the earlier locale. A default text formatted with the global locale would
    // now hold "261,626" and differ from it.
    const CommaLocale comma;
    EXPECT_EQ (KeyMap().sourceText, k.sourceText);
}

TEST (KeyMapText, TwelveKeyMapping)
{
    std::string text = "! twelve\n" + header ("12");
    // Key 3 is written as "x", the mark of an unmapped key, which comes back as -1 in the entries.
    for (int i = 0; i < 12; ++i)
        text += (i == 3 ? "x" : std::to_string (i)) + "\n";
    // All twelve keys have been read by here, so the letters and the '-' in the tail are not
    // tested; in a header line they would be errors. The tail still has to appear in sourceText.
    text += "! tail\nanything -at all\n";
    const KeyMap k = keyMapFromText (text);
    EXPECT_EQ (k.name, "Mapping from patch");
    EXPECT_EQ (k.mapSize, 12);
    EXPECT_EQ (k.middleNote, 60);
    EXPECT_EQ (k.referenceKey, 69);
    EXPECT_EQ (k.referenceFrequency, 440.0);
    EXPECT_DOUBLE_EQ (k.referencePitch, 440.0 / 8.17579891564371);
    EXPECT_NEAR (k.referencePitch, 53.81737, 0.00001);
    EXPECT_EQ (k.octaveDegree, 12);
    EXPECT_EQ (k.entries, (std::vector<int> { 0, 1, 2, -1, 4, 5, 6, 7, 8, 9, 10, 11 }));
    EXPECT_EQ (k.sourceText, text);

    // The name comes from the text reader; the same mapping read from a stream has none.
    std::istringstream in (text);
    EXPECT_EQ (keyMapFromStream (in).name, "");
}

TEST (KeyMapText, LinearMappingIgnoresTheRestUntested)
{
    // With a map size of 0 reading stops after the header. The letters, the empty line and the tab
    // that follow would otherwise each raise an error.
    const KeyMap k = keyMapFromText (header ("0", "0") + "garbage\n\n-5\t!\n");
    EXPECT_EQ (k.mapSize, 0);
    EXPECT_TRUE (k.entries.empty());
    EXPECT_EQ (k.octaveDegree, 0);
}

TEST (KeyMapText, LineEndsAndNumbers)
{
    const std::string lf = "! m\n" + header ("2", "2") + "0\n1\n";
    for (const std::string& end : { std::string ("\r\n"), std::string ("\r") })
    {
        // Rewrites the line ends of the same mapping, so that both styles must give back the LF
        // text exactly: a CR LF pair counts as one line end, not as a line end and an empty line.
        std::string text;
        for (char c : lf)
            text += c == '\n' ? end : std::string (1, c);
        const KeyMap k = keyMapFromText (text);
        EXPECT_EQ (k.sourceText, lf);
        EXPECT_EQ (k.entries, (std::vector<int> { 0, 1 }));
        EXPECT_EQ (k.referenceFrequency, 440.0);
    }

    // '.' must stay the decimal point under this locale: a reader that followed it would not get
    // 440.125 from the text.
    const CommaLocale comma;
    const KeyMap k = keyMapFromText ("0\n0\n127\n60.5\n 69\n440.125\n0\n");
    EXPECT_EQ (k.middleNote, 60); // passes the test, read as int
    EXPECT_EQ (k.referenceKey, 69);
    EXPECT_EQ (k.referenceFrequency, 440.125);
    // Out-of-range numbers saturate instead of overflowing.
    EXPECT_EQ (keyMapFromText ("0\n0\n127\n99999999999\n60\n440\n0\n").middleNote, 2147483647);
}

TEST (KeyMapText, Errors)
{
    using namespace std::string_literals;
    const struct { std::string text; std::string message; } cases[] = {
        { "", "Incomplete KBM stream. Only able to read 0 lines. Read up to map size." },
        { "! only\n", "Incomplete KBM stream. Only able to read 1 lines. Read up to map size." },
        { "12\n", "Incomplete KBM stream. Only able to read 1 lines. Read up to first midi note." },
        { "12\n0\n", "Incomplete KBM stream. Only able to read 2 lines. Read up to last midi note." },
        { "12\n0\n127\n", "Incomplete KBM stream. Only able to read 3 lines. Read up to scale zero note." },
        { "12\n0\n127\n60\n", "Incomplete KBM stream. Only able to read 4 lines. Read up to scale reference note." },
        { "12\n0\n127\n60\n69\n", "Incomplete KBM stream. Only able to read 5 lines. Read up to scale reference frequency." },
        { "12\n0\n127\n60\n69\n440\n", "Incomplete KBM stream. Only able to read 6 lines. Read up to scale degree." },
        { header ("12") + "0\n1\n2\n3\n4\n5\n6\n",
          "Different number of keys than mapping file indicates. Count is 12 and we parsed 7 keys." },
        { header ("x") + "0\n1\n2\n",
          "Different number of keys than mapping file indicates. Count is -1 and we parsed 3 keys." },
        { header ("99999999999") + "0\n",
          "Different number of keys than mapping file indicates. Count is 2147483647 and we parsed 1 keys." },
        { "! c\n12\n0\n127\n60 ! middle C\n", "Invalid line 5. line='60 ! middle C'. Bad character is '!/33'" },
        { "12\n0\n\t127\n", "Invalid line 3. line='\t127'. Bad character is '\t/9'" },
        { "-5\n", "Invalid line 1. line='-5'. Bad character is '-/45'" },
        { "12\n0\n127\n60\n69\n4.4e2\n", "Invalid line 6. line='4.4e2'. Bad character is 'e/101'" },
        { "12\n0\n127\n60\n69\n440\n12\n0\n+1\n", "Invalid line 9. line='+1'. Bad character is '+/43'" },
        { "12\nxx\n", "Invalid line 2. line='xx'. Bad character is 'x/120'" },
        // A bad byte of 128-255 keeps the message valid UTF-8: the whole character it starts,
        // or U+FFFD when it starts none; the code is the signed byte.
        { "12\n\xC3\xA9\n", "Invalid line 2. line='\xC3\xA9'. Bad character is '\xC3\xA9/-61'" },
        { "12\n1\xFF\n", "Invalid line 2. line='1\xEF\xBF\xBD'. Bad character is '\xEF\xBF\xBD/-1'" },
        { "12\n\xA9\n", "Invalid line 2. line='\xEF\xBF\xBD'. Bad character is '\xEF\xBF\xBD/-87'" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (mapError (c.text), c.message) << c.text;
}

TEST (KeyMapText, EmptyLineReportsNul)
{
    // The message holds the NUL character itself, so what() ends just after the quote.
    for (const std::string text : { "\n", "12\n0\n127\n60\n\n", "2\n0\n127\n60\n69\n440\n2\n0\n\n1\n" })
    {
        // Searching backwards from position 0 can match at the start alone, so this tests the
        // prefix. The line number is left out because the empty line stands at a different place
        // in each text: first, in the header, and among the keys.
        const std::string message = mapError (text);
        EXPECT_EQ (message.rfind ("Invalid line ", 0), 0u) << text;
        const std::string end = "'. Bad character is '";
        // Without this the subtraction below could wrap around and substr would throw.
        ASSERT_GE (message.size(), end.size()) << text;
        EXPECT_EQ (message.substr (message.size() - end.size()), end) << text;
    }
    EXPECT_EQ (mapError ("\n"), "Invalid line 1. line=''. Bad character is '");
    // Testing stops at a NUL inside a line.
    const KeyMap k = keyMapFromText (std::string ("0\n0\n127\n6\0-x\n60\n440\n0\n", 22));
    // The length of 22 is passed because a string built from the bare literal would end at the
    // NUL. The '-' behind the NUL would be an error if testing went on, and the number ends there
    // too, giving 6.
    EXPECT_EQ (k.middleNote, 6);
}

TEST (TextNumbers, SaturatingLikeAtoi)
{
    // Leading blanks and one sign are skipped, and reading ends at the first non-digit, so "- 7"
    // has no digits and gives 0. Beyond the range the nearest limit is returned: 2147483648 is cut
    // to 2147483647 as an int but kept as an int64. The lowest int is written as -2147483647 - 1
    // because 2147483648 does not fit an int.
    const struct { const char* text; int asInt; int64_t asInt64; } cases[] = {
        { "", 0, 0 }, { "abc", 0, 0 }, { "  \t+12x", 12, 12 }, { "-7", -7, -7 }, { "- 7", 0, 0 },
        { "2147483647", 2147483647, 2147483647 }, { "2147483648", 2147483647, 2147483648 },
        { "-2147483648", -2147483647 - 1, -2147483648LL }, { "-2147483649", -2147483647 - 1, -2147483649LL },
        { "9223372036854775807", 2147483647, INT64_MAX }, { "9223372036854775808", 2147483647, INT64_MAX },
        { "-9223372036854775808", -2147483647 - 1, INT64_MIN }, { "-99999999999999999999999", -2147483647 - 1, INT64_MIN },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (leadingInt (c.text), c.asInt) << c.text;
        EXPECT_EQ (leadingInt64 (c.text), c.asInt64) << c.text;
    }
}
