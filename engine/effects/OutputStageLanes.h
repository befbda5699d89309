#pragma once

// The AVX2 pieces of the output stage, for the kernels that run it (x86 only): drive, tube
// warmth and soft clip eight samples at a time, and the filters whose samples each wait for
// the one before (the DC blocker and the low-pass, and beside them an unheard delay's
// damping) a chunk at a time, the chains of both channels side by side. Every step is
// FxOutputChannel's and FxDelay's integer arithmetic.
#if defined(__x86_64__) || defined(__i386__)

#include "engine/base/Avx2Lanes.h"
#include "engine/dsp/SoftClipLanes.h"
#include "DelayLanes.h"
#include "FxDelay.h"
#include "FxOutputStage.h"

#include <cstdint>

namespace xdsp
{
namespace outputlanes
{
using namespace avx2lanes;

constexpr int kChunk = 64;  // samples clipped ahead of the filters
using delaylanes::kUnityQ30;
constexpr int64_t kRoundUp = kUnityQ30 - 1;

// FxOutputChannel::clip of four samples, in 64-bit lanes.
template <bool kTube>
KOVRA_AVX2_LANE __m256i clipFour (const int32_t* in, __m256i drive, __m256i tube) noexcept
{
    constexpr int64_t kTubeRange = 4 * (int64_t { 1 } << 24);
    __m256i x = shiftDown64<24> (_mm256_mul_epi32 (widen (in), drive));
    if constexpr (kTube)
    {
        // c * c >> 24 lies within 0 .. 2^28 and the tube amount is not negative, so both
        // products fit their lanes and shift down as unsigned values.
        const __m256i c = clamp64 (x, splat64 (-kTubeRange), splat64 (kTubeRange));
        const __m256i square = _mm256_srli_epi64 (_mm256_mul_epi32 (c, c), 24);
        x = _mm256_add_epi64 (x, _mm256_srli_epi64 (_mm256_mul_epi32 (square, tube), 24));
    }
    return softClipLanes (x);
}

// FxOutputChannel::clip of eight samples. Below 8.0 full scale, with a drive of at most 8.0
// (+18 dB) and a tube amount of at most 1.0 (what stageFits checks), every step fits 32-bit
// lanes and stays within +-(2^30 + 2^28); louder samples take the 64-bit lanes.
template <bool kTube>
KOVRA_AVX2_LANE __m256i clipEight (const int32_t* in, const FxOutputChannel::Settings& s) noexcept
{
    constexpr int32_t kQuiet = (1 << 27) - 1;
    constexpr int32_t kTubeRange = 4 << 24;
    const __m256i x0 = _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (in));
    const __m256i loud = _mm256_or_si256 (_mm256_cmpgt_epi32 (x0, _mm256_set1_epi32 (kQuiet)),
                                          _mm256_cmpgt_epi32 (_mm256_set1_epi32 (-kQuiet), x0));
    if (! _mm256_testz_si256 (loud, loud))
    {
        const __m256i drive = splat64 (s.drive), tube = splat64 (s.tube);
        return _mm256_inserti128_si256 (_mm256_castsi128_si256 (lowWords (clipFour<kTube> (in, drive, tube))),
                                        lowWords (clipFour<kTube> (in + 4, drive, tube)), 1);
    }
    __m256i x = mulShift<24> (x0, _mm256_set1_epi32 (s.drive));
    if constexpr (kTube)
    {
        const __m256i c = _mm256_min_epi32 (_mm256_max_epi32 (x, _mm256_set1_epi32 (-kTubeRange)), _mm256_set1_epi32 (kTubeRange));
        x = _mm256_add_epi32 (x, mulShift<24> (mulShift<24> (c, c), _mm256_set1_epi32 (s.tube)));
    }
    return softClipEight (x);
}

// The DC blocker's input steps clipped - previous of one channel's chunk (within +-2^25, as
// every clipped sample is within +-1.0), and the last clipped sample as the next chunk's
// previous one.
template <bool kTube>
KOVRA_AVX2_LANE int32_t blockerSteps (const int32_t* in, int32_t* steps, int count, int32_t previous,
                                      const FxOutputChannel::Settings& s) noexcept
{
    __m256i last = _mm256_set1_epi32 (previous);
    int i = 0;
    for (; i + 8 <= count; i += 8)
    {
        const __m256i clipped = clipEight<kTube> (in + i, s);
        // The previous sample of each lane: the lane before, and for the first the last of the
        // eight before.
        const __m256i before = _mm256_permutevar8x32_epi32 (clipped, _mm256_setr_epi32 (7, 0, 1, 2, 3, 4, 5, 6));
        const __m256i previousLanes = _mm256_blend_epi32 (before, _mm256_permutevar8x32_epi32 (last, _mm256_set1_epi32 (7)), 0x01);
        _mm256_storeu_si256 (reinterpret_cast<__m256i*> (steps + i), _mm256_sub_epi32 (clipped, previousLanes));
        last = clipped;
    }
    previous = _mm256_extract_epi32 (last, 7);
    for (; i < count; ++i)
    {
        const int32_t clipped = FxOutputChannel::clip (in[i], s);
        steps[i] = clipped - previous;
        previous = clipped;
    }
    return previous;
}

// from[i] * makeUp >> 24 into to[i]; with makeUp within 0 .. 2^24 it fits int32.
KOVRA_AVX2_LANE void applyMakeUp (const int32_t* from, int32_t* to, int count, int32_t makeUp) noexcept
{
    const __m256i gain = splat64 (makeUp);
    int i = 0;
    for (; i + 4 <= count; i += 4)
        narrow (to + i, _mm256_srli_epi64 (_mm256_mul_epi32 (widen (from + i), gain), 24));
    for (; i < count; ++i)
        to[i] = static_cast<int32_t> ((static_cast<int64_t> (from[i]) * makeUp) >> 24);
}

// The DC blocker's accumulator, within this bound at a block start, stays below 2^41 through
// any block: it loses a 2048th of itself per sample and gains 2048 times the step of a clipped
// signal (|x| <= 1.0, the previous sample too), whose steps so weighted add up to at most
// 3 * 2^35.
constexpr int64_t kAccumulatorBound = int64_t { 1 } << 40;

// Whether the settings and the state are within what the AVX2 output stage rests on.
inline bool stageFits (const FxOutputChannel& leftChannel, const FxOutputChannel& rightChannel,
                       const FxOutputChannel::Settings& s) noexcept
{
    const auto fits = [] (const FxOutputChannel& c) {
        return c.accumulator > -kAccumulatorBound && c.accumulator < kAccumulatorBound && c.previous >= -(1 << 24)
               && c.previous <= (1 << 24);
    };
    return s.coefficient >= 0 && s.coefficient <= kUnityQ30 && s.tube >= 0 && s.tube <= (1 << 24) && s.drive >= 0
           && s.drive <= (1 << 27) && s.makeUp >= 0 && s.makeUp <= (1 << 24) && fits (leftChannel)
           && fits (rightChannel);
}

// Whether both channels carry the same count samples, eight at a time.
KOVRA_AVX2_LANE bool sameSamples (const int32_t* left, const int32_t* right, int count) noexcept
{
    __m256i differ = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= count; i += 8)
        differ = _mm256_or_si256 (differ, _mm256_xor_si256 (_mm256_loadu_si256 (reinterpret_cast<const __m256i*> (left + i)),
                                                            _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (right + i))));
    int32_t rest = 0;
    for (; i < count; ++i)
        rest |= left[i] ^ right[i];
    return rest == 0 && _mm256_testz_si256 (differ, differ);
}

