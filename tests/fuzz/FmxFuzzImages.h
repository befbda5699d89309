#pragma once

// Seed images the FMX fuzz targets build in memory: the fuzz input is laid over a valid
// image, so mutations reach every field without a corpus on disk.
#include "engine/fmx/FmxProgramFormat.h"

#include <cstring>
#include <vector>

inline const std::vector<uint8_t>& fuzzSeedImage()
{
    static const std::vector<uint8_t> image = [] {
        xdsp::FmxProgram p;
        p.comment = "seed";
        for (int k = 0; k < xdsp::kFmxUnits; ++k)
            p.envelopes[k].lastPoint = 3 + k;
        for (auto& c : p.curves)
            c.lastPoint = 4;
        for (int u = 0; u < 8; ++u)
        {
            p.unitOn[u] = 1;
            p.matrix[u][(u + 1) % 8] = 60;
            p.matrix[u][8] = 50;
        }
        return serializeFmxProgram (p);
    }();
    return image;
}

// The seed image with the input written over it: the first two input bytes choose the
// offset, the next two the length to cut the result to (0 keeps the whole length).
inline std::vector<uint8_t> overlayOnSeed (const uint8_t* data, size_t size)
{
    std::vector<uint8_t> image = fuzzSeedImage();
    if (size < 4)
        return image;
    const size_t offset = (size_t { data[0] } << 8 | data[1]) % image.size();
    const size_t cut = size_t { data[2] } << 8 | data[3];
    for (size_t i = 4; i < size && offset + i - 4 < image.size(); ++i)
        image[offset + i - 4] = data[i];
    if (cut != 0 && cut < image.size())
        image.resize (cut);
    return image;
}
