#pragma once

// The AVX2 pieces of the Body and Air shelves, for the kernels that run them (x86 only): the
// four filters (Body left, Body right, Air left, Air right) side by side in the 64-bit lanes
// of one register, a chunk of samples at a time. Every step is FxShelf's integer arithmetic.
#if defined(__x86_64__) || defined(__i386__)

#include "engine/base/Avx2Lanes.h"
#include "engine/dsp/DspTables.h"
#include "FxShelf.h"

#include <cstdint>

namespace xdsp
{
namespace shelflanes
{
constexpr int kChunk = 64;

// Each filter's state in its lane. Samples and coefficients sit in the low words of their
// lanes, sign-extended where the value matters.
struct Lanes
{
    __m256i x1, x2, y1, y2, error;
};

// The stepped lanes where mask is clear, the kept ones where it is set.
KOVRA_AVX2_LANE __m256i keepWhere (__m256i mask, __m256i kept, __m256i stepped) noexcept
{
    return _mm256_blendv_epi8 (stepped, kept, mask);
}

// One step of the four filters: FxShelf::process in each lane. The 64-bit sum is taken
// apart as FxShelf does: its low 28 bits are the error carried on, and the sample is the
// sum >> 28 held to the int32 range. Within that range the low word of the logical shift is
// the arithmetic one; a sum beyond it (rare) is first held to the range. The terms known
// early are summed first, then the input's (which for Air is Body's output), and the
// previous sample's term comes last, so the chains from one sample to the next are short.
KOVRA_AVX2_LANE __m256i step (Lanes& s, __m256i x, const __m256i c[5]) noexcept
{
    const __m256i early = _mm256_add_epi64 (_mm256_add_epi64 (_mm256_mul_epi32 (c[1], s.x1), s.error),
                                            _mm256_sub_epi64 (_mm256_mul_epi32 (c[2], s.x2), _mm256_mul_epi32 (c[4], s.y2)));
    const __m256i rest = _mm256_add_epi64 (early, _mm256_mul_epi32 (c[0], x));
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

// A step that leaves the lanes set in kept as they were.
KOVRA_AVX2_LANE __m256i stepKeeping (Lanes& s, __m256i x, const __m256i c[5], __m256i kept) noexcept
{
    const Lanes before = s;
    const __m256i y = step (s, x, c);
    s.x1 = keepWhere (kept, before.x1, s.x1);
    s.x2 = keepWhere (kept, before.x2, s.x2);
    s.y1 = keepWhere (kept, before.y1, s.y1);
    s.y2 = keepWhere (kept, before.y2, s.y2);
    s.error = keepWhere (kept, before.error, s.error);
    return y;
}

// Body, then Air, of both channels over chunks of up to kChunk samples. Air runs two
// samples behind Body: step j of a chunk of n gives Body's sample j and Air's sample j - 2,
// so a step waits for Body's output of the step before the last and the chains of dependent
// operations of successive steps overlap. A chunk takes n + 2 steps: the first two leave
// Air's lanes as they were, the last two Body's. Its input is first laid out in pairs (left,
// right) and Air's output gathered in pairs, so that a step takes and gives them whole.
struct ShelfChunks
{
    __m256i c[5];
    Lanes s;
    alignas (32) int32_t pairs[2 * kChunk];
    alignas (32) int64_t airPairs[2 * (kChunk + 2)];

    KOVRA_AVX2_LANE static __m256i lanesOf (int64_t a, int64_t b, int64_t c, int64_t d) noexcept
    {
        return _mm256_setr_epi64x (a, b, c, d);
    }

    // shelves: Body left, Body right, Air left, Air right.
    KOVRA_AVX2_LANE ShelfChunks (FxShelf* const shelves[4], const ShelfCoefficients& body,
                                 const ShelfCoefficients& air) noexcept
        : c { lanesOf (body.b0, body.b0, air.b0, air.b0), lanesOf (body.b1, body.b1, air.b1, air.b1),
              lanesOf (body.b2, body.b2, air.b2, air.b2), lanesOf (body.a1, body.a1, air.a1, air.a1),
              lanesOf (body.a2, body.a2, air.a2, air.a2) },
          s { lanesOf (shelves[0]->x1, shelves[1]->x1, shelves[2]->x1, shelves[3]->x1),
              lanesOf (shelves[0]->x2, shelves[1]->x2, shelves[2]->x2, shelves[3]->x2),
              lanesOf (shelves[0]->y1, shelves[1]->y1, shelves[2]->y1, shelves[3]->y1),
              lanesOf (shelves[0]->y2, shelves[1]->y2, shelves[2]->y2, shelves[3]->y2),
              lanesOf (shelves[0]->error, shelves[1]->error, shelves[2]->error, shelves[3]->error) }
    {
    }

    KOVRA_AVX2_LANE void storeIn (FxShelf* const shelves[4]) const noexcept
    {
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

    // Nothing made beside the shelves.
    struct Alone
    {
        void stepAt (int) noexcept {}
    };

    // The chunk of n samples (1 .. kChunk) at left and right, in place. Beside's besideSteps
    // steps (0, or at least n) are made in the same loops, one after each of the shelves'
    // steps, so that the processor works on both at once.
    template <typename Beside>
    KOVRA_AVX2_LANE void make (int32_t* left, int32_t* right, int n, Beside& beside, int besideSteps) noexcept
    {
        for (int j = 0; j < n; ++j)
        {
            pairs[2 * j] = left[j];
            pairs[2 * j + 1] = right[j];
        }
        // The state in locals, and the steps in three loops without a branch between their
        // kinds, so that it stays in registers.
        Lanes lanes = s;
        __m256i twoAgo = _mm256_setzero_si256(), oneAgo = _mm256_setzero_si256();  // the last two steps' outputs
        int j = 0;
        for (; j < 2 && j < n; ++j)
            edgeStep (j, n, lanes, twoAgo, oneAgo, beside, besideSteps);
        for (; j < n; ++j)
        {
            const __m256i y = step (lanes, inputAt (pairs + 2 * j, twoAgo), c);
            _mm_store_si128 (reinterpret_cast<__m128i*> (airPairs + 2 * j), _mm256_extracti128_si256 (y, 1));
            twoAgo = oneAgo;
            oneAgo = y;
            beside.stepAt (j);
        }
        for (; j < n + 2; ++j)
            edgeStep (j, n, lanes, twoAgo, oneAgo, beside, besideSteps);
        for (; j < besideSteps; ++j)
            beside.stepAt (j);
        s = lanes;
        for (int k = 0; k < n; ++k)
        {
            left[k] = static_cast<int32_t> (airPairs[2 * (k + 2)]);
            right[k] = static_cast<int32_t> (airPairs[2 * (k + 2) + 1]);
        }
    }

private:
    // A step at the start or the end of a chunk, which leaves Air's lanes (j < 2) or Body's
    // (j >= n) as they were.
    template <typename Beside>
    KOVRA_AVX2_LANE void edgeStep (int j, int n, Lanes& lanes, __m256i& twoAgo, __m256i& oneAgo, Beside& beside,
                                   int besideSteps) noexcept
    {
        const __m256i kept = _mm256_or_si256 (j < 2 ? _mm256_setr_epi64x (0, 0, -1, -1) : _mm256_setzero_si256(),
                                              j >= n ? _mm256_setr_epi64x (-1, -1, 0, 0) : _mm256_setzero_si256());
        const __m256i y = stepKeeping (lanes, inputAt (j < n ? pairs + 2 * j : nullptr, twoAgo), c, kept);
        _mm_store_si128 (reinterpret_cast<__m128i*> (airPairs + 2 * j), _mm256_extracti128_si256 (y, 1));
        twoAgo = oneAgo;
        oneAgo = y;
        if (j < besideSteps)
            beside.stepAt (j);
    }

    // A step's input: the pair of samples at pair (none: zeros) in Body's lanes, Body's output
    // of two steps before in Air's.
    KOVRA_AVX2_LANE static __m256i inputAt (const int32_t* pair, __m256i bodyOut) noexcept
    {
        const __m128i in = pair != nullptr ? _mm_loadl_epi64 (reinterpret_cast<const __m128i*> (pair)) : _mm_setzero_si128();
        return _mm256_inserti128_si256 (_mm256_castsi128_si256 (_mm_cvtepi32_epi64 (in)), _mm256_castsi256_si128 (bodyOut), 1);
    }
};
} // namespace shelflanes
} // namespace xdsp

#endif
