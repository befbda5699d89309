#include "OutputKernels.h"

#include "engine/base/KernelChoice.h"
#include "engine/dsp/SoftClipLanes.h"

#include <algorithm>
#include <cstring>

// The AVX2 build of the output stage and the limiter: only the functions marked for AVX2 use
// it, and only when the processor has it. Every step is the integer arithmetic of the plain
// build; products that need 64 bits are made four at a time in 64-bit lanes.
#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#define KOVRA_AVX2_TARGET __attribute__ ((target ("avx2")))
#define KOVRA_AVX2 KOVRA_AVX2_TARGET __attribute__ ((always_inline)) inline

namespace xdsp
{
namespace
{
constexpr int kChunk = 64;  // samples the output stage makes ahead of its filters
constexpr int64_t kUnityQ30 = int64_t { 1 } << 30;

using namespace avx2lanes;

// FxOutputChannel::clip of four samples, in 64-bit lanes.
template <bool kTube>
KOVRA_AVX2 __m256i clipFour (const int32_t* in, __m256i drive, __m256i tube) noexcept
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
    return softClipPasses (x) ? x : softClipLanes (x);
}

// The DC blocker's input steps (clipped - previous) * 2048 of one channel's chunk, and the
// last clipped sample as the next chunk's previous one.
template <bool kTube>
KOVRA_AVX2 int32_t blockerSteps (const int32_t* in, int64_t* steps, int count, int32_t previous,
                                 const FxOutputChannel::Settings& s) noexcept
{
    const __m256i drive = splat64 (s.drive), tube = splat64 (s.tube);
    __m256i last = splat64 (previous);
    int i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const __m256i clipped = clipFour<kTube> (in + i, drive, tube);
        // The previous sample of each lane: the lane before, and for the first the last of the
        // four before.
        const __m256i before = _mm256_permute4x64_epi64 (clipped, 0x90);
        const __m256i previousLanes = _mm256_blend_epi32 (before, _mm256_permute4x64_epi64 (last, 0xFF), 0x03);
        _mm256_storeu_si256 (reinterpret_cast<__m256i*> (steps + i), _mm256_slli_epi64 (_mm256_sub_epi64 (clipped, previousLanes), 11));
        last = clipped;
    }
    alignas (32) int64_t lanes[4];
    _mm256_store_si256 (reinterpret_cast<__m256i*> (lanes), last);
    previous = static_cast<int32_t> (lanes[3]);
    for (; i < count; ++i)
    {
        const int32_t clipped = FxOutputChannel::clip (in[i], s);
        steps[i] = (static_cast<int64_t> (clipped) - previous) * 2048;
        previous = clipped;
    }
    return previous;
}

// The DC blocker and the low-pass of both channels over a chunk, as FxOutputChannel runs
// them, the low-pass outputs left in outLeft and outRight; the two channels side by side, so
// their chains overlap. Within the conditions outputStage checks, accumulator >> 11 stays
// far inside int32 and the low-pass step lowPass + ((c * (x - lowPass)) >> 30) lands between
// lowPass and x, so neither needs saturating, and the step equals ((2^30 - c) * lowPass + c *
// x) >> 30, whose chain from one sample to the next is a single product.
struct ChannelFilters
{
    int64_t accumulator;
    int64_t lowPass;
};

KOVRA_AVX2 void blockAndSmooth (const int64_t* stepsLeft, const int64_t* stepsRight, int32_t* outLeft, int32_t* outRight,
                                int count, ChannelFilters& left, ChannelFilters& right, int64_t coefficient) noexcept
{
    const int64_t keep = kUnityQ30 - coefficient;
    int64_t accLeft = left.accumulator, lpLeft = left.lowPass;
    int64_t accRight = right.accumulator, lpRight = right.lowPass;
    for (int i = 0; i < count; ++i)
    {
        accLeft += stepsLeft[i] - (accLeft >> 11);
        accRight += stepsRight[i] - (accRight >> 11);
        lpLeft = (keep * lpLeft + coefficient * (accLeft >> 11)) >> 30;
        lpRight = (keep * lpRight + coefficient * (accRight >> 11)) >> 30;
        outLeft[i] = static_cast<int32_t> (lpLeft);
        outRight[i] = static_cast<int32_t> (lpRight);
    }
    left = { accLeft, lpLeft };
    right = { accRight, lpRight };
}

// (x * makeUp) >> 24 in place; with makeUp within 0 .. 2^24 it fits int32.
KOVRA_AVX2 void applyMakeUp (int32_t* x, int count, int32_t makeUp) noexcept
{
    const __m256i gain = splat64 (makeUp);
    int i = 0;
    for (; i + 4 <= count; i += 4)
        narrow (x + i, _mm256_srli_epi64 (_mm256_mul_epi32 (widen (x + i), gain), 24));
    for (; i < count; ++i)
        x[i] = static_cast<int32_t> ((static_cast<int64_t> (x[i]) * makeUp) >> 24);
}

