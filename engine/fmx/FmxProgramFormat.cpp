/*
 * Converts between the byte image and FmxProgram. The parser runs a bounded cursor through
 * strings, stamp, fixed header, unit floats, modulation bytes, point sections and matrix, keeps
 * the rest as trailing bytes, and ends by computing the fixed-point fields. The serializer emits
 * the same order, so a change to either side's sequence must be mirrored in the other. Reading
 * handles both byte orders, while writing is little-endian throughout, so serialized output has to
 * be parsed with bigEndian false.
 */
#include "FmxProgramFormat.h"

#include <cmath>
#include <cstring>

using xdsp::FmxProgram;
using xdsp::kFmxPoints;

namespace
{
// 74 globals plus seven groups of nine unit bytes: 74 + 7 * 9 = 137.
constexpr size_t kHeaderSize = 137;

// A bounded cursor over the image. Every read checks the bytes left first (as
// `n > size - pos`, which cannot wrap) and the parse gives up at the first short read.
struct Reader
{
    const uint8_t* data;
    size_t size;
    size_t pos;
    bool bigEndian;

    // Cannot wrap, because pos starts at 0 and advances only after a check, which keeps pos <=
    // size.
    size_t remaining() const noexcept { return size - pos; }

    bool u32 (uint32_t& v) noexcept
    {
        if (remaining() < 4)
            return false;
        const uint8_t* p = data + pos;
        // Bytes 01 02 00 00 read as 513 in little-endian order and as 16908288 in big-endian
        // order.
        v = bigEndian ? (uint32_t { p[0] } << 24) | (uint32_t { p[1] } << 16) | (uint32_t { p[2] } << 8) | p[3]
                      : (uint32_t { p[3] } << 24) | (uint32_t { p[2] } << 16) | (uint32_t { p[1] } << 8) | p[0];
        pos += 4;
        return true;
    }

    // Infinities and NaNs read as 0.
    bool f32 (float& v) noexcept
    {
        uint32_t bits = 0;
        if (! u32 (bits))
            return false;
        std::memcpy (&v, &bits, sizeof v);
        if (! std::isfinite (v))
            v = 0.0f;
        return true;
    }

    bool bytes (void* out, size_t n) noexcept
    {
        if (n > remaining())
            return false;
        if (n > 0)
            std::memcpy (out, data + pos, n);
        pos += n;
        return true;
    }

    bool string (std::string& s)
    {
        uint32_t len = 0;
        // The length is checked against what follows the prefix, before assign touches the data,
        // so a huge count neither allocates nor reads past the end.
        if (! u32 (len) || len > xdsp::kFmxMaxStringLength || len > remaining())
            return false;
        s.assign (reinterpret_cast<const char*> (data + pos), len);
        pos += len;
        return true;
    }

    // One point-section entry: a count byte (at most 32) and count + 1 floats.
    bool section (float (&values)[kFmxPoints], int32_t* lastPoint) noexcept
    {
        uint8_t count = 0;
        // The limit of 32 means at most 33 floats, which fit the 34 entries. Entries after the
        // count are not written and keep what the target held, so the target should start out
        // blank.
        if (! bytes (&count, 1) || count > xdsp::kFmxMaxLastPoint)
            return false;
        if (lastPoint != nullptr)
            *lastPoint = count;
        for (int j = 0; j <= count; ++j)
            if (! f32 (values[j]))
                return false;
        return true;
    }
};

struct Writer
{
    std::vector<uint8_t>& out;

    // Shifts the value out lowest byte first, which makes the output independent of the host's
    // byte order.
    void u32 (uint32_t v)
    {
        for (int s = 0; s < 32; s += 8)
            out.push_back (static_cast<uint8_t> (v >> s));
    }

    void f32 (float v)
    {
        uint32_t bits = 0;
        std::memcpy (&bits, &v, sizeof bits);
        u32 (bits);
    }