// Both channels' output-stage state, held in locals while a block runs.
struct StageState
{
    int32_t previousLeft, previousRight;  // the DC blocker's last inputs
    int64_t accumulatorLeft, accumulatorRight;
    int64_t lowLeft, lowRight;
    int64_t keep, coefficient;  // the low-pass's 2^30 - c and c

    StageState (const FxOutputChannel& l, const FxOutputChannel& r, const FxOutputChannel::Settings& s) noexcept
        : previousLeft (l.previous), previousRight (r.previous), accumulatorLeft (l.accumulator),
          accumulatorRight (r.accumulator), lowLeft (l.lowPass), lowRight (r.lowPass),
          keep (kUnityQ30 - s.coefficient), coefficient (s.coefficient)
    {
    }

    void storeIn (FxOutputChannel& l, FxOutputChannel& r) const noexcept
    {
        l = { previousLeft, accumulatorLeft, static_cast<int32_t> (lowLeft) };
        r = { previousRight, accumulatorRight, static_cast<int32_t> (lowRight) };
    }
};

// What the filters of one chunk read and write, in one record: a single base address reaches
// all of it, so the loop over them keeps its states in registers.
struct FilterChunk
{
    alignas (32) int32_t echo[2][kChunk];        // the delay's taps, then its damped echoes
    alignas (32) int32_t echoPairs[2 * kChunk];  // the taps in pairs (left, right), then the echoes
    alignas (32) int64_t weighed[2 * kChunk];    // the damping coefficient times each tap, in pairs
    alignas (32) int32_t steps[2][kChunk];    // the DC blocker's input steps
    alignas (32) int32_t low[2][kChunk];      // the low-pass's output
};