// The DC blocker's accumulator, within this bound at a block start, stays below 2^41 through
// any block: it loses a 2048th of itself per sample and gains 2048 times the step of a clipped
// signal (|x| <= 1.0, the previous sample too), whose steps so weighted add up to at most
// 3 * 2^35.
constexpr int64_t kAccumulatorBound = int64_t { 1 } << 40;

template <bool kTube>
KOVRA_AVX2 void outputStageOf (FxOutputChannel& leftChannel, FxOutputChannel& rightChannel, int32_t* left,
                               int32_t* right, int count, const FxOutputChannel::Settings& s) noexcept
{
    ChannelFilters filtersLeft { leftChannel.accumulator, leftChannel.lowPass };
    ChannelFilters filtersRight { rightChannel.accumulator, rightChannel.lowPass };
    int32_t previousLeft = leftChannel.previous, previousRight = rightChannel.previous;
    alignas (32) int64_t stepsLeft[kChunk], stepsRight[kChunk];
    for (int start = 0; start < count; start += kChunk)
    {
        const int n = std::min (kChunk, count - start);
        int32_t* const l = left + start;
        int32_t* const r = right + start;
        previousLeft = blockerSteps<kTube> (l, stepsLeft, n, previousLeft, s);
        previousRight = blockerSteps<kTube> (r, stepsRight, n, previousRight, s);
        blockAndSmooth (stepsLeft, stepsRight, l, r, n, filtersLeft, filtersRight, s.coefficient);
        applyMakeUp (l, n, s.makeUp);
        applyMakeUp (r, n, s.makeUp);
    }
    leftChannel = { previousLeft, filtersLeft.accumulator, static_cast<int32_t> (filtersLeft.lowPass) };
    rightChannel = { previousRight, filtersRight.accumulator, static_cast<int32_t> (filtersRight.lowPass) };
}

KOVRA_AVX2_TARGET void outputStage (FxOutputChannel& leftChannel, FxOutputChannel& rightChannel, int32_t* left,
                                    int32_t* right, int count, const FxOutputChannel::Settings& s) noexcept
{
    const auto accumulatorFits = [] (const FxOutputChannel& c) {
        return c.accumulator > -kAccumulatorBound && c.accumulator < kAccumulatorBound && c.previous >= -(1 << 24)
               && c.previous <= (1 << 24);
    };
    if (s.coefficient < 0 || s.coefficient > kUnityQ30 || s.tube < 0 || s.makeUp < 0 || s.makeUp > (1 << 24)
        || ! accumulatorFits (leftChannel) || ! accumulatorFits (rightChannel))
        OutputKernels::scalar().outputStage (leftChannel, rightChannel, left, right, count, s);
    else if (s.tube != 0)
        outputStageOf<true> (leftChannel, rightChannel, left, right, count, s);
    else
        outputStageOf<false> (leftChannel, rightChannel, left, right, count, s);
}

// Whether a sample of the block, on entering the limiter, needs a gain below 1.0. At a
// pre-gain of 1.0 the sample itself is compared, eight at a time.
KOVRA_AVX2 bool anyAboveCeiling (const int32_t* left, const int32_t* right, int count,
                                 const FxLimiter::Settings& s) noexcept
{
    int i = 0;
    bool any = false;
    if (s.preGain == (1 << 24))
    {
        const __m256i highest = _mm256_set1_epi32 (s.ceiling), lowest = _mm256_set1_epi32 (-s.ceiling);
        __m256i above = _mm256_setzero_si256();
        for (; i + 8 <= count; i += 8)
            for (const int32_t* channel : { left, right })
            {
                const __m256i x = _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (channel + i));
                above = _mm256_or_si256 (above, _mm256_or_si256 (_mm256_cmpgt_epi32 (x, highest), _mm256_cmpgt_epi32 (lowest, x)));
            }
        any = ! _mm256_testz_si256 (above, above);
    }
    else
    {
        const __m256i pre = splat64 (s.preGain), highest = splat64 (s.ceiling), lowest = splat64 (-static_cast<int64_t> (s.ceiling));
        __m256i above = _mm256_setzero_si256();
        for (; i + 4 <= count; i += 4)
            for (const int32_t* channel : { left, right })
            {
                const __m256i a = shiftDown64<24> (_mm256_mul_epi32 (widen (channel + i), pre));
                above = _mm256_or_si256 (above, _mm256_or_si256 (_mm256_cmpgt_epi64 (a, highest), _mm256_cmpgt_epi64 (lowest, a)));
            }
        any = ! _mm256_testz_si256 (above, above);
    }
    for (; i < count; ++i)
        for (const int32_t* channel : { left, right })
        {
            const int64_t a = (static_cast<int64_t> (channel[i]) * s.preGain) >> 24;
            any = any || a > s.ceiling || a < -static_cast<int64_t> (s.ceiling);
        }
    return any;
}

