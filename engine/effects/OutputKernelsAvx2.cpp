#include "OutputKernels.h"

#include "engine/base/KernelChoice.h"
#include "DelayKernels.h"
#include "DelayLanes.h"
#include "OutputStageLanes.h"
#include "ShelfKernels.h"
#include "ShelfLanes.h"

#include <algorithm>
#include <cstring>

// The AVX2 build of the output stage and the limiter: only the functions marked for AVX2 use
// it, and only when the processor has it. Every step is the integer arithmetic of the plain
// build; products that need 64 bits are made four at a time in 64-bit lanes.
#if defined(__x86_64__) || defined(__i386__)

#define KOVRA_AVX2_TARGET __attribute__ ((target ("avx2")))

namespace xdsp
{
namespace
{
using namespace avx2lanes;
using namespace outputlanes;

static_assert (outputlanes::kChunk == delaylanes::kChunk && outputlanes::kChunk == shelflanes::kChunk,
               "the stages' chunks are the same samples");

// The stages from the shelves to the output stage over a block, chunk by chunk: the shelves
// (when there are some), the chorus's rings written with what they made (when given), an
// unheard delay (kDelay: a mix of 0, so it reads the chunk and changes no sample) and the
// output stage. Each chunk is first prepared (the rings, the DC blocker's input steps, the
// delay's taps and their products with its damping coefficient), then filtered (the delay's
// damping, the DC blocker and the low-pass, their chains side by side), then finished (the
// delay's line samples and the make-up gain). The shelves of a chunk run in the loop that
// filters the one before: theirs is vector work and the filters' plain work, so the
// processor makes both at once. A chunk whose delay reads or writes wrap around the lines
// runs the delay sample by sample (FxDelay::run) when it is prepared, and only the output
// stage's filters in the loop. The delay's taps of a chunk are read only after the chunk
// before wrote its line samples: with a delay of at least a chunk they may read those.
// With kMono the channels carry the same samples into the same states (a centred mono
// sound): the output stage runs on the left only and the right takes its output.
template <bool kTube, bool kDelay, bool kMono>
struct StageChunks
{
    const FxOutputChannel::Settings& s;
    StageState state;
    FxDelay* d;
    const FxDelay::Settings* ds;
    FxRing* ringLeft;
    FxRing* ringRight;
    FxDelay::Written written;
    bool echoesInLoop = false;  // the chunk's delay damping is made with its filters
    FilterChunk f;

    KOVRA_AVX2_LANE StageChunks (FxOutputChannel& l, FxOutputChannel& r, const FxOutputChannel::Settings& settings,
                            FxDelay* delay, const FxDelay::Settings* delaySettings, FxRing* ringL, FxRing* ringR) noexcept
        : s (settings), state (l, r, settings), d (delay), ds (delaySettings), ringLeft (ringL), ringRight (ringR)
    {
    }

    KOVRA_AVX2_LANE void prepare (int32_t* l, int32_t* r, int n) noexcept
    {
        if (ringLeft != nullptr)
        {
            ringLeft->writeBlock (l, n);
            ringRight->writeBlock (r, n);
        }
        state.previousLeft = blockerSteps<kTube> (l, f.steps[0], n, state.previousLeft, s);
        if constexpr (kMono)
            state.previousRight = state.previousLeft;
        else
            state.previousRight = blockerSteps<kTube> (r, f.steps[1], n, state.previousRight, s);
        if constexpr (kDelay)
        {
            echoesInLoop = ! delaylanes::chunkWraps (*d, n);
            if (echoesInLoop)
            {
                const delaylanes::Damping damping (ds->damping);
                delaylanes::tapChunk (*d, n, f.echo[0], f.echo[1]);
                delaylanes::interleave (f.echo[0], f.echo[1], f.echoPairs, n);
                damping.weigh (f.echoPairs, f.weighed, 2 * n);
            }
            else
                count (d->run (l, r, n, *ds));
        }
    }

    // The prepared chunk of n samples, with the next chunk's m shelved samples (when shelves is
    // given and m > 0) in the same loop.
    KOVRA_AVX2_LANE void filter (int n, shelflanes::ShelfChunks* shelves, int32_t* nextLeft, int32_t* nextRight, int m) noexcept
    {
        if (kDelay && echoesInLoop)
            filterWith<true> (n, shelves, nextLeft, nextRight, m);
        else
            filterWith<false> (n, shelves, nextLeft, nextRight, m);
    }

    KOVRA_AVX2_LANE void finish (int32_t* l, int32_t* r, int n) noexcept
    {
        if constexpr (kDelay)
            if (echoesInLoop)
            {
                delaylanes::deinterleave (f.echoPairs, f.echo[0], f.echo[1], n);
                count (delaylanes::writeChunk (*d, l, r, n, *ds, f.echo[0], f.echo[1]));
            }
        applyMakeUp (f.low[0], l, n, s.makeUp);
        applyMakeUp (f.low[kMono ? 0 : 1], r, n, s.makeUp);
    }

