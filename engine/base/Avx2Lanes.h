#pragma once

// Lane helpers of the AVX2 kernels, for the files that build them (x86 only). Each function
// is compiled for AVX2 alone and inlined into its callers, which run only when the processor
// has it.
#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <cstdint>

#define KOVRA_AVX2_LANE __attribute__ ((target ("avx2"), always_inline)) inline

namespace avx2lanes
{
KOVRA_AVX2_LANE __m256i splat64 (int64_t v) noexcept
{
    return _mm256_set1_epi64x (v);
}

// x >> kShift of each 64-bit lane, the sign kept.
template <int kShift>
KOVRA_AVX2_LANE __m256i shiftDown64 (__m256i x) noexcept
{
    const __m256i sign = _mm256_cmpgt_epi64 (_mm256_setzero_si256(), x);
    return _mm256_or_si256 (_mm256_srli_epi64 (x, kShift), _mm256_slli_epi64 (sign, 64 - kShift));
}

// x / 2^kShift of each 64-bit lane rounded towards zero (fixed::shiftTowardZero): a negative
// lane gets 2^kShift - 1 added before the shift.
template <int kShift>
KOVRA_AVX2_LANE __m256i shiftTowardZero64 (__m256i x) noexcept
{
    const __m256i sign = _mm256_cmpgt_epi64 (_mm256_setzero_si256(), x);
    return shiftDown64<kShift> (_mm256_add_epi64 (x, _mm256_and_si256 (sign, _mm256_set1_epi64x ((int64_t { 1 } << kShift) - 1))));
}

// Each 64-bit lane held to lowest .. highest.
KOVRA_AVX2_LANE __m256i clamp64 (__m256i x, __m256i lowest, __m256i highest) noexcept
{
    x = _mm256_blendv_epi8 (x, highest, _mm256_cmpgt_epi64 (x, highest));
    return _mm256_blendv_epi8 (x, lowest, _mm256_cmpgt_epi64 (lowest, x));
}

// Four int32 as four 64-bit lanes, and the low words of four lanes back.
KOVRA_AVX2_LANE __m256i widen (const int32_t* p) noexcept
{
    return _mm256_cvtepi32_epi64 (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (p)));
}

KOVRA_AVX2_LANE __m128i lowWords (__m256i lanes) noexcept
{
    return _mm256_castsi256_si128 (_mm256_permutevar8x32_epi32 (lanes, _mm256_setr_epi32 (0, 2, 4, 6, 0, 2, 4, 6)));
}

KOVRA_AVX2_LANE void narrow (int32_t* p, __m256i lanes) noexcept
{
    _mm_storeu_si128 (reinterpret_cast<__m128i*> (p), lowWords (lanes));
}

// Bits s .. s + 31 of each 64-bit product a * b (signed 32-bit lanes), which is the low word
// of (int64) a * b >> s for 0 < s <= 32: the even lanes multiply in place, the odd ones
// after a shift down, and each result is moved to its lane's half.
template <int kShift>
KOVRA_AVX2_LANE __m256i mulShift (__m256i a, __m256i b) noexcept
{
    const __m256i even = _mm256_srli_epi64 (_mm256_mul_epi32 (a, b), kShift);
    const __m256i odd = _mm256_slli_epi64 (_mm256_mul_epi32 (_mm256_srli_epi64 (a, 32), _mm256_srli_epi64 (b, 32)), 32 - kShift);
    return _mm256_blend_epi32 (even, odd, 0xAA);
}
} // namespace avx2lanes

#endif