// FxLimiter::limited of four samples at a gain of at least 2^23 and a ceiling below 2^30.
// The pre-gained sample may exceed 32 bits; held to +-(2^31 - 1) it still leaves at the
// ceiling, since that times the gain reaches 2^30 - 1.
KOVRA_AVX2 void limitFour (const int32_t* in, int32_t* out, __m256i pre, __m256i gain, __m256i lowest,
                           __m256i highest) noexcept
{
    const __m256i a = clamp64 (shiftDown64<24> (_mm256_mul_epi32 (widen (in), pre)), splat64 (-INT32_MAX), splat64 (INT32_MAX));
    narrow (out, clamp64 (shiftDown64<24> (_mm256_mul_epi32 (a, gain)), lowest, highest));
}

// A block through a limiter whose gain holds and which no sample of the block pulls down:
// the output is the input 32 samples late, limited at the held gain when it entered limited.
// From the end backwards, each sample is read before the one 32 later overwrites it.
KOVRA_AVX2 void passSteady (FxLimiter& limiter, int32_t* left, int32_t* right, int count,
                            const FxLimiter::Settings& s, bool on) noexcept
{
    constexpr int kAhead = FxLimiter::kLookAhead;
    const int kept = std::min (count, kAhead);
    int32_t lastLeft[kAhead], lastRight[kAhead];
    std::memcpy (lastLeft, left + count - kept, sizeof (int32_t) * static_cast<size_t> (kept));
    std::memcpy (lastRight, right + count - kept, sizeof (int32_t) * static_cast<size_t> (kept));

    // A sample that entered in this block while the limiter is on needed no reduction, so at
    // a gain and a pre-gain of 1.0 it leaves as it entered, and with the limiter off every
    // such sample does.
    const bool unchanged = ! on || (limiter.gain == (1 << 24) && s.preGain == (1 << 24));
    const __m256i pre = splat64 (s.preGain), gain = splat64 (limiter.gain);
    const __m256i highest = splat64 (s.ceiling), lowest = splat64 (-static_cast<int64_t> (s.ceiling));
    if (unchanged)
    {
        for (int32_t* channel : { left, right })
            std::memmove (channel + kAhead, channel, sizeof (int32_t) * static_cast<size_t> (std::max (0, count - kAhead)));
    }
    else
    {
        int i = count - 4;
        for (; i >= kAhead; i -= 4)
            for (int32_t* channel : { left, right })
                limitFour (channel + i - kAhead, channel + i, pre, gain, lowest, highest);
        for (int j = i + 3; j >= kAhead; --j)
            for (int32_t* channel : { left, right })
                channel[j] = limiter.limited (channel[j - kAhead], s.preGain, s.ceiling);
    }

    const int32_t position = limiter.position;
    for (int j = 0; j < kept; ++j)
    {
        const int slot = (position + j) & (kAhead - 1);
        const bool limitOld = on || limiter.enteredLimited[slot];
        left[j] = limitOld ? limiter.limited (limiter.ringLeft[slot], s.preGain, s.ceiling) : limiter.ringLeft[slot];
        right[j] = limitOld ? limiter.limited (limiter.ringRight[slot], s.preGain, s.ceiling) : limiter.ringRight[slot];
    }
    for (int j = 0; j < kept; ++j)
    {
        const int slot = (position + count - kept + j) & (kAhead - 1);
        limiter.ringLeft[slot] = lastLeft[j];
        limiter.ringRight[slot] = lastRight[j];
        limiter.enteredLimited[slot] = on;
    }
    limiter.position = (position + count) & (kAhead - 1);
}

KOVRA_AVX2_TARGET void limit (FxLimiter& limiter, int32_t* left, int32_t* right, int count,
                              const FxLimiter::Settings& s, bool on) noexcept
{
    const bool steady = count >= 1 && limiter.gainHolds (s) && limiter.gain >= (1 << 23) && s.ceiling > 0
                        && s.ceiling < kUnityQ30 && ! (on && anyAboveCeiling (left, right, count, s));
    if (steady)
        passSteady (limiter, left, right, count, s, on);
    else
        OutputKernels::scalar().limit (limiter, left, right, count, s, on);
}

constexpr OutputKernels kAvx2 { outputStage, limit };
} // namespace

const OutputKernels* OutputKernels::avx2() noexcept
{
    return kernelchoice::cpuHasAvx2() ? &kAvx2 : nullptr;
}
} // namespace xdsp

#else

namespace xdsp
{
const OutputKernels* OutputKernels::avx2() noexcept
{
    return nullptr;
}
} // namespace xdsp

#endif
