#include "ShelfKernels.h"

#include "engine/base/KernelChoice.h"
#include "ShelfLanes.h"

// The AVX2 build of the shelves: only the functions marked for AVX2 use it, and only when the
// processor has it.
#if defined(__x86_64__) || defined(__i386__)

#define KOVRA_AVX2_TARGET __attribute__ ((target ("avx2")))

namespace xdsp
{
namespace
{
KOVRA_AVX2_TARGET void bodyAndAir (FxShelf* const shelves[4], int32_t* left, int32_t* right, int count,
                                   const ShelfCoefficients& body, const ShelfCoefficients& air) noexcept
{
    using namespace shelflanes;
    ShelfChunks chunks (shelves, body, air);
    ShelfChunks::Alone nothing;
    for (int start = 0; start < count; start += kChunk)
        chunks.make (left + start, right + start, count - start < kChunk ? count - start : kChunk, nothing, 0);
    chunks.storeIn (shelves);
}

constexpr ShelfKernels kAvx2 { bodyAndAir };
} // namespace

const ShelfKernels* ShelfKernels::avx2() noexcept
{
    return kernelchoice::cpuHasAvx2() ? &kAvx2 : nullptr;
}
} // namespace xdsp

#else

namespace xdsp
{
const ShelfKernels* ShelfKernels::avx2() noexcept
{
    return nullptr;
}
} // namespace xdsp

#endif
