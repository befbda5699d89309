#pragma once

#include "engine/fmx/FmxProgramFormat.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// FMX program images in the byte order the serializer never writes, for the readers' tests.
namespace fmxtest
{
// The little-endian image of a fresh program with that name, rewritten word by word into
// big-endian: every 4-byte field (lengths, floats) reversed in place, single bytes as they are.
inline std::vector<uint8_t> bigEndianImage (const std::string& name)
{
    xdsp::FmxProgram p;
    p.name = name;
    std::vector<uint8_t> b = serializeFmxProgram (p);
    auto swapAt = [&b] (size_t at) { std::swap (b[at], b[at + 3]); std::swap (b[at + 1], b[at + 2]); };
    size_t pos = 0;
    for (int s = 0; s < 3; ++s)
    {
        const size_t len = b[pos];
        swapAt (pos);
        pos += 4 + len;
    }
    pos += 4 + 137;   // stamp and header
    for (int i = 0; i < 18; ++i, pos += 4)
        swapAt (pos);
    pos += 225;
    for (int entry = 0; entry < 3 * 9 + 3 * 8; ++entry)
    {
        const int count = b[pos++];
        for (int j = 0; j <= count; ++j, pos += 4)
            swapAt (pos);
    }
    return b;
}
} // namespace fmxtest
