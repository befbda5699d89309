/*
 * Wraps FxDelay::process as the plain C++ kernel and picks between it and the AVX2 one.
 */
#include "DelayKernels.h"

#include "engine/base/KernelChoice.h"

namespace xdsp
{
namespace
{
void run (FxDelay& delay, int32_t* left, int32_t* right, int count, const FxDelay::Settings& settings,
          bool inputSilent) noexcept
{
    delay.process (left, right, count, settings, inputSilent);
}

constexpr DelayKernels kScalar { run };
} // namespace

const DelayKernels& DelayKernels::scalar() noexcept
{
    return kScalar;
}

// DelayKernels::avx2 is in DelayKernelsAvx2.cpp.

const DelayKernels& DelayKernels::active() noexcept
{
    // Decided once, on the first call, then kept; the null test falls back to kScalar where avx2()
    // has no kernel.
    static const DelayKernels* const chosen = kernelchoice::useAvx2() && avx2() != nullptr ? avx2() : &kScalar;
    return *chosen;
}
} // namespace xdsp
