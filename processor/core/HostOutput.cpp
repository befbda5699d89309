#include "HostOutput.h"

#include "engine/base/FixedPoint.h"
#include "engine/base/KernelChoice.h"

#include <algorithm>
#include <cstring>

namespace hostoutput
{
namespace
{
constexpr float kScale = 1.0f / 16777216.0f;
constexpr int32_t kPiece = 256;  // samples converted before their scope samples are stored

// One piece of at most kPiece samples in loops without branches, which the compiler turns
// into vector code: the floats, and the scope samples into a buffer of the caller's.
// Returns whether any scope sample is not 0.
__attribute__ ((always_inline)) inline bool convertPiece (const int32_t* left, const int32_t* right, int32_t n,
                                                          float* out0, float* out1, int16_t* scopeSamples) noexcept
{
    int32_t any = 0;
    if (out1 != nullptr)
        for (int32_t i = 0; i < n; ++i)
        {
            const int32_t l = std::clamp (left[i], -kLimit, kLimit);
            const int32_t r = std::clamp (right[i], -kLimit, kLimit);
            out0[i] = static_cast<float> (l) * kScale;
            out1[i] = static_cast<float> (r) * kScale;
            const int32_t s = std::clamp ((l + r) >> 10, -32767, 32767);
            scopeSamples[i] = static_cast<int16_t> (s);
            any |= s;
        }
    else
        for (int32_t i = 0; i < n; ++i)
        {
            const int32_t l = std::clamp (left[i], -kLimit, kLimit);
            const int32_t r = std::clamp (right[i], -kLimit, kLimit);
            out0[i] = static_cast<float> ((l >> 1) + (r >> 1)) * kScale;
            const int32_t s = std::clamp ((l + r) >> 10, -32767, 32767);
            scopeSamples[i] = static_cast<int16_t> (s);
            any |= s;
        }
    return any != 0;
}

// The same loops built for AVX2, run only when kernelchoice picks it.
__attribute__ ((target ("avx2"))) bool convertPieceAvx2 (const int32_t* left, const int32_t* right, int32_t n,
                                                         float* out0, float* out1, int16_t* scopeSamples) noexcept
{
    return convertPiece (left, right, n, out0, out1, scopeSamples);
}

bool convertPiecePlain (const int32_t* left, const int32_t* right, int32_t n, float* out0, float* out1,
                        int16_t* scopeSamples) noexcept
{
    return convertPiece (left, right, n, out0, out1, scopeSamples);
}

// The scope's samples are relaxed stores: the editor reads the ring on the message thread
// while the audio thread writes it. They wrap at the ring's end.
int32_t storeScope (const int16_t* samples, int32_t n, int16_t* scope, int32_t w) noexcept
{
    for (int32_t i = 0; i < n; ++i)
    {
        __atomic_store_n (scope + w, samples[i], __ATOMIC_RELAXED);
        w = (w + 1) & (kScopeSize - 1);
    }
    return w;
}

void countZeros (int32_t& zeroRun, int32_t n, bool anyNonZero) noexcept
{
    zeroRun = anyNonZero ? 0 : std::min (kScopeSize, zeroRun + std::min (n, kScopeSize));
}
} // namespace

int32_t writeHostOutput (const int32_t* left, const int32_t* right, int32_t n, float* out0, float* out1,
                         int16_t* scope, int32_t scopeIndex, int32_t& zeroRun) noexcept
{
    const auto convert = kernelchoice::useAvx2() ? convertPieceAvx2 : convertPiecePlain;
    int32_t w = scopeIndex & (kScopeSize - 1);
    int16_t samples[kPiece];
    for (int32_t start = 0; start < n; start += kPiece)
    {
        const int32_t count = std::min (n - start, kPiece);
        const bool any = convert (left + start, right + start, count, out0 + start,
                                  out1 != nullptr ? out1 + start : nullptr, samples);
        w = storeScope (samples, count, scope, w);
        countZeros (zeroRun, count, any);
    }
    return w;
}

int32_t writeHostSilence (int32_t n, float* out0, float* out1, int16_t* scope, int32_t scopeIndex,
                          int32_t& zeroRun) noexcept
{
    if (n < 1)
        return scopeIndex & (kScopeSize - 1);
    std::memset (out0, 0, sizeof (float) * static_cast<size_t> (n));
    if (out1 != nullptr)
        std::memset (out1, 0, sizeof (float) * static_cast<size_t> (n));
    int32_t w = scopeIndex & (kScopeSize - 1);
    if (zeroRun >= kScopeSize)
        return (w + (n & (kScopeSize - 1))) & (kScopeSize - 1);
    static constexpr int16_t kZeros[kPiece] {};
    for (int32_t start = 0; start < n; start += kPiece)
    {
        const int32_t count = std::min (n - start, kPiece);
        w = storeScope (kZeros, count, scope, w);
        countZeros (zeroRun, count, false);
    }
    return w;
}
} // namespace hostoutput
