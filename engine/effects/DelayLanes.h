#pragma once

// The AVX2 pieces of the delay's fast path, for the kernels that run it (x86 only): while the
// delay time holds still and is at least a chunk long, no sample of a chunk of 64 reads what
// the chunk writes, so its taps are read first, then damped, then its line samples written.
#if defined(__x86_64__) || defined(__i386__)

#include "engine/base/Avx2Lanes.h"
#include "engine/dsp/SoftClipLanes.h"
#include "FxDelay.h"

#include <cstdint>

namespace xdsp
{
namespace delaylanes
{
using namespace avx2lanes;

constexpr int kChunk = 64;
constexpr int64_t kUnityQ30 = int64_t { 1 } << 30;

// Whether the delay time sits at a fixed point of its glide, at least a chunk long and
// within the lines, with both lines alike and a damping coefficient within 0 .. 2^30.
inline bool holdsLongDelay (const FxDelay& d, const FxDelay::Settings& s) noexcept
{
    const int32_t t = d.smoothedTime;
    const int64_t n = t >> 8;
    return ((s.target - t) >> 11) == 0 && n >= kChunk && n + 1 <= static_cast<int64_t> (d.left.mask)
           && d.left.mask == d.right.mask && d.left.counter == d.right.counter
           && d.left.data.size() == static_cast<size_t> (d.left.mask) + 1
           && d.right.data.size() == static_cast<size_t> (d.right.mask) + 1 && s.damping >= 0 && s.damping <= kUnityQ30;
}

// Whether the next n samples' reads or writes wrap around the lines.
inline bool chunkWraps (const FxDelay& d, int n) noexcept
{
    const uint32_t size = d.left.mask + 1;
    const uint32_t oldest = (d.left.counter - static_cast<uint32_t> (d.smoothedTime >> 8) - 1u) & d.left.mask;
    return oldest + static_cast<uint32_t> (n) + 1u > size || (d.left.counter & d.left.mask) + static_cast<uint32_t> (n) > size;
}

// The taps of n samples: older[i] and older[i + 1] are the two slots sample i reads (the older
// first), f the interpolation fraction.
KOVRA_AVX2_LANE void taps (const int32_t* older, int32_t* out, int n, int32_t f) noexcept
{
    const __m256i fraction = _mm256_set1_epi32 (f);
    int i = 0;
    for (; i + 8 <= n; i += 8)
    {
        const __m256i b = _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (older + i));
        const __m256i a = _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (older + i + 1));
        _mm256_storeu_si256 (reinterpret_cast<__m256i*> (out + i),
                             _mm256_add_epi32 (a, mulShift<8> (_mm256_sub_epi32 (b, a), fraction)));
    }
    for (; i < n; ++i)
    {
        const int64_t a = older[i + 1], b = older[i];
        out[i] = static_cast<int32_t> (a + (((b - a) * f) >> 8));
    }
}

// Both lines' taps of the next n samples of a chunk that does not wrap.
KOVRA_AVX2_LANE void tapChunk (const FxDelay& d, int n, int32_t* left, int32_t* right) noexcept
{
    const int32_t t = d.smoothedTime;
    const uint32_t oldest = (d.left.counter - static_cast<uint32_t> (t >> 8) - 1u) & d.left.mask;
    taps (d.left.data.data() + oldest, left, n, t & 0xFF);
    taps (d.right.data.data() + oldest, right, n, t & 0xFF);
}

// The damping: with a coefficient c within 0 .. 2^30 the step fixed::onePoleStep<30> (state,
// v, c) lands between state and v and equals ((2^30 - c) * state + c * v + r) >> 30, with r =
// 2^30 - 1 when v lies above the state (the step rounded up, towards v) and 0 otherwise. The
// products c * v of a chunk are made beforehand, four at a time, so the chain from one sample
// to the next is a single product.
struct Damping
{
    int64_t keep;
    int32_t coefficient;

    explicit Damping (int32_t c) noexcept : keep (kUnityQ30 - c), coefficient (c) {}