    KOVRA_AVX2_LANE void storeIn (FxOutputChannel& l, FxOutputChannel& r, int blockLength) noexcept
    {
        if constexpr (kDelay)
            d->countWrites (blockLength, written);
        state.storeIn (l, r);
    }

private:
    template <bool kEcho>
    KOVRA_AVX2_LANE void filterWith (int n, shelflanes::ShelfChunks* shelves, int32_t* nextLeft, int32_t* nextRight, int m) noexcept
    {
        ChunkFilters<kEcho, kMono> filters (f, state, d, kDelay ? ds->damping : 0);
        if (shelves != nullptr && m > 0)
            shelves->make (nextLeft, nextRight, m, filters, n);
        else
            for (int i = 0; i < n; ++i)
                filters.stepAt (i);
        filters.finish (state, d);
    }

    void count (const FxDelay::Written& w) noexcept
    {
        written.left |= w.left;
        written.right |= w.right;
    }
};

// The block through StageChunks, the shelves (when given) one chunk ahead of the filters.
template <bool kTube, bool kDelay, bool kMono>
KOVRA_AVX2_LANE void runChunks (StageChunks<kTube, kDelay, kMono>& chunks, shelflanes::ShelfChunks* shelves, int32_t* left,
                           int32_t* right, int count) noexcept
{
    const int first = std::min (kChunk, count);
    if (shelves != nullptr)
    {
        shelflanes::ShelfChunks::Alone nothing;
        shelves->make (left, right, first, nothing, 0);
    }
    chunks.prepare (left, right, first);
    for (int start = 0; start < count; start += kChunk)
    {
        const int n = std::min (kChunk, count - start);
        const int next = start + n;
        const int m = std::min (kChunk, count - next);
        chunks.filter (n, shelves, left + next, right + next, m);
        chunks.finish (left + start, right + start, n);
        if (m > 0)
            chunks.prepare (left + next, right + next, m);
    }
}

// The chain with or without the tube warmth's term and the delay, for a block that fits what
// the AVX2 stages rest on; mono when the channels carry the same samples into the same states
// (given by the caller for what comes before the output stage).
template <bool kTube, bool kDelay, bool kMono>
KOVRA_AVX2_TARGET __attribute__ ((noinline)) void runChain (shelflanes::ShelfChunks* shelves, FxRing* ringLeft,
                                                            FxRing* ringRight, FxDelay* d, const FxDelay::Settings* ds,
                                                            FxOutputChannel& leftChannel, FxOutputChannel& rightChannel,
                                                            int32_t* left, int32_t* right, int count,
                                                            const FxOutputChannel::Settings& s) noexcept
{
    StageChunks<kTube, kDelay, kMono> chunks (leftChannel, rightChannel, s, d, ds, ringLeft, ringRight);
    runChunks (chunks, shelves, left, right, count);
    chunks.storeIn (leftChannel, rightChannel, count);
}

template <bool kTube, bool kDelay>
KOVRA_AVX2_LANE void chainOf (shelflanes::ShelfChunks* shelves, FxRing* ringLeft, FxRing* ringRight, FxDelay* d,
                         const FxDelay::Settings* ds, FxOutputChannel& leftChannel, FxOutputChannel& rightChannel,
                         int32_t* left, int32_t* right, int count, const FxOutputChannel::Settings& s,
                         bool statesAlike) noexcept
{
    if (statesAlike && leftChannel.alike (rightChannel) && sameSamples (left, right, count))
        runChain<kTube, kDelay, true> (shelves, ringLeft, ringRight, d, ds, leftChannel, rightChannel, left, right, count, s);
    else
        runChain<kTube, kDelay, false> (shelves, ringLeft, ringRight, d, ds, leftChannel, rightChannel, left, right, count, s);
}

KOVRA_AVX2_LANE void chain (shelflanes::ShelfChunks* shelves, FxRing* ringLeft, FxRing* ringRight, FxDelay* d,
                       const FxDelay::Settings* ds, FxOutputChannel& leftChannel, FxOutputChannel& rightChannel,
                       int32_t* left, int32_t* right, int count, const FxOutputChannel::Settings& s,
                       bool statesAlike) noexcept
{
    if (s.tube != 0)
        d != nullptr ? chainOf<true, true> (shelves, ringLeft, ringRight, d, ds, leftChannel, rightChannel, left, right, count, s, statesAlike)
                     : chainOf<true, false> (shelves, ringLeft, ringRight, d, ds, leftChannel, rightChannel, left, right, count, s, statesAlike);
    else
        d != nullptr ? chainOf<false, true> (shelves, ringLeft, ringRight, d, ds, leftChannel, rightChannel, left, right, count, s, statesAlike)
                     : chainOf<false, false> (shelves, ringLeft, ringRight, d, ds, leftChannel, rightChannel, left, right, count, s, statesAlike);
}

// Whether an unheard delay can run in the chunks: a mix of 0 and a delay time that holds.
bool delayFits (const FxDelay& d, const FxDelay::Settings& ds) noexcept
{
    return ds.mix == 0 && delaylanes::holdsLongDelay (d, ds);
}

KOVRA_AVX2_TARGET void outputStage (FxOutputChannel& leftChannel, FxOutputChannel& rightChannel, int32_t* left,
                                    int32_t* right, int count, const FxOutputChannel::Settings& s) noexcept
{
    if (count < 1)
        return;
    if (! stageFits (leftChannel, rightChannel, s))
        OutputKernels::scalar().outputStage (leftChannel, rightChannel, left, right, count, s);
    else
        chain (nullptr, nullptr, nullptr, nullptr, nullptr, leftChannel, rightChannel, left, right, count, s, true);
}

KOVRA_AVX2_TARGET void sendThenOutputStage (FxDelay& d, const FxDelay::Settings& ds, FxOutputChannel& leftChannel,
                                            FxOutputChannel& rightChannel, int32_t* left, int32_t* right, int count,
                                            const FxOutputChannel::Settings& s) noexcept
{
    if (count < 1 || ! delayFits (d, ds) || ! stageFits (leftChannel, rightChannel, s))
    {
        DelayKernels::avx2()->run (d, left, right, count, ds, false);
        outputStage (leftChannel, rightChannel, left, right, count, s);
    }
    else
        chain (nullptr, nullptr, nullptr, &d, &ds, leftChannel, rightChannel, left, right, count, s, true);
}

KOVRA_AVX2_TARGET void shelvesThenOutputStage (FxShelf* const shelves[4], const ShelfCoefficients& body,
                                               const ShelfCoefficients& air, FxRing* ringLeft, FxRing* ringRight,
                                               FxDelay* d, const FxDelay::Settings& ds, FxOutputChannel& leftChannel,
                                               FxOutputChannel& rightChannel, int32_t* left, int32_t* right, int count,
                                               const FxOutputChannel::Settings& s) noexcept
{
    if (count < 1)
        return;
    if (! stageFits (leftChannel, rightChannel, s) || (d != nullptr && ! delayFits (*d, ds)))
    {
        ShelfKernels::avx2()->bodyAndAir (shelves, left, right, count, body, air);
        if (ringLeft != nullptr)
        {
            ringLeft->writeBlock (left, count);
            ringRight->writeBlock (right, count);
        }
        if (d != nullptr)
            DelayKernels::avx2()->run (*d, left, right, count, ds, false);
        outputStage (leftChannel, rightChannel, left, right, count, s);
        return;
    }
    shelflanes::ShelfChunks shelfChunks (shelves, body, air);
    const bool shelvesAlike = shelves[0]->alike (*shelves[1]) && shelves[2]->alike (*shelves[3]);
    chain (&shelfChunks, ringLeft, ringRight, d, &ds, leftChannel, rightChannel, left, right, count, s, shelvesAlike);
    shelfChunks.storeIn (shelves);
}

// Whether a sample of the block, on entering the limiter, needs a gain below 1.0. At a
// pre-gain of 1.0 the sample itself is compared, eight at a time.
KOVRA_AVX2_LANE bool anyAboveCeiling (const int32_t* left, const int32_t* right, int count,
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
KOVRA_AVX2_LANE void limitFour (const int32_t* in, int32_t* out, __m256i pre, __m256i gain, __m256i lowest,
                           __m256i highest) noexcept
{
    const __m256i a = clamp64 (shiftDown64<24> (_mm256_mul_epi32 (widen (in), pre)), splat64 (-INT32_MAX), splat64 (INT32_MAX));
    narrow (out, clamp64 (shiftDown64<24> (_mm256_mul_epi32 (a, gain)), lowest, highest));
}

// A block through a limiter whose gain holds and which no sample of the block pulls down:
// the output is the input 32 samples late, limited at the held gain when it entered limited.
// From the end backwards, each sample is read before the one 32 later overwrites it.
KOVRA_AVX2_LANE void passSteady (FxLimiter& limiter, int32_t* left, int32_t* right, int count,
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

// Sixteen samples of each channel at a time, stopping at the first group with sound in it.
KOVRA_AVX2_TARGET bool silent (const int32_t* left, const int32_t* right, int count) noexcept
{
    int i = 0;
    for (; i + 16 <= count; i += 16)
    {
        const __m256i any = _mm256_or_si256 (
            _mm256_or_si256 (_mm256_loadu_si256 (reinterpret_cast<const __m256i*> (left + i)),
                             _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (left + i + 8))),
            _mm256_or_si256 (_mm256_loadu_si256 (reinterpret_cast<const __m256i*> (right + i)),
                             _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (right + i + 8))));
        if (! _mm256_testz_si256 (any, any))
            return false;
    }
    return OutputKernels::scalar().silent (left + i, right + i, count - i);
}

constexpr OutputKernels kAvx2 { outputStage, limit, sendThenOutputStage, shelvesThenOutputStage, silent };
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
