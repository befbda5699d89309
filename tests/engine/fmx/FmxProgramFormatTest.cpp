/*
 * Checks the reader and writer of the FmxProgram binary image against a second, hand-written
 * description of the same layout. A test builds a program, turns it into bytes with
 * serializeFmxProgram or ImageWriter, may alter bytes at computed offsets, then parses the result
 * into another program and compares. The parse result is the number of bytes understood, with 0
 * meaning refused; whatever follows those bytes lands in trailingBytes. A change of layout has to
 * be made in ImageWriter::write and in the hand-computed offsets of the tests as well.
 */
#include "engine/fmx/FmxProgramFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using xdsp::FmxProgram;

namespace
{
// An independent writer of the image in either byte order, for images the serializer never
// makes (big-endian) and to cross-check its layout. `counts` overrides the section counts.
struct ImageWriter
{
    bool bigEndian;
    // Grows with each call and is never cleared, so one writer serves one image; writeImage makes
    // a fresh one for each call.
    std::vector<uint8_t> out;

    // The shift brings the wanted byte to the bottom and the cast drops the rest. For v = 8,
    // little-endian order gives 08 00 00 00 and big-endian order 00 00 00 08.
    void u32 (uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out.push_back (static_cast<uint8_t> (v >> (bigEndian ? 24 - 8 * i : 8 * i)));
    }
    // Goes through the bit pattern, so a float follows the same byte order as an integer and loses
    // no bits on the way.
    void f32 (float f)
    {
        uint32_t bits;
        std::memcpy (&bits, &f, 4);
        u32 (bits);
    }
    // A 32-bit length, then the characters without a terminator. There is no length limit, which
    // StringLengthLimit relies on to make a 4097-character comment.
    void str (const std::string& s)
    {
        u32 (static_cast<uint32_t> (s.size()));
        out.insert (out.end(), s.begin(), s.end());
    }
    // Copies memory as it stands, so it suits arrays of one-byte elements. Floats passed here
    // would come out in host order whatever bigEndian says, which is why ratio and offsetHz go
    // through f32.
    template <typename T>
    void raw (const T& v)
    {
        const auto* b = reinterpret_cast<const uint8_t*> (&v);
        out.insert (out.end(), b, b + sizeof v);
    }
    // `count` is the index of the last point, not the number of points, so count + 1 floats follow
    // the count byte: a count of 2 takes 1 + 3 * 4 = 13 bytes. Nothing is clamped, so the caller
    // must keep the count inside the point arrays.
    void section (const float* v, int count)
    {
        out.push_back (static_cast<uint8_t> (count));
        for (int j = 0; j <= count; ++j)
            f32 (v[j]);
    }