    // c * v[i] of n taps.
    KOVRA_AVX2_LANE void weigh (const int32_t* v, int64_t* out, int n) const noexcept
    {
        const __m256i c = splat64 (coefficient);
        int i = 0;
        for (; i + 4 <= n; i += 4)
            _mm256_storeu_si256 (reinterpret_cast<__m256i*> (out + i), _mm256_mul_epi32 (widen (v + i), c));
        for (; i < n; ++i)
            out[i] = static_cast<int64_t> (coefficient) * v[i];
    }

    // The state after v, whose product c * v is weighed.
    int64_t next (int64_t state, int32_t v, int64_t weighed) const noexcept
    {
        return (keep * state + weighed + (v > state ? kUnityQ30 - 1 : 0)) >> 30;
    }
};

// n samples of each line in pairs (left, right), eight at a time, and back.
KOVRA_AVX2_LANE void interleave (const int32_t* left, const int32_t* right, int32_t* pairs, int n) noexcept
{
    int i = 0;
    for (; i + 8 <= n; i += 8)
    {
        const __m256i a = _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (left + i));
        const __m256i b = _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (right + i));
        const __m256i low = _mm256_unpacklo_epi32 (a, b), high = _mm256_unpackhi_epi32 (a, b);
        _mm256_storeu_si256 (reinterpret_cast<__m256i*> (pairs + 2 * i), _mm256_permute2x128_si256 (low, high, 0x20));
        _mm256_storeu_si256 (reinterpret_cast<__m256i*> (pairs + 2 * i + 8), _mm256_permute2x128_si256 (low, high, 0x31));
    }
    for (; i < n; ++i)
    {
        pairs[2 * i] = left[i];
        pairs[2 * i + 1] = right[i];
    }
}

KOVRA_AVX2_LANE void deinterleave (const int32_t* pairs, int32_t* left, int32_t* right, int n) noexcept
{
    int i = 0;
    for (; i + 8 <= n; i += 8)
    {
        const __m256 a = _mm256_castsi256_ps (_mm256_loadu_si256 (reinterpret_cast<const __m256i*> (pairs + 2 * i)));
        const __m256 b = _mm256_castsi256_ps (_mm256_loadu_si256 (reinterpret_cast<const __m256i*> (pairs + 2 * i + 8)));
        // The even words of both in lanes 0, 1, 4, 5 | 2, 3, 6, 7, then in order.
        const __m256i even = _mm256_castps_si256 (_mm256_shuffle_ps (a, b, 0x88));
        const __m256i odd = _mm256_castps_si256 (_mm256_shuffle_ps (a, b, 0xDD));
        _mm256_storeu_si256 (reinterpret_cast<__m256i*> (left + i), _mm256_permute4x64_epi64 (even, 0xD8));
        _mm256_storeu_si256 (reinterpret_cast<__m256i*> (right + i), _mm256_permute4x64_epi64 (odd, 0xD8));
    }
    for (; i < n; ++i)
    {
        left[i] = pairs[2 * i];
        right[i] = pairs[2 * i + 1];
    }
}

// Both lines' damping side by side in the two 64-bit lanes of one register, a step at a time
// (Damping::next in each lane), from taps in pairs and their products weighed in pairs. The
// state is kept in the low word of its lane: every state lies within int32, the product
// reads only that word, and the shift down by 30 leaves it right whatever the word above
// holds. So the chain from one sample to the next is a product, two additions and a shift,
// in vector work that runs beside the other stages' plain work.
struct DampingPair
{
    __m128i state, keep, roundUp;

    KOVRA_AVX2_LANE DampingPair (int32_t left, int32_t right, const Damping& d) noexcept
        : state (_mm_set_epi64x (right, left)), keep (_mm_set1_epi64x (d.keep)),
          roundUp (_mm_set1_epi64x (kUnityQ30 - 1))
    {
    }

    // The damped pair of taps at pair (whose products are at weighed), written over them.
    KOVRA_AVX2_LANE void step (int32_t* pair, const int64_t* weighed) noexcept
    {
        const __m128i tap = _mm_cvtepi32_epi64 (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (pair)));
        const __m128i up = _mm_and_si128 (_mm_cmpgt_epi32 (tap, state), roundUp);
        const __m128i sum = _mm_add_epi64 (_mm_mul_epi32 (state, keep),
                                           _mm_add_epi64 (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (weighed)), up));
        state = _mm_srli_epi64 (sum, 30);
        _mm_storel_epi64 (reinterpret_cast<__m128i*> (pair), _mm_shuffle_epi32 (state, 0x08));
    }

    KOVRA_AVX2_LANE int32_t left() const noexcept { return _mm_cvtsi128_si32 (state); }
    KOVRA_AVX2_LANE int32_t right() const noexcept { return _mm_extract_epi32 (state, 2); }
};

