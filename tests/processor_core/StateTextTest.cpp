/*
 * Checks the parsers that read saved state from text: numbers, controller assignments, base64
 * blocks, and the tests a document must pass on nesting, ending and encoding. Most cases are
 * tables or short literals, with malformed input next to valid input. Numbers fall back to a
 * defined value when they cannot be read, while base64 decoding and the document checks answer
 * with true or false.
 */
#include "processor/core/StateText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

TEST (StateText, IntegersReadLikePercentDButSaturate)
{
    // White space and one sign may come first, then digits up to the first other character, so
    // "12.9" gives 12. Text without digits gives 0, and a value beyond int32_t stops at the nearer
    // limit.
    const struct { const char* text; int32_t expected; } cases[] = {
        { "12", 12 },       { "  -7x", -7 },  { "+5", 5 },     { "abc", 0 },
        { "", 0 },          { "-", 0 },       { "12.9", 12 },  { "\t\n 3", 3 },
        { "2147483647", 2147483647 },         { "2147483648", 2147483647 },
        { "99999999999999999999999", 2147483647 },
        { "-2147483648", std::numeric_limits<int32_t>::min() },
        { "-99999999999", std::numeric_limits<int32_t>::min() },
    };
    for (const auto& c : cases)
        EXPECT_EQ (statetext::parseInt (c.text), c.expected) << c.text;
}

TEST (StateText, DoublesReadTheSameInEveryLocaleAndNeverOverflow)
{
    // The second argument is what comes back when no number can be read. With -1.0 a failure
    // cannot be mistaken for a parsed 0.
    EXPECT_EQ (statetext::parseDouble ("0.25", -1.0), 0.25);
    EXPECT_EQ (statetext::parseDouble (" 1", -1.0), 1.0);
    EXPECT_EQ (statetext::parseDouble ("-0.5", -1.0), -0.5);
    EXPECT_EQ (statetext::parseDouble ("+1e-05", -1.0), 1e-05);
    // The comparison is exact: this is the float nearest 0.3 written out as a double, and it must
    // survive without rounding.
    EXPECT_EQ (statetext::parseDouble ("0.30000001192092896", -1.0), 0.30000001192092896);
    EXPECT_EQ (statetext::parseDouble ("abc", -1.0), -1.0);
    EXPECT_EQ (statetext::parseDouble ("", -1.0), -1.0);
    // A plus may stand before a number but not before a second sign.
    EXPECT_EQ (statetext::parseDouble ("+-1", -1.0), -1.0);
    EXPECT_TRUE (std::isnan (statetext::parseDouble ("nan", -1.0)));
    // The exponent does not even fit an int, yet the text counts as a number: it goes to infinity
    // with its sign, or to 0 for a negative exponent, and not to the fallback.
    EXPECT_EQ (statetext::parseDouble ("1e999999999999999999", -1.0), std::numeric_limits<double>::infinity());
    EXPECT_EQ (statetext::parseDouble ("-1e999999999999999999", -1.0), -std::numeric_limits<double>::infinity());
    EXPECT_EQ (statetext::parseDouble ("1e-999999999999999999", -1.0), 0.0);
}

TEST (StateText, ControllerAssignments)
{
    // The fields are range, pitch, amp and egBias, in that order. A range too large for int32_t
    // reads as 0 but still counts as parsed, so the three switches after it are read; the "x" in
    // "7 x 1 1" ends the reading instead.
    const struct { const char* text; int32_t range; bool pitch, amp, egBias; } cases[] = {
        { "50 1 0 1", 50, true, false, true },
        { "200 1 0 1", 0, true, false, true },       // range out of 0..127 reads as 0
        { "127 0 5 -1", 127, false, true, true },    // any value but 0 is on
        { "-3 0 0 0", 0, false, false, false },
        { "", 0, false, false, false },
        { "7 x 1 1", 7, false, false, false },       // fields after one that does not parse stay 0
        { "99999999999 1 1 1", 0, true, true, true },
        { "  12   1", 12, true, false, false },
    };
    for (const auto& c : cases)
    {
        const auto a = statetext::parseControllerAssignment (c.text);
        EXPECT_EQ (a.range, c.range) << c.text;
        EXPECT_EQ (a.pitch, c.pitch) << c.text;
        EXPECT_EQ (a.amp, c.amp) << c.text;
        EXPECT_EQ (a.egBias, c.egBias) << c.text;
    }
}