    // Between the strings and the first section lie 438 bytes of fixed size, and the matrix after
    // the last section takes 99. For the default program, whose counts are all 2 and whose strings
    // take 20 bytes, this gives 20 + 438 + 27 * 13 + 24 * 13 + 99 = 1220 bytes before the trailing
    // ones.
    std::vector<uint8_t> write (const FmxProgram& p, const std::vector<uint8_t>& trailing)
    {
        str (p.name);
        str (p.comment);
        str (p.author);
        raw (p.stamp);
        raw (p.globals);
        raw (p.unitOn);
        raw (p.envTempoSync);
        // Loop end goes before loop start, and a field is written for all nine envelopes before
        // the next field begins.
        for (const auto& e : p.envelopes)
            out.push_back (static_cast<uint8_t> (e.loopEnd));
        for (const auto& e : p.envelopes)
            out.push_back (static_cast<uint8_t> (e.loopStart));
        // The last point is stored here and again as the count byte of the sections. The parser
        // goes by the sections, as CountsComeFromTheSections shows.
        for (const auto& e : p.envelopes)
            out.push_back (static_cast<uint8_t> (e.lastPoint));
        raw (p.headerReserved);
        raw (p.unitWave);
        for (float f : p.ratio)
            f32 (f);
        for (float f : p.offsetHz)
            f32 (f);
        raw (p.velocitySens);
        raw (p.keyRate);
        raw (p.velocityRate);
        raw (p.modTable);
        // Sections are grouped by field, not by envelope: nine of times, then nine of levels, then
        // nine of slopes. The place of a section therefore depends on the counts of all sections
        // before it.
        for (const auto& e : p.envelopes)
            section (e.time, e.lastPoint);
        for (const auto& e : p.envelopes)
            section (e.level, e.lastPoint);
        for (const auto& e : p.envelopes)
            section (e.slope, e.lastPoint);
        for (const auto& c : p.curves)
            section (c.key, c.lastPoint);
        for (const auto& c : p.curves)
            section (c.value, c.lastPoint);
        for (const auto& c : p.curves)
            section (c.shape, c.lastPoint);
        raw (p.matrix);
        out.insert (out.end(), trailing.begin(), trailing.end());
        return out;
    }
};

std::vector<uint8_t> writeImage (bool bigEndian, const FmxProgram& p, const std::vector<uint8_t>& trailing)
{
    ImageWriter w { bigEndian, {} };
    return w.write (p, trailing);
}

// A program that exercises every field with distinct values.
FmxProgram richProgram()
{
    FmxProgram p;
    p.name = "Bell Pad";
    p.comment = "two carriers";
    p.author = "kv";
    const uint8_t stamp[4] = { 1, 2, 3, 4 };
    std::memcpy (p.stamp, stamp, 4);
    // The largest value is 73 * 3 + 1 = 220, so no byte wraps and no two are equal; a shift by one
    // position would show.
    for (int i = 0; i < 74; ++i)
        p.globals[i] = static_cast<uint8_t> (i * 3 + 1);
    for (int u = 0; u < 9; ++u)
    {
        p.unitOn[u] = static_cast<uint8_t> (u & 1);
        p.unitWave[u] = static_cast<uint8_t> (u + 2);
        p.envTempoSync[u] = static_cast<uint8_t> (u == 3);
        p.headerReserved[u] = static_cast<uint8_t> (200 + u);
        p.ratio[u] = 0.5f + static_cast<float> (u);
        p.offsetHz[u] = -1.25f * static_cast<float> (u);
        // Negative values make a lost sign visible; the lowest here is -80, well inside int8_t.
        p.velocitySens[u] = static_cast<int8_t> (-10 * u);
        p.keyRate[u] = static_cast<int8_t> (u);
        p.velocityRate[u] = static_cast<int8_t> (-u);
        auto& e = p.envelopes[u];
        // The counts run from 1 to 9, so the sections differ in length and a reader that assumed a
        // fixed length would lose its place.
        e.lastPoint = u + 1;
        for (int j = 0; j <= e.lastPoint; ++j)
        {
            e.time[j] = 10.0f * static_cast<float> (j + u);
            e.level[j] = 0.1f * static_cast<float> (j);
            e.slope[j] = 0.05f * static_cast<float> (j + 1);
        }
        e.loopStart = u % 3;
        e.loopEnd = u % 4 + 1;
    }
    // r * 9 + c runs from 0 to 197, so the cells hold -100 to 97 without a repeat and a mix-up of
    // rows and columns would show.
    for (int r = 0; r < 22; ++r)
        for (int c = 0; c < 9; ++c)
            p.modTable[r][c] = static_cast<int8_t> ((r * 9 + c) % 201 - 100);
    for (int c = 0; c < 8; ++c)
    {
        auto& cv = p.curves[c];
        cv.lastPoint = 3;
        for (int j = 0; j <= 3; ++j)
        {
            cv.key[j] = 30.0f * static_cast<float> (j);
            cv.value[j] = static_cast<float> (c - j);
            cv.shape[j] = 0.25f;
        }
    }
    // Again without repeats: from -50 in the first cell to 8 * 11 + 10 - 50 = 48 in the last.
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 11; ++c)
            p.matrix[r][c] = static_cast<int8_t> (r * 11 + c - 50);
    return p;
}

// Parses an image that is expected to be accepted. `known` receives the count of understood bytes,
// which leaves out the trailing ones.
FmxProgram parseOk (const std::vector<uint8_t>& bytes, bool bigEndian = false, size_t* known = nullptr)
{
    // Starting from blank() rather than from the defaults keeps a default value from hiding a
    // field the parser failed to fill.
    FmxProgram p = FmxProgram::blank();
    const size_t n = parseFmxProgram (bytes.data(), bytes.size(), bigEndian, p);
    // Has to be EXPECT, since the ASSERT macros return without a value and do not compile in a
    // function that returns one. After a failure the caller still gets the program as the parser
    // left it.
    EXPECT_NE (n, 0u);
    if (known != nullptr)
        *known = n;
    return p;
}