// The output stage's DC blocker and low-pass of both channels, and with kEcho beside them
// the damping of an unheard delay's taps (FxDelay::run's), one sample per step, their chains
// side by side. Within what stageFits checks (and a damping coefficient within 0 .. 2^30)
// each one-pole step fixed::onePoleStep<30> (state, x, c) lands between state and x, so none
// needs saturating, and it equals ((2^30 - c) * state + c * x + r) >> 30, with r = 2^30 - 1
// when x lies above the state (the step rounded up, towards x) and 0 otherwise: its chain
// from one sample to the next is a single product. The delay's two dampings run side by side
// in one register (delaylanes::DampingPair), beside the plain work of the output stage's
// filters. The DC blocker's accumulator >> 11 stays far inside int32. Made step by step (stepAt), so that a kernel can run another stage's
// steps in the same loop; the states live in the object meanwhile and go back with finish.
// With kMono both channels' steps and states are alike (the same input into the same state),
// so only the left's are made and the right takes them.
template <bool kEcho, bool kMono>
struct ChunkFilters
{
    FilterChunk& f;
    delaylanes::DampingPair echo;
    int64_t accumulatorLeft, accumulatorRight, lowLeft, lowRight, keep, coefficient;

    KOVRA_AVX2_LANE ChunkFilters (FilterChunk& chunk, const StageState& stage, const FxDelay* delay, int32_t damping) noexcept
        : f (chunk), echo (kEcho ? delay->dampLeft : 0, kEcho ? delay->dampRight : 0, delaylanes::Damping (damping)),
          accumulatorLeft (stage.accumulatorLeft),
          accumulatorRight (stage.accumulatorRight), lowLeft (stage.lowLeft), lowRight (stage.lowRight),
          keep (stage.keep), coefficient (stage.coefficient)
    {
    }

    KOVRA_AVX2_LANE void stepAt (int i) noexcept
    {
        if constexpr (kEcho)
            echo.step (f.echoPairs + 2 * i, f.weighed + 2 * i);
        if constexpr (kMono)
        {
            accumulatorLeft += static_cast<int64_t> (f.steps[0][i]) * 2048 - (accumulatorLeft >> 11);
            const int64_t xLeft = accumulatorLeft >> 11;
            lowLeft = (keep * lowLeft + (coefficient * xLeft + (xLeft > lowLeft ? kRoundUp : 0))) >> 30;
            f.low[0][i] = static_cast<int32_t> (lowLeft);
        }
        else
        {
            accumulatorLeft += static_cast<int64_t> (f.steps[0][i]) * 2048 - (accumulatorLeft >> 11);
            accumulatorRight += static_cast<int64_t> (f.steps[1][i]) * 2048 - (accumulatorRight >> 11);
            const int64_t xLeft = accumulatorLeft >> 11, xRight = accumulatorRight >> 11;
            lowLeft = (keep * lowLeft + (coefficient * xLeft + (xLeft > lowLeft ? kRoundUp : 0))) >> 30;
            lowRight = (keep * lowRight + (coefficient * xRight + (xRight > lowRight ? kRoundUp : 0))) >> 30;
            f.low[0][i] = static_cast<int32_t> (lowLeft);
            f.low[1][i] = static_cast<int32_t> (lowRight);
        }
    }

    KOVRA_AVX2_LANE void finish (StageState& stage, FxDelay* delay) const noexcept
    {
        if constexpr (kEcho)
        {
            delay->dampLeft = echo.left();
            delay->dampRight = echo.right();
        }
        stage.accumulatorLeft = accumulatorLeft;
        stage.accumulatorRight = kMono ? accumulatorLeft : accumulatorRight;
        stage.lowLeft = lowLeft;
        stage.lowRight = kMono ? lowLeft : lowRight;
    }
};
} // namespace outputlanes
} // namespace xdsp

#endif