// JUCE's base64 form: "<size>.<characters>", alphabet ".A-Za-z0-9+", six bits per character,
// lowest bit first. The texts below are what juce::MemoryBlock::toBase64Encoding writes.
TEST (StateText, Base64BlocksDecodeBitForBit)
{
    std::vector<uint8_t> out;
    // "A" has index 1 and "." index 0, so the bits come out as 0x01. One byte needs two
    // characters, since one carries only six bits.
    ASSERT_TRUE (statetext::decodeBase64Block ("1.A.", out));
    EXPECT_EQ (out, std::vector<uint8_t> ({ 0x01 }));
    // "+" is index 63, all six bits set; four of them make 24 bits, exactly three bytes.
    ASSERT_TRUE (statetext::decodeBase64Block ("3.++++", out));
    EXPECT_EQ (out, std::vector<uint8_t> ({ 0xFF, 0xFF, 0xFF }));
    ASSERT_TRUE (statetext::decodeBase64Block ("0.", out));
    EXPECT_TRUE (out.empty());
    // Characters outside the alphabet are skipped, as JUCE does.
    ASSERT_TRUE (statetext::decodeBase64Block ("1.A\n.", out));
    EXPECT_EQ (out, std::vector<uint8_t> ({ 0x01 }));
}

TEST (StateText, Base64SizesThatTheTextCannotHoldAreRefused)
{
    // The 9 shows that a refused text leaves the caller's buffer as it was. In "2.AA" two
    // characters give 12 bits where 16 are needed.
    std::vector<uint8_t> out { 9 };
    for (const char* text : { "no dot", "-1.AAAA", "2.AA", "2000000000.AB", "-2147483648.", "99999999999999.A" })
    {
        EXPECT_FALSE (statetext::decodeBase64Block (text, out)) << text;
        EXPECT_EQ (out, std::vector<uint8_t> ({ 9 })) << text;
    }
}

TEST (StateText, ElementDepth)
{
    // a, c and d nest three deep; the self-closing b sits at level 2 and opens nothing for what
    // follows.
    EXPECT_TRUE (statetext::elementDepthWithin ("<a x=\"1\"><b/><c><d>t</d></c></a>", 3));
    EXPECT_FALSE (statetext::elementDepthWithin ("<a><c><d>t</d></c></a>", 2));
    // Closing markers in text, quoted values, comments or CDATA close nothing.
    EXPECT_FALSE (statetext::elementDepthWithin ("<a>x/><b q='/>'>x/><!-- </b> --><![CDATA[</b>]]><c/></b></a>", 1));
    // The declaration, the DOCTYPE and the tags inside the comment do not count, which leaves a
    // alone at depth 1.
    EXPECT_TRUE (statetext::elementDepthWithin ("<?xml version=\"1.0\"?><!DOCTYPE x><a><!-- <b><b><b> --></a>", 1));

    // The tags are never closed; the 33rd already passes the limit of 32.
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    EXPECT_FALSE (statetext::elementDepthWithin (deep, 32));
    EXPECT_TRUE (statetext::elementDepthWithin ("", 0));
}

TEST (StateText, AWholeDocumentEndsWithATag)
{
    EXPECT_TRUE (statetext::endsWithTag ("<a x=\"1\"/>"));
    // The explicit length 9 keeps the newline and the zero byte in the view; both may follow the
    // last tag.
    EXPECT_TRUE (statetext::endsWithTag (std::string_view ("<a></a>\n\0", 9)));
    // This text is cut inside a quoted value, the next one between attributes.
    EXPECT_FALSE (statetext::endsWithTag ("<a x=\"1\" y=\"2"));
    EXPECT_FALSE (statetext::endsWithTag ("<a x=\"1\" "));
    EXPECT_FALSE (statetext::endsWithTag (""));
}

TEST (StateText, OnlyWellFormedUtf8IsParsed)
{
    EXPECT_TRUE (statetext::isWellFormedUtf8 ("<a n=\"Caf\xC3\xA9\"/>"));
    EXPECT_TRUE (statetext::isWellFormedUtf8 (std::string_view ("<a/>\0\xFF", 6)));  // after the zero byte
    EXPECT_TRUE (statetext::isWellFormedUtf8 (""));
    EXPECT_FALSE (statetext::isWellFormedUtf8 ("<a n=\"\xB6\"/>"));       // a stray continuation byte
    EXPECT_FALSE (statetext::isWellFormedUtf8 ("<a n=\"\xE2\x82\"/>"));   // cut off
    // The same byte passed above behind a zero byte; here nothing ends the text before it.
    EXPECT_FALSE (statetext::isWellFormedUtf8 ("<a/>\xFF\xFF"));
}
