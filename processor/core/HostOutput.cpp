#include "HostOutput.h"

#include "engine/base/KernelChoice.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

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

#if defined(__x86_64__) || defined(__i386__)
// The same with AVX2, eight samples at a time (the float conversion rounds as the plain one
// does), run only when kernelchoice picks it; the last few go through the plain loops.
__attribute__ ((target ("avx2"))) bool convertPieceAvx2 (const int32_t* left, const int32_t* right, int32_t n,
                                                         float* out0, float* out1, int16_t* scopeSamples) noexcept
{
    const __m256i highest = _mm256_set1_epi32 (kLimit), lowest = _mm256_set1_epi32 (-kLimit);
    const __m256i scopeHighest = _mm256_set1_epi32 (32767), scopeLowest = _mm256_set1_epi32 (-32767);
    const __m256 scale = _mm256_set1_ps (kScale);
    __m256i any = _mm256_setzero_si256();
    int32_t i = 0;
    for (; i + 8 <= n; i += 8)
    {
        const __m256i l = _mm256_min_epi32 (_mm256_max_epi32 (_mm256_loadu_si256 (reinterpret_cast<const __m256i*> (left + i)), lowest), highest);
        const __m256i r = _mm256_min_epi32 (_mm256_max_epi32 (_mm256_loadu_si256 (reinterpret_cast<const __m256i*> (right + i)), lowest), highest);
        if (out1 != nullptr)
        {
            _mm256_storeu_ps (out0 + i, _mm256_mul_ps (_mm256_cvtepi32_ps (l), scale));
            _mm256_storeu_ps (out1 + i, _mm256_mul_ps (_mm256_cvtepi32_ps (r), scale));
        }
        else
        {
            const __m256i m = _mm256_add_epi32 (_mm256_srai_epi32 (l, 1), _mm256_srai_epi32 (r, 1));
            _mm256_storeu_ps (out0 + i, _mm256_mul_ps (_mm256_cvtepi32_ps (m), scale));
        }
        const __m256i sc = _mm256_min_epi32 (_mm256_max_epi32 (_mm256_srai_epi32 (_mm256_add_epi32 (l, r), 10), scopeLowest), scopeHighest);
        any = _mm256_or_si256 (any, sc);
        // Each half packs to its own four words: the first words of both halves, in order.
        const __m256i packed = _mm256_permute4x64_epi64 (_mm256_packs_epi32 (sc, sc), 0x08);
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (scopeSamples + i), _mm256_castsi256_si128 (packed));
    }
    const bool tail = convertPiece (left + i, right + i, n - i, out0 + i, out1 != nullptr ? out1 + i : nullptr,
                                    scopeSamples + i);
    return tail || ! _mm256_testz_si256 (any, any);
}
#endif

bool convertPiecePlain (const int32_t* left, const int32_t* right, int32_t n, float* out0, float* out1,
                        int16_t* scopeSamples) noexcept
{
    return convertPiece (left, right, n, out0, out1, scopeSamples);
}

// The scope's samples are relaxed stores: the editor reads the ring on the message thread
// while the audio thread writes it. They wrap at the ring's end, so they go in two runs, up
// to the end and from the start.
int32_t storeScope (const int16_t* samples, int32_t n, int16_t* scope, int32_t w) noexcept
{
    while (n > 0)
    {
        const int32_t run = std::min (n, kScopeSize - w);
        // Eight stores a turn: the loop's own counting cost more than the stores.
#pragma GCC unroll 8
        for (int32_t i = 0; i < run; ++i)
            __atomic_store_n (scope + w + i, samples[i], __ATOMIC_RELAXED);
        samples += run;
        n -= run;
        w = (w + run) & (kScopeSize - 1);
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
#if defined(__x86_64__) || defined(__i386__)
    const auto convert = kernelchoice::useAvx2() ? convertPieceAvx2 : convertPiecePlain;
#else
    const auto convert = convertPiecePlain;
#endif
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
