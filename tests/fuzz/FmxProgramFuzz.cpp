// The FMX program reader on raw bytes and on mutated valid images, in both byte orders.
// Whatever parses must write back into bytes that parse to the same fields.
#include "FmxFuzzImages.h"

#include <cstdlib>

namespace
{
void check (const std::vector<uint8_t>& bytes, bool bigEndian)
{
    xdsp::FmxProgram p = xdsp::FmxProgram::blank();
    if (! loadFmxProgramBytes (bytes, bigEndian, p))
        return;
    const std::vector<uint8_t> written = serializeFmxProgram (p);
    xdsp::FmxProgram q = xdsp::FmxProgram::blank();
    if (parseFmxProgram (written.data(), written.size(), false, q) == 0)
        std::abort();
    if (serializeFmxProgram (q) != written)
        std::abort();
    for (int c = 0; c < xdsp::kFmxCurves; ++c)
        for (int key = -1; key <= 128; key += 3)
            if (p.curveValue (c, key) != q.curveValue (c, key))
                std::abort();
    for (int k = 0; k < xdsp::kFmxUnits; ++k)
        for (int j = 0; j <= p.envelopes[k].lastPoint; ++j)
            if (p.envTimeUs[k][j] != q.envTimeUs[k][j] || p.envLevelQ24[k][j] != q.envLevelQ24[k][j]
                || p.envSlopeIndex[k][j] != q.envSlopeIndex[k][j])
                std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> raw (data, data + size);
    check (raw, false);
    check (raw, true);
    check (overlayOnSeed (data, size), size > 0 && (data[0] & 0x80) != 0);
    return 0;
}
