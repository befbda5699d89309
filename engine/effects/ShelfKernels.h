#pragma once

#include "engine/dsp/DspTables.h"
#include "FxShelf.h"

#include <cstdint>

namespace xdsp
{
// The Body and Air shelves of both channels over a block, Air after Body, as FxShelf does it
// sample by sample; in two builds that give the same results bit for bit: plain C++ and AVX2
// (the four filters side by side in 64-bit lanes, Air two samples behind Body, so the
// dependent steps of one sample overlap those of the next).
struct ShelfKernels
{
    using BodyAndAir = void (*) (FxShelf* const shelves[4], int32_t* left, int32_t* right, int count,
                                 const ShelfCoefficients& body, const ShelfCoefficients& air) noexcept;

    // shelves: Body left, Body right, Air left, Air right.
    BodyAndAir bodyAndAir;

    static const ShelfKernels& scalar() noexcept;
    // Null when the processor lacks AVX2.
    static const ShelfKernels* avx2() noexcept;
    // The set kernelchoice picks.
    static const ShelfKernels& active() noexcept;
};
} // namespace xdsp
