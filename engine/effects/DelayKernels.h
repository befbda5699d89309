#pragma once

#include "FxDelay.h"

#include <cstdint>

namespace xdsp
{
// The delay over a block, in two builds that give the same results bit for bit: plain C++
// (FxDelay sample by sample), and AVX2. While the delay time holds still and is longer than
// a chunk of 64 samples, no sample of a chunk reads what the chunk writes, so the AVX2 build
// reads the chunk's taps and writes its lines eight or four samples at a time and leaves
// only the damping, whose samples wait for the one before, to a loop of both channels side
// by side. Other blocks, and chunks whose reads or writes wrap around the lines, go through
// FxDelay sample by sample.
struct DelayKernels
{
    using Run = void (*) (FxDelay& delay, int32_t* left, int32_t* right, int count, const FxDelay::Settings& settings,
                          bool inputSilent) noexcept;

    Run run;

    static const DelayKernels& scalar() noexcept;
    // Null when the processor lacks AVX2.
    static const DelayKernels* avx2() noexcept;
    // The set kernelchoice picks.
    static const DelayKernels& active() noexcept;
};
} // namespace xdsp
