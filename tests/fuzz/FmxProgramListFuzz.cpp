// The program-list reader on raw streams and on streams of marked, mutated images.
#include "FmxFuzzImages.h"
#include "engine/fmx/FmxProgramList.h"

#include <cstdlib>

namespace
{
void check (const std::vector<uint8_t>& stream)
{
    const auto list = parseFmxProgramList (stream.data(), stream.size());
    if (list.size() > kFmxMaxListPrograms)
        std::abort();
    for (const auto& p : list)
        if (p.sourceBytes.empty() || p.sourceBytes.size() > stream.size())
            std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    check (std::vector<uint8_t> (data, data + size));

    // Three marked images, the middle one mutated, behind a short header.
    static const uint8_t marker[8] = { 0x66, 0, 0, 0, 0xBD, 0x20, 0, 0 };
    std::vector<uint8_t> stream = { 'F', 'M', 'X', 0 };
    const std::vector<uint8_t> images[3] = { fuzzSeedImage(), overlayOnSeed (data, size), fuzzSeedImage() };
    for (const auto& image : images)
    {
        stream.insert (stream.end(), marker, marker + 8);
        stream.insert (stream.end(), image.begin(), image.end());
    }
    check (stream);
    return 0;
}
