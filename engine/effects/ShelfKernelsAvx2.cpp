#include "ShelfKernels.h"

#include "engine/base/KernelChoice.h"

// The AVX2 build of the shelves: only the functions marked for AVX2 use it, and only when the
// processor has it.
#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#define KOVRA_AVX2_TARGET __attribute__ ((target ("avx2")))
#define KOVRA_AVX2 KOVRA_AVX2_TARGET __attribute__ ((always_inline)) inline

namespace xdsp
{
namespace
{
// One 64-bit lane per filter: Body left, Body right, Air left, Air right. Samples and
// coefficients sit in the low words of their lanes, sign-extended where the value matters.
struct Lanes
{
    __m256i x1, x2, y1, y2, error;
};

// The stepped lanes where mask is clear, the kept ones where it is set.
KOVRA_AVX2 __m256i keepWhere (__m256i mask, __m256i kept, __m256i stepped) noexcept
{
    return _mm256_blendv_epi8 (stepped, kept, mask);
}

KOVRA_AVX2 __m256i lanesOf (int64_t a, int64_t b, int64_t c, int64_t d) noexcept
{
    return _mm256_setr_epi64x (a, b, c, d);
}

// One step of the four filters: FxShelf::process in each lane. The 64-bit sum is taken
// apart as FxShelf does: its low 28 bits are the error carried on, and the sample is the
// sum >> 28 held to the int32 range. Within that range the low word of the logical shift is
// the arithmetic one; a sum beyond it (rare) is first held to the range. The previous
// sample's term comes last, so the chain from one sample to the next is short.
KOVRA_AVX2 __m256i step (Lanes& s, __m256i x, const __m256i c[5]) noexcept
{
    const __m256i rest = _mm256_add_epi64 (_mm256_add_epi64 (_mm256_add_epi64 (_mm256_mul_epi32 (c[0], x), _mm256_mul_epi32 (c[1], s.x1)),
                                                             _mm256_sub_epi64 (_mm256_mul_epi32 (c[2], s.x2), _mm256_mul_epi32 (c[4], s.y2))),
                                           s.error);
    const __m256i acc = _mm256_sub_epi64 (rest, _mm256_mul_epi32 (c[3], s.y1));
    __m256i y = _mm256_srli_epi64 (acc, 28);
    // acc is in range when acc + 2^59 lies in 0 .. 2^60 - 1.
    const __m256i offset = _mm256_add_epi64 (acc, _mm256_set1_epi64x (int64_t { 1 } << 59));
    if (! _mm256_testz_si256 (offset, _mm256_set1_epi64x (static_cast<int64_t> (~((uint64_t { 1 } << 60) - 1)))))
    {
        const __m256i lowest = _mm256_set1_epi64x (static_cast<int64_t> (INT32_MIN) * (int64_t { 1 } << 28));
        const __m256i highest = _mm256_set1_epi64x (static_cast<int64_t> (INT32_MAX) * (int64_t { 1 } << 28) + ((1 << 28) - 1));
        __m256i held = _mm256_blendv_epi8 (acc, highest, _mm256_cmpgt_epi64 (acc, highest));
        held = _mm256_blendv_epi8 (held, lowest, _mm256_cmpgt_epi64 (lowest, held));
        y = _mm256_srli_epi64 (held, 28);
    }
    s.error = _mm256_and_si256 (acc, _mm256_set1_epi64x ((1 << 28) - 1));
    s.x2 = s.x1;
    s.x1 = x;
    s.y2 = s.y1;
    s.y1 = y;
    return y;
}

KOVRA_AVX2_TARGET void bodyAndAir (FxShelf* const shelves[4], int32_t* left, int32_t* right, int count,
                                   const ShelfCoefficients& body, const ShelfCoefficients& air) noexcept
{
    if (count < 1)
        return;
    const __m256i c[5] = {
        lanesOf (body.b0, body.b0, air.b0, air.b0), lanesOf (body.b1, body.b1, air.b1, air.b1),
        lanesOf (body.b2, body.b2, air.b2, air.b2), lanesOf (body.a1, body.a1, air.a1, air.a1),
        lanesOf (body.a2, body.a2, air.a2, air.a2),
    };
    Lanes s {
        lanesOf (shelves[0]->x1, shelves[1]->x1, shelves[2]->x1, shelves[3]->x1),
        lanesOf (shelves[0]->x2, shelves[1]->x2, shelves[2]->x2, shelves[3]->x2),
        lanesOf (shelves[0]->y1, shelves[1]->y1, shelves[2]->y1, shelves[3]->y1),
        lanesOf (shelves[0]->y2, shelves[1]->y2, shelves[2]->y2, shelves[3]->y2),
        lanesOf (shelves[0]->error, shelves[1]->error, shelves[2]->error, shelves[3]->error),
    };

    // Air runs one sample behind Body: step i gives Body sample i and Air sample i - 1. The
    // first step leaves Air's lanes as they were, the last one Body's.
    const __m256i bodyLanes = _mm256_setr_epi64x (-1, -1, 0, 0);
    __m256i bodyOut = _mm256_setzero_si256();
    for (int i = 0; i <= count; ++i)
    {
        const __m128i in = i < count ? _mm_setr_epi32 (left[i], right[i], 0, 0) : _mm_setzero_si128();
        const __m256i x = _mm256_inserti128_si256 (_mm256_castsi128_si256 (_mm_cvtepi32_epi64 (in)),
                                                   _mm256_castsi256_si128 (bodyOut), 1);
        const Lanes before = s;
        const __m256i y = step (s, x, c);
        if (i == 0 || i == count)
        {
            const __m256i mask = i == 0 ? _mm256_xor_si256 (bodyLanes, _mm256_set1_epi64x (-1)) : bodyLanes;
            s.x1 = keepWhere (mask, before.x1, s.x1);
            s.x2 = keepWhere (mask, before.x2, s.x2);
            s.y1 = keepWhere (mask, before.y1, s.y1);
            s.y2 = keepWhere (mask, before.y2, s.y2);
            s.error = keepWhere (mask, before.error, s.error);
        }
        if (i > 0)
        {
            const __m128i airOut = _mm256_extracti128_si256 (y, 1);
            left[i - 1] = _mm_cvtsi128_si32 (airOut);
            right[i - 1] = _mm_extract_epi32 (airOut, 2);
        }
        bodyOut = y;
    }

    alignas (32) int64_t x1[4], x2[4], y1[4], y2[4], error[4];
    _mm256_store_si256 (reinterpret_cast<__m256i*> (x1), s.x1);
    _mm256_store_si256 (reinterpret_cast<__m256i*> (x2), s.x2);
    _mm256_store_si256 (reinterpret_cast<__m256i*> (y1), s.y1);
    _mm256_store_si256 (reinterpret_cast<__m256i*> (y2), s.y2);
    _mm256_store_si256 (reinterpret_cast<__m256i*> (error), s.error);
    for (int k = 0; k < 4; ++k)
    {
        shelves[k]->x1 = static_cast<int32_t> (x1[k]);
        shelves[k]->x2 = static_cast<int32_t> (x2[k]);
        shelves[k]->y1 = static_cast<int32_t> (y1[k]);
        shelves[k]->y2 = static_cast<int32_t> (y2[k]);
        shelves[k]->error = error[k];
    }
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
