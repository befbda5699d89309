/*
 * Checks how parseFmxProgramList finds program images in a longer byte stream. The tests join
 * headers, 8-byte markers and images into one vector, parse it, and compare the names in order,
 * then the details of single programs. An image counts when a marker of the stream's byte order
 * stands before it, and its bytes run to the next such marker or to the end of the stream. The
 * second byte of the stream decides which byte order is searched for first.
 */
#include "engine/fmx/FmxProgramFormat.h"
#include "engine/fmx/FmxProgramList.h"
#include "tests/support/FmxImages.h"

#include <gtest/gtest.h>

#include <string>

using xdsp::FmxProgram;
using fmxtest::bigEndianImage;

namespace
{
// The two markers are the same pair of 32-bit words, 0x66 and 0x20BD, in the two byte orders.
const std::vector<uint8_t> kLittleMarker = { 0x66, 0, 0, 0, 0xBD, 0x20, 0, 0 };
const std::vector<uint8_t> kBigMarker = { 0, 0, 0, 0x66, 0, 0, 0x20, 0xBD };

// Default fields with another name, so the size is 1246 bytes plus the length of the name, 34
// trailing zeros included.
std::vector<uint8_t> image (const std::string& name)
{
    FmxProgram p;
    p.name = name;
    return serializeFmxProgram (p);
}

void append (std::vector<uint8_t>& stream, const std::vector<uint8_t>& bytes)
{
    stream.insert (stream.end(), bytes.begin(), bytes.end());
}

// Keeps the order of the list, so one comparison covers the number of programs, their names and
// their sequence.
std::vector<std::string> names (const std::vector<FmxProgram>& programs)
{
    std::vector<std::string> out;
    for (const auto& p : programs)
        out.push_back (p.name);
    return out;
}
} // namespace

TEST (FmxProgramList, ThreeProgramsBehindAHeader)
{
    std::vector<uint8_t> stream = { 'F', 'M', 'X', 'L', 3, 0, 0, 0 };
    for (const char* n : { "ONE", "TWO", "THREE" })
    {
        append (stream, kLittleMarker);
        append (stream, image (n));
    }
    const auto list = parseFmxProgramList (stream.data(), stream.size());
    // ASSERT rather than EXPECT in these tests where later lines index the list or depend on its
    // size.
    ASSERT_EQ (names (list), (std::vector<std::string> { "ONE", "TWO", "THREE" }));
    for (const auto& p : list)
    {
        EXPECT_FALSE (p.bigEndianSource);
        // The source bytes start after the marker and stop before the next one; otherwise they
        // would differ from a freshly made image of the same name.
        EXPECT_EQ (p.sourceBytes, image (p.name));
        EXPECT_EQ (p.trailingBytes.size(), 34u);
        EXPECT_EQ (p.ratioQ16[0], 65536);
    }
}

// The first 128 programs are kept and the remaining two dropped without failing the whole list.
TEST (FmxProgramList, AtMost128Programs)
{
    std::vector<uint8_t> stream;
    for (int i = 0; i < 130; ++i)
    {
        append (stream, kLittleMarker);
        append (stream, image ("P" + std::to_string (i)));
    }
    const auto list = parseFmxProgramList (stream.data(), stream.size());
    ASSERT_EQ (list.size(), 128u);
    EXPECT_EQ (list.front().name, "P0");
    EXPECT_EQ (list.back().name, "P127");
}

TEST (FmxProgramList, ByteOrderFromTheMarker)
{
    // Big-endian stream whose second byte is not 2: found by the second search.
    std::vector<uint8_t> big = { 0, 7, 0, 0, 0, 0, 0, 0 };
    for (const char* n : { "BE1", "BE2" })
    {
        append (big, kBigMarker);
        append (big, bigEndianImage (n));
    }
    auto list = parseFmxProgramList (big.data(), big.size());
    ASSERT_EQ (names (list), (std::vector<std::string> { "BE1", "BE2" }));
    EXPECT_TRUE (list[0].bigEndianSource);
    EXPECT_EQ (list[0].ratio[0], 1.0f);
    EXPECT_EQ (list[0].envelopes[0].time[1], 500.0f);
    EXPECT_EQ (list[1].sourceBytes, bigEndianImage ("BE2"));

    // The same stream with second byte 2: found by the first search.
    big[1] = 2;
    EXPECT_EQ (parseFmxProgramList (big.data(), big.size()).size(), 2u);

    // Little-endian stream whose second byte is 2: found by the second search.
    std::vector<uint8_t> little = { 0, 2, 0, 0 };
    // The four bytes in front put the marker at offset 4, so it is found at a position that is not
    // a multiple of its own length.
    append (little, kLittleMarker);
    append (little, image ("LE"));
    list = parseFmxProgramList (little.data(), little.size());
    ASSERT_EQ (names (list), (std::vector<std::string> { "LE" }));
    EXPECT_FALSE (list[0].bigEndianSource);
}

TEST (FmxProgramList, OnlyMarkedAndParsingImagesCount)
{
    // An image without a marker in front is header; a damaged image is left out.
    std::vector<uint8_t> stream = image ("UNMARKED");
    append (stream, kLittleMarker);
    append (stream, image ("GOOD1"));
    append (stream, kLittleMarker);
    auto damaged = image ("DAMAGED");
    // The cut falls inside the fields, which need more than 1200 bytes. The slice ends at the next
    // marker, so the parser cannot fill the gap with bytes of GOOD2, and the scan goes on after
    // the refusal.
    damaged.resize (600);
    append (stream, damaged);
    append (stream, kLittleMarker);
    append (stream, image ("GOOD2"));
    EXPECT_EQ (names (parseFmxProgramList (stream.data(), stream.size())),
               (std::vector<std::string> { "GOOD1", "GOOD2" }));

    // Markers of the other order inside a little-endian stream are data, not boundaries.
    std::vector<uint8_t> mixed;
    append (mixed, kLittleMarker);
    append (mixed, image ("A"));
    append (mixed, kBigMarker);
    append (mixed, image ("B"));
    const auto list = parseFmxProgramList (mixed.data(), mixed.size());
    ASSERT_EQ (names (list), (std::vector<std::string> { "A" }));
    // A's slice has no little-endian marker to end it and runs to the end of the stream. Its own
    // 34 zeros, the 8-byte marker and B's 1247 bytes make 1289 trailing bytes.
    EXPECT_EQ (list[0].trailingBytes.size(), 34u + 8u + image ("B").size());
}

// None of these streams gives a program, and none is treated as an error: the result is an empty
// list. The null pointer comes with a size of 100, so the pointer has to be checked apart from the
// size.
TEST (FmxProgramList, ShortOrUnmarkedStreamsAreEmpty)
{
    std::vector<uint8_t> fifteen (15, 0);
    // A full marker with seven bytes behind it, too few for any image.
    std::copy (kLittleMarker.begin(), kLittleMarker.end(), fifteen.begin());
    EXPECT_TRUE (parseFmxProgramList (fifteen.data(), fifteen.size()).empty());
    const auto plain = image ("NO MARKER");
    EXPECT_TRUE (parseFmxProgramList (plain.data(), plain.size()).empty());
    EXPECT_TRUE (parseFmxProgramList (nullptr, 100).empty());

    // A marker at the very end with nothing behind it gives nothing.
    std::vector<uint8_t> tail (16, 1);
    append (tail, kLittleMarker);
    EXPECT_TRUE (parseFmxProgramList (tail.data(), tail.size()).empty());
}