// What four samples write into the lines (in 64-bit lanes) from the damped taps and the input.
struct LineInput
{
    __m256i left, right;
};

KOVRA_AVX2_LANE LineInput lineInput (const int32_t* l, const int32_t* r, const int32_t* dampedLeft, const int32_t* dampedRight,
                                __m256i feedback, bool pingPong) noexcept
{
    const __m256i fbLeft = shiftTowardZero64<15> (_mm256_mul_epi32 (widen (dampedLeft), feedback));
    const __m256i fbRight = shiftTowardZero64<15> (_mm256_mul_epi32 (widen (dampedRight), feedback));
    if (pingPong)
        return { _mm256_add_epi64 (shiftDown64<1> (_mm256_add_epi64 (widen (l), widen (r))), fbRight), fbLeft };
    return { _mm256_add_epi64 (widen (l), fbLeft), _mm256_add_epi64 (widen (r), fbRight) };
}

// FxDelay::lineSample of four lanes, stored as int32.
KOVRA_AVX2_LANE __m256i lineSample (__m256i in, int32_t* out) noexcept
{
    const __m256i quarter = shiftTowardZero64<2> (in);
    const __m256i w = _mm256_slli_epi64 (softClipLanes (quarter), 2);
    narrow (out, w);
    return w;
}

// FxDelay::feedbackOf of eight damped taps within +-4.0 and a feedback within 0 .. 1.0.
KOVRA_AVX2_LANE __m256i feedbackEight (const int32_t* damped, __m256i feedback) noexcept
{
    const __m256i d = _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (damped));
    return _mm256_sign_epi32 (mulShift<15> (_mm256_abs_epi32 (d), feedback), d);
}

// x / 4 rounded towards zero of eight lanes above INT32_MIN.
KOVRA_AVX2_LANE __m256i quarterTowardZero (__m256i x) noexcept
{
    return _mm256_sign_epi32 (_mm256_srai_epi32 (_mm256_abs_epi32 (x), 2), x);
}

// x + ((damped * mix) >> 10), saturated, of four samples in place.
KOVRA_AVX2_LANE void addEcho (int32_t* x, const int32_t* damped, __m256i mix) noexcept
{
    const __m256i sum = _mm256_add_epi64 (widen (x), shiftDown64<10> (_mm256_mul_epi32 (widen (damped), mix)));
    narrow (x, clamp64 (sum, splat64 (INT32_MIN), splat64 (INT32_MAX)));
}