    void bytes (const void* p, size_t n)
    {
        const auto* b = static_cast<const uint8_t*> (p);
        out.insert (out.end(), b, b + n);
    }

    void section (const float (&values)[kFmxPoints], int count)
    {
        out.push_back (static_cast<uint8_t> (count));
        for (int j = 0; j <= count; ++j)
            f32 (values[j]);
    }
};

// An edited copy may hold a count out of range; clamping keeps the section loop inside the arrays
// and the count acceptable to the reader.
int clampedLastPoint (int32_t lastPoint) noexcept
{
    return lastPoint < 0 ? 0 : (lastPoint > xdsp::kFmxMaxLastPoint ? xdsp::kFmxMaxLastPoint : lastPoint);
}
} // namespace

// Returns the number of bytes consumed up to the end of the matrix, or 0 on failure. Success
// cannot yield 0, since the header alone takes 137 bytes. A failed parse leaves the program partly
// filled, so the caller has to discard it.
size_t parseFmxProgram (const uint8_t* data, size_t size, bool bigEndian, FmxProgram& program)
{
    if (data == nullptr)
        size = 0;
    Reader r { data, size, 0, bigEndian };
    if (! r.string (program.name) || ! r.string (program.comment) || ! r.string (program.author))
        return 0;
    // One check covers both the stamp and the header, which is why the results of the next two
    // reads are ignored.
    if (r.remaining() < 4 + kHeaderSize)
        return 0;
    r.bytes (program.stamp, 4);

    uint8_t header[kHeaderSize];
    r.bytes (header, kHeaderSize);
    std::memcpy (program.globals, header, xdsp::kFmxGlobals);
    std::memcpy (program.unitOn, header + 74, xdsp::kFmxUnits);
    std::memcpy (program.envTempoSync, header + 83, xdsp::kFmxUnits);
    // Loop ends are stored before loop starts. The nine bytes at 110-118 are skipped: they repeat
    // the last-point indices, which are taken from the time sections instead.
    for (int k = 0; k < xdsp::kFmxUnits; ++k)
    {
        program.envelopes[k].loopEnd = header[92 + k];
        program.envelopes[k].loopStart = header[101 + k];
    }
    std::memcpy (program.headerReserved, header + 119, xdsp::kFmxUnits);
    std::memcpy (program.unitWave, header + 128, xdsp::kFmxUnits);

    for (float& v : program.ratio)
        if (! r.f32 (v))
            return 0;
    for (float& v : program.offsetHz)
        if (! r.f32 (v))
            return 0;
    if (! r.bytes (program.velocitySens, sizeof program.velocitySens) || ! r.bytes (program.keyRate, sizeof program.keyRate)
        || ! r.bytes (program.velocityRate, sizeof program.velocityRate) || ! r.bytes (program.modTable, sizeof program.modTable))
        return 0;

    // Sections are grouped by kind, all times first, then all levels, then all slopes. Only the
    // time section sets lastPoint; the counts of the other two merely say how many floats to read.
    for (auto& e : program.envelopes)
        if (! r.section (e.time, &e.lastPoint))
            return 0;
    for (auto& e : program.envelopes)
        if (! r.section (e.level, nullptr))
            return 0;
    for (auto& e : program.envelopes)
        if (! r.section (e.slope, nullptr))
            return 0;
    for (auto& c : program.curves)
        if (! r.section (c.key, &c.lastPoint))
            return 0;
    for (auto& c : program.curves)
        if (! r.section (c.value, nullptr))
            return 0;
    for (auto& c : program.curves)
        if (! r.section (c.shape, nullptr))
            return 0;

    if (! r.bytes (program.matrix, sizeof program.matrix))
        return 0;

    program.bigEndianSource = bigEndian;
    program.trailingBytes.assign (data + r.pos, data + r.size);
    // Has to follow the sections, because it reads both the floats and each envelope's lastPoint.
    program.prepareFixedPoint();
    return r.pos;
}