// For tests that care only whether the image is accepted: 0 means refused.
size_t parseSize (const std::vector<uint8_t>& bytes, bool bigEndian = false)
{
    FmxProgram p = FmxProgram::blank();
    return parseFmxProgram (bytes.data(), bytes.size(), bigEndian, p);
}

// Overwrites four bytes in place, little-endian only; at + 3 must lie inside the vector.
void putU32 (std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t> (i)] = static_cast<uint8_t> (v >> (8 * i));
}

// Starts at the highest byte and shifts it up as the lower ones follow, so the result does not
// depend on the host's byte order.
float floatAt (const std::vector<uint8_t>& b, size_t at)
{
    uint32_t bits = 0;
    for (int i = 3; i >= 0; --i)
        bits = (bits << 8) | b[at + static_cast<size_t> (i)];
    float f;
    std::memcpy (&f, &bits, 4);
    return f;
}

// Every field the image carries, compared one by one.
void expectSameFields (const FmxProgram& a, const FmxProgram& b)
{
    // Not compared are trailingBytes, sourceBytes, bigEndianSource and the fixed-point copies,
    // since these can rightly differ between two programs with equal fields. Tests that care about
    // them check them on their own.
    EXPECT_EQ (a.name, b.name);
    EXPECT_EQ (a.comment, b.comment);
    EXPECT_EQ (a.author, b.author);
    EXPECT_EQ (0, std::memcmp (a.stamp, b.stamp, sizeof a.stamp));
    EXPECT_EQ (0, std::memcmp (a.globals, b.globals, sizeof a.globals));
    EXPECT_EQ (0, std::memcmp (a.unitOn, b.unitOn, sizeof a.unitOn));
    EXPECT_EQ (0, std::memcmp (a.unitWave, b.unitWave, sizeof a.unitWave));
    EXPECT_EQ (0, std::memcmp (a.envTempoSync, b.envTempoSync, sizeof a.envTempoSync));
    EXPECT_EQ (0, std::memcmp (a.headerReserved, b.headerReserved, sizeof a.headerReserved));
    EXPECT_EQ (0, std::memcmp (a.ratio, b.ratio, sizeof a.ratio));
    // A bitwise comparison, so even the sign of a zero counts: in richProgram offsetHz[0] is -1.25
    // * 0 = -0.0.
    EXPECT_EQ (0, std::memcmp (a.offsetHz, b.offsetHz, sizeof a.offsetHz));
    EXPECT_EQ (0, std::memcmp (a.velocitySens, b.velocitySens, sizeof a.velocitySens));
    EXPECT_EQ (0, std::memcmp (a.keyRate, b.keyRate, sizeof a.keyRate));
    EXPECT_EQ (0, std::memcmp (a.velocityRate, b.velocityRate, sizeof a.velocityRate));
    EXPECT_EQ (0, std::memcmp (a.modTable, b.modTable, sizeof a.modTable));
    EXPECT_EQ (0, std::memcmp (a.matrix, b.matrix, sizeof a.matrix));
    for (int k = 0; k < 9; ++k)
    {
        const auto& x = a.envelopes[k];
        const auto& y = b.envelopes[k];
        // The loop below indexes both programs up to this count, so a mismatch has to stop here.
        // ASSERT leaves this helper only; the calling test goes on.
        ASSERT_EQ (x.lastPoint, y.lastPoint) << k;
        EXPECT_EQ (x.loopStart, y.loopStart) << k;
        EXPECT_EQ (x.loopEnd, y.loopEnd) << k;
        // Points after lastPoint are not in the image, so they are not expected to match.
        for (int j = 0; j <= x.lastPoint; ++j)
        {
            EXPECT_EQ (x.time[j], y.time[j]) << k << "," << j;
            EXPECT_EQ (x.level[j], y.level[j]) << k << "," << j;
            EXPECT_EQ (x.slope[j], y.slope[j]) << k << "," << j;
        }
    }
    for (int c = 0; c < 8; ++c)
    {
        const auto& x = a.curves[c];
        const auto& y = b.curves[c];
        ASSERT_EQ (x.lastPoint, y.lastPoint) << c;
        for (int j = 0; j <= x.lastPoint; ++j)
        {
            EXPECT_EQ (x.key[j], y.key[j]) << c << "," << j;
            EXPECT_EQ (x.value[j], y.value[j]) << c << "," << j;
            EXPECT_EQ (x.shape[j], y.shape[j]) << c << "," << j;
        }
    }
}
} // namespace

