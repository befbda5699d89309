/*
 * Cuts a byte stream into program images at its 8-byte markers and parses them one by one. The
 * first marker found settles the byte order for the whole stream. From there each image ends where
 * the next marker of that order begins, and an image that fails to parse is dropped without ending
 * the scan.
 */
#include "FmxProgramList.h"

#include "FmxProgramFormat.h"

#include <cstring>
#include <utility>

namespace
{
constexpr uint8_t kLittleMarker[8] = { 0x66, 0x00, 0x00, 0x00, 0xBD, 0x20, 0x00, 0x00 };
constexpr uint8_t kBigMarker[8] = { 0x00, 0x00, 0x00, 0x66, 0x00, 0x00, 0x20, 0xBD };

// Position of the first marker at or after `from`, or `size` when there is none.
size_t findMarker (const uint8_t* data, size_t size, size_t from, const uint8_t (&marker)[8]) noexcept
{
    // Without this test the unsigned size - 8 below would wrap to a huge bound and read past the
    // data.
    if (size < 8)
        return size;
    for (size_t p = from; p <= size - 8; ++p)
        if (data[p] == marker[0] && std::memcmp (data + p, marker, 8) == 0)
            return p;
    return size;
}
} // namespace

std::vector<xdsp::FmxProgram> parseFmxProgramList (const uint8_t* data, size_t size)
{
    std::vector<xdsp::FmxProgram> result;
    if (data == nullptr || size <= 15)
        return result;

    // Streams whose second byte is 2 are most likely big-endian; try that order first.
    bool bigEndian = data[1] == 2;
    size_t m = findMarker (data, size, 0, bigEndian ? kBigMarker : kLittleMarker);
    if (m == size)
    {
        bigEndian = ! bigEndian;
        m = findMarker (data, size, 0, bigEndian ? kBigMarker : kLittleMarker);
        if (m == size)
            return result;
    }
    const auto& marker = bigEndian ? kBigMarker : kLittleMarker;

    for (;;)
    {
        const size_t start = m + 8;
        const size_t next = size - m < 16 ? size : findMarker (data, size, start, marker);
        // A new blank each pass, because a failed parse leaves its program partly written.
        auto program = xdsp::FmxProgram::blank();
        if (parseFmxProgram (data + start, next - start, bigEndian, program) != 0)
        {
            program.sourceBytes.assign (data + start, data + next);
            result.push_back (std::move (program));
        }
        // Images that failed to parse do not count towards the limit.
        if (next == size || result.size() >= kFmxMaxListPrograms)
            break;
        m = next;
    }
    return result;
}