bool loadFmxProgramBytes (const std::vector<uint8_t>& bytes, bool bigEndian, FmxProgram& program)
{
    if (bytes.empty() || parseFmxProgram (bytes.data(), bytes.size(), bigEndian, program) == 0)
        return false;
    // The caller may pass the program's own sourceBytes to parse it again; the copy is then
    // skipped. After a failed parse the old sourceBytes remain.
    if (&bytes != &program.sourceBytes)
        program.sourceBytes = bytes;
    return true;
}

void writeFmxString (std::vector<uint8_t>& out, const std::string& text)
{
    // Cuts at the reader's length limit, counted in bytes, so the written string is accepted
    // again.
    const size_t n = text.size() < xdsp::kFmxMaxStringLength ? text.size() : xdsp::kFmxMaxStringLength;
    Writer w { out };
    w.u32 (static_cast<uint32_t> (n));
    w.bytes (text.data(), n);
}

std::vector<uint8_t> serializeFmxProgram (const FmxProgram& program)
{
    std::vector<uint8_t> out;
    // With three points everywhere the fixed fields take 549 bytes and the 51 sections 51 * 13 =
    // 663, 1212 in all before text and trailer. Programs with more points just make the vector
    // grow.
    out.reserve (1300 + program.name.size() + program.comment.size() + program.author.size()
                 + program.trailingBytes.size());
    Writer w { out };
    writeFmxString (out, program.name);
    writeFmxString (out, program.comment);
    writeFmxString (out, program.author);
    w.bytes (program.stamp, 4);

    w.bytes (program.globals, xdsp::kFmxGlobals);
    w.bytes (program.unitOn, xdsp::kFmxUnits);
    w.bytes (program.envTempoSync, xdsp::kFmxUnits);
    for (const auto& e : program.envelopes)
        out.push_back (static_cast<uint8_t> (e.loopEnd & 0xFF));
    for (const auto& e : program.envelopes)
        out.push_back (static_cast<uint8_t> (e.loopStart & 0xFF));
    // Fills the header bytes the parser skips, using the same clamped value as the section counts
    // so that the two agree.
    for (const auto& e : program.envelopes)
        out.push_back (static_cast<uint8_t> (clampedLastPoint (e.lastPoint)));
    w.bytes (program.headerReserved, xdsp::kFmxUnits);
    w.bytes (program.unitWave, xdsp::kFmxUnits);

    for (float v : program.ratio)
        w.f32 (v);
    for (float v : program.offsetHz)
        w.f32 (v);
    w.bytes (program.velocitySens, sizeof program.velocitySens);
    w.bytes (program.keyRate, sizeof program.keyRate);
    w.bytes (program.velocityRate, sizeof program.velocityRate);
    w.bytes (program.modTable, sizeof program.modTable);

    for (const auto& e : program.envelopes)
        w.section (e.time, clampedLastPoint (e.lastPoint));
    for (const auto& e : program.envelopes)
        w.section (e.level, clampedLastPoint (e.lastPoint));
    for (const auto& e : program.envelopes)
        w.section (e.slope, clampedLastPoint (e.lastPoint));
    for (const auto& c : program.curves)
        w.section (c.key, clampedLastPoint (c.lastPoint));
    for (const auto& c : program.curves)
        w.section (c.value, clampedLastPoint (c.lastPoint));
    for (const auto& c : program.curves)
        w.section (c.shape, clampedLastPoint (c.lastPoint));

    w.bytes (program.matrix, sizeof program.matrix);

    // Trailing bytes are copied back only for a little-endian source; a big-endian source, or one
    // with none, gets a zero-filled trailer of fixed size.
    if (! program.bigEndianSource && ! program.trailingBytes.empty())
        w.bytes (program.trailingBytes.data(), program.trailingBytes.size());
    else
        out.insert (out.end(), xdsp::kFmxTrailerSize, uint8_t { 0 });
    return out;
}
