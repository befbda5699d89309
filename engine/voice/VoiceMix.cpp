/*
 * Sums a voice's blocks in plain C++ and picks, once, between these functions and the AVX2 build.
 * Both are reached through the function pointers of a VoiceMix, so a caller needs no processor
 * test of its own. A change to rounding, limits or overflow here has to be made in the AVX2 build
 * too, or the two stop agreeing bit for bit.
 */
#include "VoiceMix.h"

#include "engine/base/FixedPoint.h"
#include "engine/base/KernelChoice.h"

namespace
{
constexpr int kBlock = fixed::kBlockSize;

void addNoteOutput (int32_t* sumLeft, int32_t* sumRight, const int32_t* left, const int32_t* right, int32_t leftGain,
                    int32_t rightGain) noexcept
{
    constexpr int32_t kLimit = 1 << 26;
    for (int j = 0; j < kBlock; ++j)
    {
        // The shift comes before the limit. At a gain of 32768 the product can reach 2^41, hence
        // 64 bits; the shift by 15 brings it back within 2^26.
        const int64_t l = fixed::clampInt (left[j] >> 4, -kLimit, kLimit);
        const int64_t r = fixed::clampInt (right[j] >> 4, -kLimit, kLimit);
        sumLeft[j] = fixed::wrappingAdd (sumLeft[j], static_cast<int32_t> ((l * leftGain) >> 15));
        sumRight[j] = fixed::wrappingAdd (sumRight[j], static_cast<int32_t> ((r * rightGain) >> 15));
    }
}

void addSaturating (int32_t* sumLeft, int32_t* sumRight, const int32_t* left, const int32_t* right) noexcept
{
    for (int j = 0; j < kBlock; ++j)
    {
        sumLeft[j] = fixed::saturate32 (static_cast<int64_t> (sumLeft[j]) + left[j]);
        sumRight[j] = fixed::saturate32 (static_cast<int64_t> (sumRight[j]) + right[j]);
    }
}

void addScaledSaturating (int32_t* sumLeft, int32_t* sumRight, const int32_t* left, const int32_t* right,
                          int32_t leftGain, int32_t rightGain) noexcept
{
    for (int j = 0; j < kBlock; ++j)
    {
        sumLeft[j] = fixed::saturate32 (sumLeft[j] + ((static_cast<int64_t> (left[j]) * leftGain) >> 15));
        sumRight[j] = fixed::saturate32 (sumRight[j] + ((static_cast<int64_t> (right[j]) * rightGain) >> 15));
    }
}

int32_t peak (const int32_t* x) noexcept
{
    int64_t p = 0;
    for (int j = 0; j < kBlock; ++j)
    {
        // Negated in 64 bits because -INT32_MIN does not fit in 32; such a sample counts as 2^31
        // and is returned as INT32_MAX.
        const int64_t a = x[j] < 0 ? -static_cast<int64_t> (x[j]) : x[j];
        p = a > p ? a : p;
    }
    return static_cast<int32_t> (p > INT32_MAX ? INT32_MAX : p);
}

constexpr VoiceMix kScalar { addNoteOutput, addSaturating, addScaledSaturating, peak };
} // namespace

const VoiceMix& VoiceMix::scalar() noexcept
{
    return kScalar;
}

// VoiceMix::avx2 is in VoiceMixAvx2.cpp.

const VoiceMix& VoiceMix::active() noexcept
{
    // Chosen at the first call and kept; a null avx2() falls back to the plain set.
    static const VoiceMix* const chosen = kernelchoice::useAvx2() && avx2() != nullptr ? avx2() : &kScalar;
    return *chosen;
}