// The line samples of the next n samples of a chunk that does not wrap, from the input and
// the damped taps, with the echo added at the mix; moves the counters on.
KOVRA_AVX2_LANE FxDelay::Written writeChunk (FxDelay& d, int32_t* l, int32_t* r, int n, const FxDelay::Settings& s,
                                           const int32_t* dampedLeft, const int32_t* dampedRight) noexcept
{
    const uint32_t at = d.left.counter;
    int32_t* const writeLeft = d.left.data.data() + (at & d.left.mask);
    int32_t* const writeRight = d.right.data.data() + (at & d.left.mask);
    const __m256i feedback = splat64 (s.feedback), mix = splat64 (s.mix);
    __m256i writtenLeft = _mm256_setzero_si256(), writtenRight = _mm256_setzero_si256();
    // Eight samples at a time in 32-bit lanes while the input lies within +-64.0 full scale
    // (and the feedback within 0 .. 1.0, the damped taps within +-4.0 as the lines are):
    // every sum then fits 32 bits, the halved sum of a ping-pong pair taken as (L >> 1) +
    // (R >> 1) + (L & R & 1), the same floor. With the feedback not negative, a product and a
    // quarter rounded towards zero are those of the magnitude with the sign put back. Other
    // groups take the 64-bit lanes.
    const bool narrowFits = s.feedback >= 0 && s.feedback <= 32768;
    const __m256i feedback32 = _mm256_set1_epi32 (s.feedback);
    int i = 0;
    for (; i + 8 <= n; i += 8)
    {
        const __m256i x = _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (l + i));
        const __m256i y = _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (r + i));
        const __m256i limit = _mm256_set1_epi32 ((1 << 30) - 1);
        const __m256i wide = _mm256_or_si256 (_mm256_or_si256 (_mm256_cmpgt_epi32 (x, limit), _mm256_cmpgt_epi32 (_mm256_sub_epi32 (_mm256_setzero_si256(), limit), x)),
                                              _mm256_or_si256 (_mm256_cmpgt_epi32 (y, limit), _mm256_cmpgt_epi32 (_mm256_sub_epi32 (_mm256_setzero_si256(), limit), y)));
        if (narrowFits && _mm256_testz_si256 (wide, wide))
        {
            const __m256i fbLeft = feedbackEight (dampedLeft + i, feedback32);
            const __m256i fbRight = feedbackEight (dampedRight + i, feedback32);
            __m256i inLeft, inRight;
            if (s.pingPong)
            {
                const __m256i half = _mm256_add_epi32 (_mm256_add_epi32 (_mm256_srai_epi32 (x, 1), _mm256_srai_epi32 (y, 1)),
                                                       _mm256_and_si256 (_mm256_and_si256 (x, y), _mm256_set1_epi32 (1)));
                inLeft = _mm256_add_epi32 (half, fbRight);
                inRight = fbLeft;
            }
            else
            {
                inLeft = _mm256_add_epi32 (x, fbLeft);
                inRight = _mm256_add_epi32 (y, fbRight);
            }
            const __m256i wl = _mm256_slli_epi32 (softClipEight (quarterTowardZero (inLeft)), 2);
            const __m256i wr = _mm256_slli_epi32 (softClipEight (quarterTowardZero (inRight)), 2);
            _mm256_storeu_si256 (reinterpret_cast<__m256i*> (writeLeft + i), wl);
            _mm256_storeu_si256 (reinterpret_cast<__m256i*> (writeRight + i), wr);
            writtenLeft = _mm256_or_si256 (writtenLeft, wl);
            writtenRight = _mm256_or_si256 (writtenRight, wr);
        }
        else
            for (int k = i; k < i + 8; k += 4)
            {
                const LineInput in = lineInput (l + k, r + k, dampedLeft + k, dampedRight + k, feedback, s.pingPong);
                writtenLeft = _mm256_or_si256 (writtenLeft, lineSample (in.left, writeLeft + k));
                writtenRight = _mm256_or_si256 (writtenRight, lineSample (in.right, writeRight + k));
            }
        if (s.mix != 0)
            for (int k = i; k < i + 8; k += 4)
            {
                addEcho (l + k, dampedLeft + k, mix);
                addEcho (r + k, dampedRight + k, mix);
            }
    }
    FxDelay::Written written;
    written.left = _mm256_testz_si256 (writtenLeft, writtenLeft) ? 0 : 1;
    written.right = _mm256_testz_si256 (writtenRight, writtenRight) ? 0 : 1;
    for (; i < n; ++i)
    {
        const int64_t fbLeft = FxDelay::feedbackOf (dampedLeft[i], s.feedback);
        const int64_t fbRight = FxDelay::feedbackOf (dampedRight[i], s.feedback);
        const int64_t inLeft = s.pingPong ? ((static_cast<int64_t> (l[i]) + r[i]) >> 1) + fbRight : l[i] + fbLeft;
        const int64_t inRight = s.pingPong ? fbLeft : r[i] + fbRight;
        writeLeft[i] = FxDelay::lineSample (inLeft);
        writeRight[i] = FxDelay::lineSample (inRight);
        written.left |= writeLeft[i];
        written.right |= writeRight[i];
        if (s.mix != 0)
        {
            l[i] = fixed::saturate32 (l[i] + ((static_cast<int64_t> (dampedLeft[i]) * s.mix) >> 10));
            r[i] = fixed::saturate32 (r[i] + ((static_cast<int64_t> (dampedRight[i]) * s.mix) >> 10));
        }
    }
    d.left.counter = d.right.counter = at + static_cast<uint32_t> (n);
    return written;
}
} // namespace delaylanes
} // namespace xdsp

#endif