TEST (FmxProgramFormat, InitFmxImage)
{
    const FmxProgram init;
    const auto bytes = serializeFmxProgram (init);
    ASSERT_EQ (bytes.size(), 1254u);
    EXPECT_EQ (bytes, writeImage (false, init, std::vector<uint8_t> (34, 0)));

    size_t known = 0;
    const FmxProgram back = parseOk (bytes, false, &known);
    EXPECT_EQ (known, 1220u);
    expectSameFields (init, back);
    EXPECT_EQ (back.trailingBytes, std::vector<uint8_t> (34, 0));
    EXPECT_FALSE (back.bigEndianSource);
    EXPECT_EQ (back.ratioQ16[0], 65536);
    EXPECT_EQ (back.envTimeUs[0][1], 500000);
    EXPECT_EQ (back.envLevelQ24[0][0], 16777216);
}

// Pins single fields to absolute positions, which a round trip cannot do: if writer and reader
// moved a field together, they would still agree with each other.
TEST (FmxProgramFormat, FieldOffsets)
{
    const auto b = serializeFmxProgram (FmxProgram());
    // Three 4-byte lengths and the eight characters of the name, so the stamp starts at byte 20.
    const size_t s = 12 + 8;  // strings: "INIT FMX", "", ""
    EXPECT_EQ (b[0], 8);
    EXPECT_EQ (0, std::memcmp (b.data() + 4, "INIT FMX", 8));
    EXPECT_EQ (b[12], 0);
    EXPECT_EQ (b[16], 0);
    // Skips the 4-byte stamp; the 74 globals start here, and unitOn follows at header + 74.
    const size_t header = s + 4;
    EXPECT_EQ (b[header + 4], 1);      // unisonVoices
    EXPECT_EQ (b[header + 21], 47);    // lfo1Rate
    EXPECT_EQ (b[header + 74], 1);     // unitOn[0]
    EXPECT_EQ (b[header + 74 + 6], 0); // unitOn[6]
    EXPECT_EQ (b[header + 92], 1);     // loopEnd of envelope 0
    EXPECT_EQ (b[header + 101 + 8], 0);// loopStart of envelope 8
    EXPECT_EQ (b[header + 110], 2);    // lastPoint of envelope 0
    EXPECT_EQ (b[header + 128], 1);    // unitWave[0]
    EXPECT_EQ (floatAt (b, s + 141), 1.0f);       // ratio[0]
    EXPECT_EQ (floatAt (b, s + 177), 0.0f);       // offsetHz[0]
    EXPECT_EQ (b[s + 240 + 8], 2);                // modTable[0][8]
    // Row 1, column 8 of a table with 9 columns. The vector holds unsigned bytes, so -2 is seen as
    // 0xFE.
    EXPECT_EQ (b[s + 240 + 9 + 8], 0xFE);         // modTable[1][8] = -2
    EXPECT_EQ (b[s + 240 + 90 + 8], 20);          // modTable[10][8]
    EXPECT_EQ (b[s + 438], 2);                    // count of envelope 0's times
    // One count byte at s + 438, then time[0] in four bytes, then time[1].
    EXPECT_EQ (floatAt (b, s + 439 + 4), 500.0f); // its time[1]
    // The matrix is 9 * 11 = 99 bytes and ends the understood part, so its start is counted back
    // from 1220.
    const size_t matrix = 1220 - 99;
    EXPECT_EQ (b[matrix + 8], 100);               // matrix[0][8]
    EXPECT_EQ (b[matrix + 11 + 8], 0);
}

