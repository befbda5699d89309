/*
 * Tests the chunked patch and bank files from both sides: the bytes the writers produce, what
 * survives a round trip, and what the readers make of hand-built images. The helpers assemble such
 * images by joining a header with chunks, and readPatch() runs the reader on the result. A patch
 * meant to be accepted needs a full voice chunk. Bank images nest the same chunks inside PTCH
 * chunks.
 */
#include "engine/params/ExtendedParameters.h"
#include "patches/PatchCategories.h"
#include "patches/PatchFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using xdsp::PatchRecord;
using Bytes = std::vector<uint8_t>;

namespace
{
// An unknown code fails the test but still returns row 0, so the result can be used as an index.
int rowOf (const char* code)
{
    for (int row = 0; row < PatchRecord::numExtendedParameters; ++row)
        if (std::strcmp (getExtendedParameterInfo (row).code, code) == 0)
            return row;
    ADD_FAILURE() << "no row " << code;
    return 0;
}

void put32 (Bytes& b, uint32_t v)
{
    for (int s = 0; s < 32; s += 8)
        b.push_back (static_cast<uint8_t> (v >> s));
}

// The top byte is cast first because it would otherwise be promoted to a signed int, where a value
// from 0x80 up shifted by 24 reaches the sign bit.
uint32_t get32 (const Bytes& b, size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t> (b[at + 3]) << 24;
}

// The kind is stored low byte first, with the high byte fixed at zero: 1 is a patch file, 2 a
// bank.
Bytes header (uint16_t kind)
{
    return { 'K', 'V', 'D', 'F', 1, 0, static_cast<uint8_t> (kind), 0 };
}

// A chunk whose length field is the payload's size plus extraLength.
Bytes chunk (const char* id, const Bytes& payload, uint32_t extraLength = 0)
{
    Bytes b (id, id + 4);
    put32 (b, static_cast<uint32_t> (payload.size()) + extraLength);
    b.insert (b.end(), payload.begin(), payload.end());
    return b;
}

Bytes operator+ (Bytes a, const Bytes& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

Bytes text (const std::string& s) { return Bytes (s.begin(), s.end()); }

Bytes voiceChunk (uint8_t fill, size_t size = 155) { return chunk ("DX7V", Bytes (size, fill)); }

struct Pair { const char* code; int32_t value; };

// The count is separate from the pairs so that a test can make the two disagree. Each pair takes
// eight bytes: four characters of code, then the value.
Bytes xparPayload (const std::vector<Pair>& pairs, int32_t count)
{
    Bytes b;
    put32 (b, static_cast<uint32_t> (count));
    for (const auto& p : pairs)
    {
        b.insert (b.end(), p.code, p.code + 4);
        put32 (b, static_cast<uint32_t> (p.value));
    }
    return b;
}

Bytes xparChunk (const std::vector<Pair>& pairs) { return chunk ("XPAR", xparPayload (pairs, static_cast<int32_t> (pairs.size()))); }

// A record with every field away from its default.
PatchRecord filledRecord (int seed)
{
    PatchRecord r;
    // Voice bytes stay below 128, because the reader turns higher ones into 0 and a round trip
    // would differ.
    for (size_t i = 0; i < r.voice.size(); ++i)
        r.voice[i] = static_cast<uint8_t> ((i * 7 + static_cast<size_t> (seed)) % 128);
    r.operatorMask = static_cast<uint8_t> (seed % 64);
    for (int row = 0; row < PatchRecord::numExtendedParameters; ++row)
    {
        const auto& info = getExtendedParameterInfo (row);
        r.extendedParameters[static_cast<size_t> (row)] = (row + seed) % 2 == 0 ? info.maxValue : info.minValue;
    }
    // The ramp runs from -32767 + seed to 127 * 511 - 32767 + seed = 32130 + seed. It avoids
    // -32768, which the reader would raise to -32767.
    for (size_t i = 0; i < r.userWave.size(); ++i)
        r.userWave[i] = static_cast<int16_t> (static_cast<int> (i) * 511 - 32767 + seed);
    r.fmxBytes = { 1, 2, 3, static_cast<uint8_t> (seed), 255 };
    r.fmxBigEndian = seed % 2 == 1;
    r.name = "Patch " + std::to_string (seed) + " \xC3\xA9t\xC3\xA9";
    r.category = xdsp::getCategories()[static_cast<size_t> (seed % 17)];
    return r;
}

// Each call starts from a default record, so nothing from an earlier read can hide a missing
// field.
PatchRecord readPatch (const Bytes& image, bool expected = true)
{
    PatchRecord r;
    EXPECT_EQ (xdsp::readPatchFile (image.data(), image.size(), r), expected);
    return r;
}
} // namespace

TEST (PatchFileWriter, BankHeaderAndEmptyName)
{
    // A null record pointer is accepted with a count of zero, and BNAM is written even when the
    // name is empty.
    const Bytes image = xdsp::writeBankFile (nullptr, 0, "");
    const Bytes expected { 0x4B, 0x56, 0x44, 0x46, 0x01, 0x00, 0x02, 0x00, 'B', 'N', 'A', 'M', 0, 0, 0, 0 };
    EXPECT_EQ (image, expected);

    const PatchRecord r;
    EXPECT_EQ (xdsp::writeBankFile (&r, -3, "Mine"), header (2) + chunk ("BNAM", text ("Mine")));
}

TEST (PatchFileWriter, DefaultPatchLayout)
{
    PatchRecord r;
    r.name = "Ab";
    const Bytes image = xdsp::writePatchFile (r);
    // Each term after the header is a chunk's eight leading bytes plus its payload. A mismatch
    // ends the test, since the code below indexes the image by these sizes.
    ASSERT_EQ (image.size(), 8u + 10 + 8 + 163 + 9 + 1268 + 264);
    EXPECT_EQ (Bytes (image.begin(), image.begin() + 8), header (1));

    size_t at = 8;
    // Checks the chunk at the running offset, moves past it and returns where its payload began,
    // so calls must follow the order in the file.
    const auto expectChunk = [&] (const char* id, uint32_t length)
    {
        EXPECT_EQ (std::string (image.begin() + static_cast<long> (at), image.begin() + static_cast<long> (at) + 4), id);
        EXPECT_EQ (get32 (image, at + 4), length) << id;
        at += 8;
        const size_t payload = at;
        at += length;
        return payload;
    };
    EXPECT_EQ (image[expectChunk ("NAME", 2)], 'A');
    expectChunk ("CATG", 0);
    expectChunk ("DX7V", 155);
    EXPECT_EQ (image[expectChunk ("OPSW", 1)], 0);
    // 1260 is the four-byte count plus 157 pairs of eight bytes. The pair for row n starts at 4 +
    // 8 * n, so row 76 is at 612.
    const size_t xpar = expectChunk ("XPAR", 1260);
    EXPECT_EQ (get32 (image, xpar), 157u);
    EXPECT_EQ (std::string (image.begin() + static_cast<long> (xpar) + 4, image.begin() + static_cast<long> (xpar) + 8), "W1  ");
    const size_t cutoff = xpar + 4 + 8 * 76;
    EXPECT_EQ (std::string (image.begin() + static_cast<long> (cutoff), image.begin() + static_cast<long> (cutoff) + 4), "FCUT");
    EXPECT_EQ (get32 (image, cutoff + 4), 127u);
    const size_t last = xpar + 4 + 8 * 156;
    EXPECT_EQ (std::string (image.begin() + static_cast<long> (last), image.begin() + static_cast<long> (last) + 4), "ARVL");
    const size_t wave = expectChunk ("USRW", 256);
    EXPECT_EQ (image[wave + 64], 0xFF); // point 32 = 32767, little-endian
    EXPECT_EQ (image[wave + 65], 0x7F);
    EXPECT_EQ (at, image.size()); // no FMXP without a program

    r.fmxBytes = { 9, 8 };
    r.fmxBigEndian = true;
    const Bytes withFmx = xdsp::writePatchFile (r);
    EXPECT_EQ (Bytes (withFmx.begin() + static_cast<long> (image.size()), withFmx.end()), chunk ("FMXP", { 1, 9, 8 }));
}

TEST (PatchFileRoundTrip, DefaultRecordUnchanged)
{
    const PatchRecord original;
    // back starts out filled, so a field the reader left alone would show. The mask must return as
    // the stored 0, not as the 63 used when OPSW is absent.
    PatchRecord back = filledRecord (3);
    const Bytes image = xdsp::writePatchFile (original);
    ASSERT_TRUE (xdsp::readPatchFile (image.data(), image.size(), back));
    EXPECT_EQ (back, original);
    EXPECT_EQ (back.operatorMask, 0);
}

TEST (PatchFileRoundTrip, EveryFieldButTheWheelRows)
{
    // The seeds differ in parity, so between them each stored row is tried at its maximum and its
    // minimum, and the byte order flag both ways.
    for (int seed : { 1, 2 })
    {
        const PatchRecord original = filledRecord (seed);
        PatchRecord expected = original;
        // Rows 157 and 158 are not among the stored pairs, so they return at their defaults
        // whatever the original held.
        expected.extendedParameters[157] = 8192;
        expected.extendedParameters[158] = 0;
        EXPECT_EQ (readPatch (xdsp::writePatchFile (original)), expected) << seed;
    }
}

TEST (PatchFileRoundTrip, ThirtyTwoRecordsThroughABank)
{
    std::vector<PatchRecord> records;
    for (int i = 0; i < 32; ++i)
        records.push_back (filledRecord (i));
    const Bytes image = xdsp::writeBankFile (records.data(), 32, "Factory \xE2\x99\xAA");

    std::vector<PatchRecord> back (33);
    std::string name = "old";
    ASSERT_TRUE (xdsp::readBankFile (image.data(), image.size(), back.data(), 33, name));
    EXPECT_EQ (name, "Factory \xE2\x99\xAA");
    for (int i = 0; i < 32; ++i)
    {
        PatchRecord expected = records[static_cast<size_t> (i)];
        expected.extendedParameters[157] = 8192;
        expected.extendedParameters[158] = 0;
        EXPECT_EQ (back[static_cast<size_t> (i)], expected) << i;
    }
    EXPECT_EQ (back[32], PatchRecord());
}

TEST (PatchFileReader, HeadersAndKinds)
{
    PatchRecord r;
    std::string name = "keep";
    const Bytes patch = xdsp::writePatchFile (r);
    const Bytes bank = xdsp::writeBankFile (&r, 1, "B");

    EXPECT_TRUE (xdsp::readPatchFile (patch.data(), patch.size(), r));
    EXPECT_TRUE (xdsp::readBankFile (bank.data(), bank.size(), &r, 1, name));
    EXPECT_FALSE (xdsp::readPatchFile (bank.data(), bank.size(), r));
    EXPECT_FALSE (xdsp::readBankFile (patch.data(), patch.size(), &r, 1, name));

    Bytes badMagic = patch;
    badMagic[3] = 'G';
    EXPECT_FALSE (xdsp::readPatchFile (badMagic.data(), badMagic.size(), r));
    EXPECT_FALSE (xdsp::readPatchFile (patch.data(), 7, r));
    EXPECT_FALSE (xdsp::readPatchFile (nullptr, 100, r));
    EXPECT_FALSE (xdsp::readBankFile (nullptr, 0, &r, 1, name));

    // The version is not checked.
    Bytes version9 = patch;
    version9[4] = 9;
    EXPECT_TRUE (xdsp::readPatchFile (version9.data(), version9.size(), r));

    // Header only: no voice.
    readPatch (header (1), false);
}

TEST (PatchFileReader, FailureLeavesRecordsAndNameAlone)
{
    const PatchRecord before = filledRecord (5);
    PatchRecord r = before;
    // The first image has a voice one byte short, the second a good voice followed by a chunk
    // claiming one byte too many, the third nothing. Data already met before the failure must not
    // reach the caller's record.
    for (const Bytes& image : { header (1) + chunk ("NAME", text ("lost")) + voiceChunk (1, 154),
                                header (1) + voiceChunk (1) + chunk ("CATG", text ("lost"), 1), Bytes() })
    {
        EXPECT_FALSE (xdsp::readPatchFile (image.data(), image.size(), r));
        EXPECT_EQ (r, before);
    }

    std::vector<PatchRecord> records (2, before);
    std::string name = "keep";
    // The only patch has no voice, so the whole bank fails and its new name is withheld too.
    const Bytes bank = header (2) + chunk ("BNAM", text ("new")) + chunk ("PTCH", chunk ("NAME", text ("x")));
    EXPECT_FALSE (xdsp::readBankFile (bank.data(), bank.size(), records.data(), 2, name));
    EXPECT_EQ (name, "keep");
    EXPECT_EQ (records[0], before);

    // A bank without "BNAM" leaves the name alone.
    const Bytes unnamed = header (2) + chunk ("PTCH", voiceChunk (2));
    EXPECT_TRUE (xdsp::readBankFile (unnamed.data(), unnamed.size(), records.data(), 2, name));
    EXPECT_EQ (name, "keep");
}

TEST (PatchFileReader, VoiceChunk)
{
    // Only the first 155 bytes form the voice. Byte 155 taken as an operator mask would give 99 &
    // 63 = 35, so the 63 below shows that it is ignored.
    Bytes longVoice (160, 5);
    longVoice[154] = 200;
    longVoice[155] = 99;
    const PatchRecord r = readPatch (header (1) + chunk ("DX7V", longVoice));
    EXPECT_EQ (r.voice[0], 5);
    EXPECT_EQ (r.voice[154], 0); // bytes from 128 up read as 0
    EXPECT_EQ (r.operatorMask, 63); // no OPSW: all operators on

    readPatch (header (1) + voiceChunk (1, 154), false);
    // A later short voice chunk does not undo an earlier full one.
    EXPECT_EQ (readPatch (header (1) + voiceChunk (1) + voiceChunk (2, 154)).voice[0], 1);
}

TEST (PatchFileReader, SmallChunksAndTheirFallbacks)
{
    // A chunk of the wrong size costs only its own field, which keeps its fallback: all six
    // operators on, no program, or the default wave with 0 at point 0. The first byte of FMXP and
    // FM7P is the byte order flag, so { 7, 1, 2 } leaves two program bytes. Wave points are
    // little-endian: 0x80 0x80 is 0x8080 = -32640, while 0x00 0x80 is -32768 and is raised to
    // -32767.
    const struct { Bytes chunks; uint8_t mask; bool bigEndian; size_t fmxSize; int16_t wave0; } cases[] = {
        { chunk ("OPSW", { 59 }), 59, false, 0, 0 },
        { chunk ("OPSW", { 0xFF }), 63, false, 0, 0 },  // bits above the six operators dropped
        { chunk ("OPSW", {}), 63, false, 0, 0 },
        { chunk ("FMXP", { 7 }), 63, false, 0, 0 },     // length 1: skipped
        { chunk ("FMXP", { 7, 1, 2 }), 63, true, 2, 0 },
        { chunk ("FM7P", { 0, 1, 2, 3 }), 63, false, 3, 0 },
        { chunk ("USRW", Bytes (255, 0x11)), 63, false, 0, 0 },
        { chunk ("USRW", Bytes (256, 0x80)), 63, false, 0, -32640 },
        { chunk ("USRW", Bytes { 0x00, 0x80 } + Bytes (254, 0)), 63, false, 0, -32767 },
        { chunk ("ZZZZ", Bytes (3, 1)), 63, false, 0, 0 },
    };
    for (size_t i = 0; i < std::size (cases); ++i)
    {
        const auto& c = cases[i];
        const PatchRecord r = readPatch (header (1) + voiceChunk (1) + c.chunks);
        EXPECT_EQ (r.operatorMask, c.mask) << i;
        EXPECT_EQ (r.fmxBigEndian, c.bigEndian) << i;
        EXPECT_EQ (r.fmxBytes.size(), c.fmxSize) << i;
        EXPECT_EQ (r.userWave[0], c.wave0) << i;
    }
}

TEST (PatchFileReader, TextIsWellFormedUtf8)
{
    // Each byte outside a well-formed sequence becomes its own U+FFFD, so the cut-short sequence
    // of two bytes gives two of them. A zero byte ends the text. One literal is split because its
    // B would otherwise be read as a hex digit.
    const struct { Bytes stored; std::string read; } cases[] = {
        { text ("Bright Pad"), "Bright Pad" },
        { text ("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB9"), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB9" },
        { text ("A\xFF" "B"), "A\xEF\xBF\xBD" "B" },
        { text ("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD" },   // overlong
        { text ("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" }, // surrogate
        { text ("x\xE2\x82"), "x\xEF\xBF\xBD\xEF\xBF\xBD" },  // cut short
        { Bytes { 'A', 0, 'B' }, "A" },
    };
    for (const auto& c : cases)
    {
        const PatchRecord r = readPatch (header (1) + chunk ("NAME", c.stored) + chunk ("CATG", c.stored) + voiceChunk (1));
        EXPECT_EQ (r.name, c.read);
        EXPECT_EQ (r.category, c.read);
    }
}

TEST (PatchFileReader, ExtendedParametersByCode)
{
    const int mhrm = rowOf ("MHRM");
    // With one code left out, later pairs sit one place before their rows. A reader going by
    // position would misplace them; going by code, it leaves just the missing row at its default.
    std::vector<Pair> pairs;
    for (int row = 0; row < 157; ++row)
        if (row != mhrm)
            pairs.push_back ({ getExtendedParameterInfo (row).code, getExtendedParameterInfo (row).maxValue });
    ASSERT_EQ (pairs.size(), 156u);
    PatchRecord r = readPatch (header (1) + voiceChunk (1) + xparChunk (pairs));
    EXPECT_EQ (r.extendedParameters[static_cast<size_t> (mhrm)], 0);
    EXPECT_EQ (r.extendedParameters[static_cast<size_t> (rowOf ("MHRM") - 1)], 7); // MFB max
    EXPECT_EQ (r.extendedParameters[static_cast<size_t> (rowOf ("DLTM"))], 2000);

    // 500 and -500 are clamped to 50 and -50. The values for PWHL and MWHL do not reach rows 157
    // and 158, and the unknown NONE does not stop FCUT after it from being read.
    r = readPatch (header (1) + voiceChunk (1)
                   + xparChunk ({ { "MBRT", 500 }, { "MTIM", -500 }, { "PWHL", 0 }, { "MWHL", 99 }, { "NONE", 1 }, { "FCUT", 3 } }));
    EXPECT_EQ (r.extendedParameters[static_cast<size_t> (rowOf ("MBRT"))], 50);
    EXPECT_EQ (r.extendedParameters[static_cast<size_t> (rowOf ("MTIM"))], -50);
    EXPECT_EQ (r.extendedParameters[157], 8192);
    EXPECT_EQ (r.extendedParameters[158], 0);
    EXPECT_EQ (r.extendedParameters[static_cast<size_t> (rowOf ("FCUT"))], 3);
}

TEST (PatchFileReader, XparCountsNeverReadPastTheChunk)
{
    const Bytes twoPairs = xparPayload ({ { "FCUT", 1 }, { "FRES", 2 } }, 0);
    const auto withCount = [&] (int32_t count)
    {
        Bytes p = twoPairs;
        for (int s = 0; s < 4; ++s)
            p[static_cast<size_t> (s)] = static_cast<uint8_t> (static_cast<uint32_t> (count) >> (8 * s));
        // A USRW after the XPAR shows that the XPAR did not swallow it.
        return readPatch (header (1) + voiceChunk (1) + chunk ("XPAR", p) + chunk ("USRW", Bytes (256, 0)));
    };
    // The 20-byte payload has room for (20 - 4) / 8 = 2 pairs, so a count of 1000 yields 2.
    // Negative counts also take both. Unread pairs leave the defaults 127 and 10.
    const struct { int32_t count; int32_t cutoff; int32_t resonance; } cases[] = {
        { 0, 127, 10 }, { 1, 1, 10 }, { 2, 1, 2 }, { 1000, 1, 2 }, { -1, 1, 2 }, { INT32_MIN, 1, 2 },
    };
    for (const auto& c : cases)
    {
        const PatchRecord r = withCount (c.count);
        EXPECT_EQ (r.extendedParameters[static_cast<size_t> (rowOf ("FCUT"))], c.cutoff) << c.count;
        EXPECT_EQ (r.extendedParameters[static_cast<size_t> (rowOf ("FRES"))], c.resonance) << c.count;
        // Point 32 is 32767 by default, so 0 proves that the USRW chunk was found.
        EXPECT_EQ (r.userWave[32], 0) << c.count;
    }

    // An XPAR too short for its count at the very end is skipped.
    for (const Bytes& tail : { chunk ("XPAR", {}), chunk ("XPAR", { 1, 0 }), chunk ("XPAR", { 1, 0, 0 }) })
    {
        const PatchRecord r = readPatch (header (1) + voiceChunk (1) + tail);
        EXPECT_EQ (r.extendedParameters, PatchRecord().extendedParameters);
    }
}

TEST (PatchFileReader, LiveXparWithALengthBeyondItsData)
{
    // The state stores a bare XPAR chunk; its length is taken from the chunk itself.
    Bytes live = chunk ("XPAR", xparPayload ({ { "FCUT", 9 }, { "MBRT", -9 } }, -1), 1000000000);
    std::array<int32_t, PatchRecord::numExtendedParameters> values {};
    resetExtendedParameters (values.data());
    values[157] = 100;
    xdsp::ByteInput in (live.data(), live.size());
    // Skips the id. Reading the length next leaves the input at the payload, where readXparChunk
    // takes over.
    in.setPosition (4);
    uint32_t length = 0;
    ASSERT_TRUE (in.readUint32 (length));
    xdsp::readXparChunk (in, length, values.data());
    EXPECT_EQ (in.getPosition(), live.size());
    EXPECT_EQ (values[static_cast<size_t> (rowOf ("FCUT"))], 9);
    EXPECT_EQ (values[static_cast<size_t> (rowOf ("MBRT"))], -9);
    EXPECT_EQ (values[157], 100); // rows the chunk does not carry keep their values
}

TEST (BankFileReader, MoreChunksThanRecords)
{
    Bytes bank = header (2) + chunk ("BNAM", text ("Forty"));
    // Patches 32 to 39 find no free record. They are ignored without failing the read and must not
    // overwrite the last one.
    for (int i = 0; i < 40; ++i)
        bank = bank + chunk ("PTCH", chunk ("NAME", text (std::to_string (i))) + voiceChunk (static_cast<uint8_t> (i)));
    std::vector<PatchRecord> records (32);
    std::string name;
    ASSERT_TRUE (xdsp::readBankFile (bank.data(), bank.size(), records.data(), 32, name));
    EXPECT_EQ (name, "Forty");
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ (records[static_cast<size_t> (i)].name, std::to_string (i));
    EXPECT_EQ (records[31].voice[0], 31);
}

TEST (BankFileReader, RejectedPatchDoesNotAdvanceNorLeak)
{
    // The third patch has no voice and the last a short one. Neither takes a record, so the fourth
    // patch lands in records[2], with fallbacks for all it lacks.
    const Bytes bank = header (2)
        + chunk ("PTCH", chunk ("NAME", text ("one")) + voiceChunk (1))
        + chunk ("PTCH", chunk ("NAME", text ("two")) + voiceChunk (2))
        + chunk ("PTCH", chunk ("NAME", text ("broken")) + chunk ("CATG", text ("Pad")) + chunk ("OPSW", { 5 }))
        + chunk ("PTCH", voiceChunk (4))          // no NAME: must not take "broken"
        + chunk ("PTCH", chunk ("NAME", text ("tail")) + voiceChunk (5, 100));
    std::vector<PatchRecord> records (32);
    std::string name;
    ASSERT_TRUE (xdsp::readBankFile (bank.data(), bank.size(), records.data(), 32, name));
    EXPECT_EQ (records[1].name, "two");
    EXPECT_EQ (records[2].voice[0], 4);
    EXPECT_EQ (records[2].name, "");
    EXPECT_EQ (records[2].category, "");
    EXPECT_EQ (records[2].operatorMask, 63);
    EXPECT_EQ (records[3], PatchRecord()); // the rejected last patch left nothing behind
}

TEST (BankFileReader, ChunkRunningPastTheEnd)
{
    // These are 8 + 2 * (8 + 163) = 350 bytes, so the tail's payload starts at 358. With a length
    // of 0xFFFFFFFF a 32-bit sum would wrap to 357 and seem to lie inside the file. The cut-off
    // patch is dropped whole, and the two before it are kept.
    const Bytes two = header (2) + chunk ("PTCH", voiceChunk (1)) + chunk ("PTCH", voiceChunk (2));
    const struct { Bytes tail; bool accepted; } cases[] = {
        { chunk ("PTCH", voiceChunk (3), 1000), true },
        { chunk ("PTCH", voiceChunk (3), 0xFFFFFFFFu - 163), true }, // length wraps a 32-bit position
        { Bytes { 'P', 'T', 'C' }, true },                             // fewer than 8 bytes: ignored
    };
    for (const auto& c : cases)
    {
        const Bytes bank = two + c.tail;
        std::vector<PatchRecord> records (32);
        std::string name;
        EXPECT_EQ (xdsp::readBankFile (bank.data(), bank.size(), records.data(), 32, name), c.accepted);
        EXPECT_EQ (records[1].voice[0], 2);
        EXPECT_EQ (records[2], PatchRecord());
    }

    const Bytes only = header (2) + chunk ("PTCH", voiceChunk (3), 1000);
    PatchRecord r;
    std::string name;
    EXPECT_FALSE (xdsp::readBankFile (only.data(), only.size(), &r, 1, name));
}

TEST (BankFileReader, InnerChunksEndAtTheirPatch)
{
    // The second PTCH's USRW claims more than its PTCH holds but not more than the file:
    // that patch is rejected, and the third PTCH is still read as a patch of its own.
    const Bytes broken = voiceChunk (2) + chunk ("USRW", Bytes (8, 0), 248);
    const Bytes bank = header (2)
        + chunk ("PTCH", voiceChunk (1))
        + chunk ("PTCH", broken)
        + chunk ("PTCH", voiceChunk (3) + Bytes (300, 0));
    std::vector<PatchRecord> records (32);
    std::string name;
    ASSERT_TRUE (xdsp::readBankFile (bank.data(), bank.size(), records.data(), 32, name));
    EXPECT_EQ (records[0].voice[0], 1);
    EXPECT_EQ (records[1].voice[0], 3);
    EXPECT_EQ (records[2], PatchRecord());

    // Likewise in a patch file the loop stops at a chunk running past the end, after a voice.
    readPatch (header (1) + voiceChunk (1) + chunk ("USRW", {}, 1), false);
}
