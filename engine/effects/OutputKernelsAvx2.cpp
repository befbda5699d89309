#include "OutputKernels.h"

#include "engine/base/KernelChoice.h"
#include "engine/dsp/SoftClipLanes.h"
#include "DelayKernels.h"
#include "DelayLanes.h"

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

// FxOutputChannel::clip of eight samples. Below 8.0 full scale, with a drive of at most 8.0
// (+18 dB) and a tube amount of at most 1.0 (what stageFits checks), every step fits 32-bit
// lanes and stays within +-(2^30 + 2^28); louder samples take the 64-bit lanes.
template <bool kTube>
KOVRA_AVX2 __m256i clipEight (const int32_t* in, const FxOutputChannel::Settings& s) noexcept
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
KOVRA_AVX2 int32_t blockerSteps (const int32_t* in, int32_t* steps, int count, int32_t previous,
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

// The DC blocker and the low-pass of one channel, as FxOutputChannel runs them. Within the
// conditions stageFits checks, accumulator >> 11 stays far inside int32 and the low-pass step
// fixed::onePoleStep<30> (lowPass, x, c) lands between lowPass and x, so neither needs
// saturating, and the step equals ((2^30 - c) * lowPass + c * x + r) >> 30, with r = 2^30 - 1
// when x lies above lowPass (the step rounded up, towards x) and 0 otherwise: its chain from
// one sample to the next is a single product.
struct ChannelFilters
{
    int64_t accumulator;
    int64_t lowPass;
    int32_t previous;

    // The low-pass output after the blocker's input step (clipped - previous).
    int32_t next (int32_t step, int64_t keep, int64_t coefficient) noexcept
    {
        accumulator += static_cast<int64_t> (step) * 2048 - (accumulator >> 11);
        const int64_t x = accumulator >> 11;
        lowPass = (keep * lowPass + coefficient * x + (x > lowPass ? kUnityQ30 - 1 : 0)) >> 30;
        return static_cast<int32_t> (lowPass);
    }
};

// Both channels' output-stage state, held in locals while a block runs.
struct StageState
{
    ChannelFilters left, right;
    int64_t keep, coefficient;

    StageState (const FxOutputChannel& l, const FxOutputChannel& r, const FxOutputChannel::Settings& s) noexcept
        : left { l.accumulator, l.lowPass, l.previous }, right { r.accumulator, r.lowPass, r.previous },
          keep (kUnityQ30 - s.coefficient), coefficient (s.coefficient)
    {
    }

    void storeIn (FxOutputChannel& l, FxOutputChannel& r) const noexcept
    {
        l = { left.previous, left.accumulator, static_cast<int32_t> (left.lowPass) };
        r = { right.previous, right.accumulator, static_cast<int32_t> (right.lowPass) };
    }
};

// from[i] * makeUp >> 24 into to[i]; with makeUp within 0 .. 2^24 it fits int32.
KOVRA_AVX2 void applyMakeUp (const int32_t* from, int32_t* to, int count, int32_t makeUp) noexcept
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
bool stageFits (const FxOutputChannel& leftChannel, const FxOutputChannel& rightChannel,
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

// One chunk of the output stage in place, the two channels' chains side by side.
template <bool kTube>
KOVRA_AVX2 void stageChunk (StageState& state, int32_t* l, int32_t* r, int n, const FxOutputChannel::Settings& s) noexcept
{
    alignas (32) int32_t stepsLeft[kChunk], stepsRight[kChunk];
    state.left.previous = blockerSteps<kTube> (l, stepsLeft, n, state.left.previous, s);
    state.right.previous = blockerSteps<kTube> (r, stepsRight, n, state.right.previous, s);
    for (int i = 0; i < n; ++i)
    {
        l[i] = state.left.next (stepsLeft[i], state.keep, state.coefficient);
        r[i] = state.right.next (stepsRight[i], state.keep, state.coefficient);
    }
    applyMakeUp (l, l, n, s.makeUp);
    applyMakeUp (r, r, n, s.makeUp);
}

template <bool kTube>
KOVRA_AVX2 void outputStageOf (FxOutputChannel& leftChannel, FxOutputChannel& rightChannel, int32_t* left,
                               int32_t* right, int count, const FxOutputChannel::Settings& s) noexcept
{
    StageState state (leftChannel, rightChannel, s);
    for (int start = 0; start < count; start += kChunk)
        stageChunk<kTube> (state, left + start, right + start, std::min (kChunk, count - start), s);
    state.storeIn (leftChannel, rightChannel);
}

KOVRA_AVX2_TARGET void outputStage (FxOutputChannel& leftChannel, FxOutputChannel& rightChannel, int32_t* left,
                                    int32_t* right, int count, const FxOutputChannel::Settings& s) noexcept
{
    if (! stageFits (leftChannel, rightChannel, s))
        OutputKernels::scalar().outputStage (leftChannel, rightChannel, left, right, count, s);
    else if (s.tube != 0)
        outputStageOf<true> (leftChannel, rightChannel, left, right, count, s);
    else
        outputStageOf<false> (leftChannel, rightChannel, left, right, count, s);
}

// The delay at a mix of 0 reads the block and changes no sample, so it and the output stage
// read the same input; chunk by chunk, the delay's damping and the output stage's filters run
// in one loop, their four chains side by side. A chunk whose delay reads or writes wrap
// around the lines runs the two stages in turn.
template <bool kTube>
KOVRA_AVX2 void sendThenStageOf (FxDelay& d, const FxDelay::Settings& ds, FxOutputChannel& leftChannel,
                                 FxOutputChannel& rightChannel, int32_t* left, int32_t* right, int count,
                                 const FxOutputChannel::Settings& s) noexcept
{
    using namespace delaylanes;
    StageState state (leftChannel, rightChannel, s);
    const Damping damping (ds.damping);
    FxDelay::Written written;
    alignas (32) int32_t dampedLeft[kChunk], dampedRight[kChunk], lowLeft[kChunk], lowRight[kChunk];
    alignas (32) int32_t stepsLeft[kChunk], stepsRight[kChunk];
    alignas (32) int64_t weighedLeft[kChunk], weighedRight[kChunk];
    for (int start = 0; start < count; start += kChunk)
    {
        const int n = std::min (kChunk, count - start);
        int32_t* const l = left + start;
        int32_t* const r = right + start;
        if (chunkWraps (d, n))
        {
            const FxDelay::Written w = d.run (l, r, n, ds);
            written.left |= w.left;
            written.right |= w.right;
            stageChunk<kTube> (state, l, r, n, s);
            continue;
        }
        tapChunk (d, n, dampedLeft, dampedRight);
        damping.weigh (dampedLeft, weighedLeft, n);
        damping.weigh (dampedRight, weighedRight, n);
        state.left.previous = blockerSteps<kTube> (l, stepsLeft, n, state.left.previous, s);
        state.right.previous = blockerSteps<kTube> (r, stepsRight, n, state.right.previous, s);
        int64_t echoLeft = d.dampLeft, echoRight = d.dampRight;
        for (int i = 0; i < n; ++i)
        {
            echoLeft = damping.next (echoLeft, dampedLeft[i], weighedLeft[i]);
            echoRight = damping.next (echoRight, dampedRight[i], weighedRight[i]);
            dampedLeft[i] = static_cast<int32_t> (echoLeft);
            dampedRight[i] = static_cast<int32_t> (echoRight);
            lowLeft[i] = state.left.next (stepsLeft[i], state.keep, state.coefficient);
            lowRight[i] = state.right.next (stepsRight[i], state.keep, state.coefficient);
        }
        d.dampLeft = static_cast<int32_t> (echoLeft);
        d.dampRight = static_cast<int32_t> (echoRight);
        const FxDelay::Written w = writeChunk (d, l, r, n, ds, dampedLeft, dampedRight);
        written.left |= w.left;
        written.right |= w.right;
        applyMakeUp (lowLeft, l, n, s.makeUp);
        applyMakeUp (lowRight, r, n, s.makeUp);
    }
    d.countWrites (count, written);
    state.storeIn (leftChannel, rightChannel);
}

KOVRA_AVX2_TARGET void sendThenOutputStage (FxDelay& d, const FxDelay::Settings& ds, FxOutputChannel& leftChannel,
                                            FxOutputChannel& rightChannel, int32_t* left, int32_t* right, int count,
                                            const FxOutputChannel::Settings& s) noexcept
{
    if (ds.mix != 0 || count < 1 || ! delaylanes::holdsLongDelay (d, ds) || ! stageFits (leftChannel, rightChannel, s))
    {
        DelayKernels::avx2()->run (d, left, right, count, ds, false);
        outputStage (leftChannel, rightChannel, left, right, count, s);
    }
    else if (s.tube != 0)
        sendThenStageOf<true> (d, ds, leftChannel, rightChannel, left, right, count, s);
    else
        sendThenStageOf<false> (d, ds, leftChannel, rightChannel, left, right, count, s);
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

constexpr OutputKernels kAvx2 { outputStage, limit, sendThenOutputStage };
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
