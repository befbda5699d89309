#include "DelayKernels.h"

#include "engine/base/KernelChoice.h"
#include "DelayLanes.h"

#include <algorithm>

// The AVX2 build of the delay: only the functions marked for AVX2 use it, and only when the
// processor has it. Every step is the integer arithmetic of FxDelay.
#if defined(__x86_64__) || defined(__i386__)

#define KOVRA_AVX2_TARGET __attribute__ ((target ("avx2")))

namespace xdsp
{
namespace
{
using namespace delaylanes;

// One chunk whose taps all lie before what it writes and whose reads and writes do not wrap:
// both lines' damping side by side, so their chains overlap.
KOVRA_AVX2_LANE FxDelay::Written chunk (FxDelay& d, int32_t* l, int32_t* r, int n, const FxDelay::Settings& s) noexcept
{
    alignas (32) int32_t dampedLeft[kChunk], dampedRight[kChunk];
    alignas (32) int64_t weighedLeft[kChunk], weighedRight[kChunk];
    tapChunk (d, n, dampedLeft, dampedRight);
    const Damping damping (s.damping);
    damping.weigh (dampedLeft, weighedLeft, n);
    damping.weigh (dampedRight, weighedRight, n);
    int64_t stateLeft = d.dampLeft, stateRight = d.dampRight;
    for (int i = 0; i < n; ++i)
    {
        stateLeft = damping.next (stateLeft, dampedLeft[i], weighedLeft[i]);
        stateRight = damping.next (stateRight, dampedRight[i], weighedRight[i]);
        dampedLeft[i] = static_cast<int32_t> (stateLeft);
        dampedRight[i] = static_cast<int32_t> (stateRight);
    }
    d.dampLeft = static_cast<int32_t> (stateLeft);
    d.dampRight = static_cast<int32_t> (stateRight);
    return writeChunk (d, l, r, n, s, dampedLeft, dampedRight);
}

KOVRA_AVX2_TARGET void run (FxDelay& d, int32_t* l, int32_t* r, int count, const FxDelay::Settings& s,
                            bool inputSilent) noexcept
{
    if (count < 1 || (inputSilent && d.restsOnSilence()) || ! holdsLongDelay (d, s))
    {
        d.process (l, r, count, s, inputSilent);
        return;
    }
    FxDelay::Written written;
    for (int start = 0; start < count; start += kChunk)
    {
        const int n = std::min (kChunk, count - start);
        const FxDelay::Written w = chunkWraps (d, n) ? d.run (l + start, r + start, n, s) : chunk (d, l + start, r + start, n, s);
        written.left |= w.left;
        written.right |= w.right;
    }
    d.countWrites (count, written);
}

constexpr DelayKernels kAvx2 { run };
} // namespace

const DelayKernels* DelayKernels::avx2() noexcept
{
    return kernelchoice::cpuHasAvx2() ? &kAvx2 : nullptr;
}
} // namespace xdsp

#else

namespace xdsp
{
const DelayKernels* DelayKernels::avx2() noexcept
{
    return nullptr;
}
} // namespace xdsp

#endif