// The smallest image: 12 bytes of string lengths, 438 fixed, 51 sections of 5 bytes and the
// matrix, so 12 + 438 + 255 + 99 = 804. A count of 0 still carries one float.
TEST (FmxProgramFormat, EmptyStringsAndCountsZero)
{
    FmxProgram p;
    p.name.clear();
    for (auto& e : p.envelopes)
        e.lastPoint = 0;
    for (auto& c : p.curves)
        c.lastPoint = 0;
    const auto bytes = serializeFmxProgram (p);
    EXPECT_EQ (bytes.size(), 804u + 34u);
    size_t known = 0;
    parseOk (bytes, false, &known);
    EXPECT_EQ (known, 804u);
}

// Own trailing bytes are written back unchanged in place of the 34 zeros, so writing the parsed
// program again gives the same bytes.
TEST (FmxProgramFormat, RichProgramRoundTripsBitExact)
{
    FmxProgram p = richProgram();
    p.trailingBytes = { 9, 8, 7 };
    const auto bytes = serializeFmxProgram (p);
    EXPECT_EQ (bytes, writeImage (false, p, { 9, 8, 7 }));
    const FmxProgram back = parseOk (bytes);
    expectSameFields (p, back);
    EXPECT_EQ (back.trailingBytes, (std::vector<uint8_t> { 9, 8, 7 }));
    EXPECT_EQ (serializeFmxProgram (back), bytes);
}

TEST (FmxProgramFormat, BigEndianImageIsWrittenLittleEndian)
{
    FmxProgram p = richProgram();
    const auto big = writeImage (true, p, { 0xAA, 0xBB });
    size_t known = 0;
    const FmxProgram fromBig = parseOk (big, true, &known);
    // The two trailing bytes are not part of the understood length.
    EXPECT_EQ (known, big.size() - 2);
    EXPECT_TRUE (fromBig.bigEndianSource);
    expectSameFields (p, fromBig);
    EXPECT_EQ (0, std::memcmp (fromBig.stamp, p.stamp, 4));   // never byte-swapped

    // Re-serialized: little-endian, own trailing bytes replaced by 34 zeros.
    const auto little = serializeFmxProgram (fromBig);
    EXPECT_EQ (little, writeImage (false, p, std::vector<uint8_t> (34, 0)));
    const FmxProgram again = parseOk (little);
    expectSameFields (fromBig, again);
    EXPECT_FALSE (again.bigEndianSource);

    // The same bytes read with the wrong order fail or give other values; never the same.
    FmxProgram wrong = FmxProgram::blank();
    // The name length 8, stored as 00 00 00 08, reads as 0x08000000 in the wrong order. That is
    // far above the limit of 4096, so the parse stops at the first field.
    EXPECT_EQ (parseFmxProgram (big.data(), big.size(), false, wrong), 0u);
}

// 4096 characters is the longest string accepted and 4097 the first length refused, even though
// the image holds all of its characters.
TEST (FmxProgramFormat, StringLengthLimit)
{
    for (size_t length : { size_t { 4096 }, size_t { 4097 } })
    {
        FmxProgram p;
        p.comment.assign (length, 'c');
        // The serializer cuts at 4096, so build the image by hand.
        const auto bytes = writeImage (false, p, {});
        EXPECT_EQ (parseSize (bytes) != 0, length == 4096) << length;
    }
    // Lengths that would wrap a 32-bit position sum are refused, not followed.
    auto bytes = serializeFmxProgram (FmxProgram());
    putU32 (bytes, 0, 0xFFFFFFF0u);
    EXPECT_EQ (parseSize (bytes), 0u);
    // Restores the true name length, so that the refusal below can come only from the comment.
    putU32 (bytes, 0, 8);
    // 2000 is under the string limit but the image has 1254 bytes, so this needs the check against
    // the remaining bytes, not the one against 4096.
    putU32 (bytes, 12, 2000);   // comment length past the end
    EXPECT_EQ (parseSize (bytes), 0u);
}

