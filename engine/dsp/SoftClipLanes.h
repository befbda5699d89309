#pragma once

// softClipLookup of four 64-bit lanes, for the AVX2 kernels (x86 only).
#if defined(__x86_64__) || defined(__i386__)

#include "engine/base/Avx2Lanes.h"
#include "DspTables.h"

namespace xdsp
{
// The table's entries a and a + 1 in the low 64 bits, b and b + 1 in the high ones.
inline __m128i softClipPairs (int64_t a, int64_t b) noexcept
{
    const __m128i low = _mm_loadl_epi64 (reinterpret_cast<const __m128i*> (softClipTable + a));
    return _mm_castpd_si128 (_mm_loadh_pd (_mm_castsi128_pd (low), reinterpret_cast<const double*> (softClipTable + b)));
}

// Whether every lane lies where softClipLookup is the identity.
KOVRA_AVX2_LANE bool softClipPasses (__m256i x) noexcept
{
    using namespace avx2lanes;
    const __m256i outside = _mm256_or_si256 (_mm256_cmpgt_epi64 (splat64 (kSoftClipIdentityLow), x),
                                             _mm256_cmpgt_epi64 (x, splat64 (kSoftClipIdentityHigh - 1)));
    return _mm256_testz_si256 (outside, outside) != 0;
}

// softClipLookup of each 64-bit lane, the result sign-extended in its lane. The input is held
// to 0 .. 2^28 after its offset: below it gives the first entry at index 0, and from 2^28 on
// the last entry as entry 4095 plus the whole step to entry 4096 (fraction 2^16), so the
// table is never read past its end. Each lane reads its entry and the next as one 64-bit
// word; the step times the fraction, shifted down, fits 32 bits, so its low word is taken.
// Lanes that all lie in the linear part pass unchanged without the table. Compiled for AVX2
// only: call it from AVX2 code.
KOVRA_AVX2_LANE __m256i softClipLanes (__m256i x) noexcept
{
    using namespace avx2lanes;
    if (softClipPasses (x))
        return x;
    const __m256i t = clamp64 (_mm256_add_epi64 (x, splat64 (int64_t { 1 } << 27)), _mm256_setzero_si256(),
                               splat64 (int64_t { 1 } << 28));
    const __m256i index = _mm256_min_epi32 (_mm256_srli_epi64 (t, 16), splat64 (kSoftClipTableSize - 2));
    const __m256i fraction = _mm256_sub_epi64 (t, _mm256_slli_epi64 (index, 16));
    // Four 64-bit loads: faster than a gather on this family of processors.
    alignas (32) int64_t at[4];
    _mm256_store_si256 (reinterpret_cast<__m256i*> (at), index);
    const __m256i pair = _mm256_inserti128_si256 (_mm256_castsi128_si256 (softClipPairs (at[0], at[1])),
                                                  softClipPairs (at[2], at[3]), 1);
    const __m256i delta = _mm256_sub_epi32 (_mm256_srli_epi64 (pair, 32), pair);
    const __m256i step = _mm256_srli_epi64 (_mm256_mul_epi32 (delta, fraction), 16);
    return _mm256_cvtepi32_epi64 (lowWords (_mm256_add_epi32 (pair, step)));
}

// softClipLookup of eight 32-bit lanes, each within +-(2^31 - 2^27 - 1), where the linear part
// passes unchanged and the rest reads the table as softClipLanes does, eight 64-bit loads for
// the pairs. Compiled for AVX2 only: call it from AVX2 code.
KOVRA_AVX2_LANE __m256i softClipEight (__m256i x) noexcept
{
    using namespace avx2lanes;
    const __m256i outside = _mm256_or_si256 (_mm256_cmpgt_epi32 (_mm256_set1_epi32 (kSoftClipIdentityLow), x),
                                             _mm256_cmpgt_epi32 (x, _mm256_set1_epi32 (kSoftClipIdentityHigh - 1)));
    if (_mm256_testz_si256 (outside, outside))
        return x;
    const __m256i t = _mm256_min_epi32 (_mm256_max_epi32 (_mm256_add_epi32 (x, _mm256_set1_epi32 (1 << 27)), _mm256_setzero_si256()),
                                        _mm256_set1_epi32 (1 << 28));
    const __m256i index = _mm256_min_epi32 (_mm256_srli_epi32 (t, 16), _mm256_set1_epi32 (kSoftClipTableSize - 2));
    const __m256i fraction = _mm256_sub_epi32 (t, _mm256_slli_epi32 (index, 16));
    alignas (32) int32_t at[8];
    _mm256_store_si256 (reinterpret_cast<__m256i*> (at), index);
    // The pairs of lanes 0, 1, 4, 5 and of lanes 2, 3, 6, 7: the even words of both are the
    // entries in lane order, the odd words the next entries.
    const __m256i p0 = _mm256_inserti128_si256 (_mm256_castsi128_si256 (softClipPairs (at[0], at[1])), softClipPairs (at[4], at[5]), 1);
    const __m256i p1 = _mm256_inserti128_si256 (_mm256_castsi128_si256 (softClipPairs (at[2], at[3])), softClipPairs (at[6], at[7]), 1);
    const __m256i entry = _mm256_castps_si256 (_mm256_shuffle_ps (_mm256_castsi256_ps (p0), _mm256_castsi256_ps (p1), 0x88));
    const __m256i next = _mm256_castps_si256 (_mm256_shuffle_ps (_mm256_castsi256_ps (p0), _mm256_castsi256_ps (p1), 0xDD));
    return _mm256_add_epi32 (entry, mulShift<16> (_mm256_sub_epi32 (next, entry), fraction));
}

} // namespace xdsp

#endif
