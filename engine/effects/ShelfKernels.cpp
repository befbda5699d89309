#include "ShelfKernels.h"

#include "engine/base/KernelChoice.h"

namespace xdsp
{
namespace
{
// The four filters' state in locals, so the compiler need not take a write to a sample for
// one to the state.
void bodyAndAir (FxShelf* const shelves[4], int32_t* left, int32_t* right, int count, const ShelfCoefficients& bodyCoefficients,
                 const ShelfCoefficients& airCoefficients) noexcept
{
    FxShelf bl = *shelves[0], br = *shelves[1], al = *shelves[2], ar = *shelves[3];
    const ShelfCoefficients body = bodyCoefficients, air = airCoefficients;
    for (int i = 0; i < count; ++i)
    {
        left[i] = al.process (bl.process (left[i], body), air);
        right[i] = ar.process (br.process (right[i], body), air);
    }
    *shelves[0] = bl;
    *shelves[1] = br;
    *shelves[2] = al;
    *shelves[3] = ar;
}

constexpr ShelfKernels kScalar { bodyAndAir };
} // namespace

const ShelfKernels& ShelfKernels::scalar() noexcept
{
    return kScalar;
}

// ShelfKernels::avx2 is in ShelfKernelsAvx2.cpp.

const ShelfKernels& ShelfKernels::active() noexcept
{
    static const ShelfKernels* const chosen = kernelchoice::useAvx2() && avx2() != nullptr ? avx2() : &kScalar;
    return *chosen;
}
} // namespace xdsp