// Out-of-range fields are brought into the range the parser accepts: strings are cut to 4096
// characters and last points are held to 0..32. Without this a program could be saved and then be
// refused on loading.
TEST (FmxProgramFormat, SerializerKeepsWhatItWritesReadable)
{
    FmxProgram p;
    p.name.assign (5000, 'n');
    p.author = "ab";
    p.envelopes[3].lastPoint = 40;
    p.envelopes[4].lastPoint = -7;
    p.curves[2].lastPoint = 1000;
    p.envelopes[0].loopEnd = 300;   // stored as its low byte, as always
    const FmxProgram back = parseOk (serializeFmxProgram (p));
    EXPECT_EQ (back.name, std::string (4096, 'n'));
    EXPECT_EQ (back.author, "ab");
    EXPECT_EQ (back.envelopes[3].lastPoint, 32);
    EXPECT_EQ (back.envelopes[4].lastPoint, 0);
    EXPECT_EQ (back.curves[2].lastPoint, 32);
    EXPECT_EQ (back.envelopes[0].loopEnd, 300 & 0xFF);
}

// 32 is the highest count accepted. It stands for 33 points, which fit the 34-entry arrays.
TEST (FmxProgramFormat, CountLimit)
{
    FmxProgram p;
    p.envelopes[5].lastPoint = 32;
    const auto ok = serializeFmxProgram (p);
    const FmxProgram back = parseOk (ok);
    EXPECT_EQ (back.envelopes[5].lastPoint, 32);

    // A count of 33 (with its 34 floats present) is refused, in every section.
    for (int section = 0; section < 6; ++section)
    {
        // With empty strings and all counts 0 every section is 5 bytes long, so the start of a
        // group follows from a simple product.
        FmxProgram q = FmxProgram::blank();
        for (auto& e : q.envelopes)
            e.lastPoint = 0;
        for (auto& c : q.curves)
            c.lastPoint = 0;
        auto bytes = writeImage (false, q, {});
        // Selects the first section of a group. The three envelope groups take 9 * 5 = 45 bytes
        // apiece and the three curve groups 8 * 5 = 40, so the value group (section 4) starts at
        // 450 + 135 + 40 = 625.
        const size_t first = 12 + 438 + static_cast<size_t> (section < 3 ? section * 9 * 5 : 27 * 5 + (section - 3) * 8 * 5);
        ASSERT_LT (first, bytes.size());
        bytes[first] = 33;
        // One float is already there, so 33 more make up the 34 that a count of 33 announces. The
        // image is then complete and the refusal must come from the count itself.
        bytes.insert (bytes.begin() + static_cast<long> (first) + 5, 33 * 4, uint8_t { 0 });
        EXPECT_EQ (parseSize (bytes), 0u) << section;
    }
    // A count byte of 255 must not fill past the 34-entry arrays.
    auto bytes = serializeFmxProgram (FmxProgram());
    bytes[20 + 438] = 255;
    // Room for the 256 floats a count of 255 asks for, so that the parser cannot refuse merely
    // because the data runs out.
    bytes.resize (bytes.size() + 256 * 4, 0);
    EXPECT_EQ (parseSize (bytes), 0u);
}

// Tries each length from 0 to 1219, so every field and every section has its own end-of-data check
// exercised. The image is accepted from 1220 on, where the trailing bytes are empty.
TEST (FmxProgramFormat, EveryTruncationFails)
{
    const auto bytes = serializeFmxProgram (FmxProgram());
    for (size_t n = 0; n < 1220; ++n)
    {
        FmxProgram p = FmxProgram::blank();
        ASSERT_EQ (parseFmxProgram (bytes.data(), n, false, p), 0u) << n;
    }
    size_t known = 0;
    const std::vector<uint8_t> exact (bytes.begin(), bytes.begin() + 1220);
    const FmxProgram p = parseOk (exact, false, &known);
    EXPECT_EQ (known, 1220u);
    EXPECT_TRUE (p.trailingBytes.empty());
    EXPECT_EQ (serializeFmxProgram (p), bytes);   // 34 zero bytes appended
    FmxProgram none = FmxProgram::blank();
    EXPECT_EQ (parseFmxProgram (nullptr, 100, false, none), 0u);
}

// After the round trip NaN and both infinities have become 0, and the fixed-point copy follows the
// cleaned value. ratio[2] still reads 1.0, so the neighbours keep their values.
TEST (FmxProgramFormat, NonFiniteFloatsReadAsZero)
{
    FmxProgram p;
    p.ratio[0] = std::numeric_limits<float>::quiet_NaN();
    p.ratio[1] = std::numeric_limits<float>::infinity();
    p.offsetHz[2] = -std::numeric_limits<float>::infinity();
    p.envelopes[0].time[1] = std::numeric_limits<float>::quiet_NaN();
    p.curves[0].value[1] = std::numeric_limits<float>::infinity();
    const FmxProgram back = parseOk (serializeFmxProgram (p));
    EXPECT_EQ (back.ratio[0], 0.0f);
    EXPECT_EQ (back.ratio[1], 0.0f);
    EXPECT_EQ (back.offsetHz[2], 0.0f);
    EXPECT_EQ (back.envelopes[0].time[1], 0.0f);
    EXPECT_EQ (back.curves[0].value[1], 0.0f);
    EXPECT_EQ (back.ratioQ16[0], 0);
    EXPECT_EQ (back.ratio[2], 1.0f);
}

TEST (FmxProgramFormat, CountsComeFromTheSections)
{
    FmxProgram p;
    // Lies far beyond the last point 2 and still comes back as 200: the loop start is not clamped
    // on parsing.
    p.envelopes[0].loopStart = 200;
    auto bytes = writeImage (false, p, {});
    bytes[20 + 4 + 110] = 9;   // the header's lastPoint byte is not read back
    const FmxProgram back = parseOk (bytes);
    EXPECT_EQ (back.envelopes[0].lastPoint, 2);
    EXPECT_EQ (back.envelopes[0].loopStart, 200);

    // A level section with fewer values than the times leaves the rest untouched.
    FmxProgram q = FmxProgram::blank();
    q.envelopes[0].level[2] = 0.75f;
    FmxProgram src;
    src.envelopes[0].level[1] = 0.25f;
    auto img = writeImage (false, src, {});
    // Skips the nine time sections of 13 bytes to reach the count byte of envelope 0's levels at
    // 20 + 438 + 117 = 575.
    const size_t levels = 20 + 438 + 9 * (1 + 3 * 4);
    ASSERT_EQ (img[levels], 2);
    img[levels] = 1;
    // Removes the third level, which the lowered count no longer covers; left in place, its bytes
    // would be taken for the start of the next section.
    img.erase (img.begin() + static_cast<long> (levels) + 1 + 8, img.begin() + static_cast<long> (levels) + 1 + 12);
    ASSERT_NE (parseFmxProgram (img.data(), img.size(), false, q), 0u);
    // The last point comes from the time section, whose count is still 2, while level[2] keeps
    // what the target held before the parse. A reused target can therefore carry over old values.
    EXPECT_EQ (q.envelopes[0].lastPoint, 2);
    EXPECT_EQ (q.envelopes[0].level[1], 0.25f);
    EXPECT_EQ (q.envelopes[0].level[2], 0.75f);
}

// On success sourceBytes holds the whole input, trailing bytes included. On failure the caller
// gets false, and the name and the empty sourceBytes checked here stay as they were.
TEST (FmxProgramFormat, LoadBytes)
{
    FmxProgram p = FmxProgram::blank();
    p.name = "untouched";
    EXPECT_FALSE (loadFmxProgramBytes ({}, false, p));
    EXPECT_EQ (p.name, "untouched");

    auto bytes = serializeFmxProgram (FmxProgram());
    bytes.push_back (5);
    FmxProgram q = FmxProgram::blank();
    ASSERT_TRUE (loadFmxProgramBytes (bytes, false, q));
    EXPECT_EQ (q.sourceBytes, bytes);
    // The serializer's 34 zeros and the one byte added above.
    EXPECT_EQ (q.trailingBytes.size(), 35u);

    // Reloading a program from its own source bytes keeps them.
    ASSERT_TRUE (loadFmxProgramBytes (q.sourceBytes, false, q));
    EXPECT_EQ (q.sourceBytes, bytes);

    bytes.resize (100);
    FmxProgram r = FmxProgram::blank();
    EXPECT_FALSE (loadFmxProgramBytes (bytes, false, r));
    EXPECT_TRUE (r.sourceBytes.empty());
}
