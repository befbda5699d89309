#include "OperatorKernels.h"

#include "engine/base/FixedPoint.h"
#include "engine/base/Avx2Lanes.h"
#include "engine/base/KernelChoice.h"

// The AVX2 build of the operator kernels. Only the functions marked for AVX2 use it (and the
// bit-manipulation instructions every AVX2 processor has), and only when the processor has
// it, so the module still runs on any x86-64. Every step is the integer arithmetic of the
// plain kernels, eight samples at a time.
#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#define KOVRA_AVX2_TARGET __attribute__ ((target ("avx2,bmi,bmi2")))
#define KOVRA_AVX2 KOVRA_AVX2_TARGET __attribute__ ((always_inline)) inline

namespace
{
constexpr int kN = fixed::kBlockSize;
constexpr int kLanes = 8;
constexpr int kMaxSteps = 6;  // at most one per operator

using avx2lanes::mulShift;

// The two neighbouring words base[offset[i]] and base[offset[i] + 1] of each lane i, the
// first of every lane in `first` and the second in `second`: eight 64-bit loads, which this
// family of processors does faster than two gathers.
KOVRA_AVX2 void neighboursAt (const int32_t* base, __m256i offsets, __m256i& first, __m256i& second) noexcept
{
    alignas (32) uint32_t at[kLanes];
    _mm256_store_si256 (reinterpret_cast<__m256i*> (at), offsets);
    const auto pairs = [base, &at] (int a, int b) {
        const __m128i low = _mm_loadl_epi64 (reinterpret_cast<const __m128i*> (base + at[a]));
        return _mm_castpd_si128 (_mm_loadh_pd (_mm_castsi128_pd (low), reinterpret_cast<const double*> (base + at[b])));
    };
    // The pairs of lanes 0, 1, 4, 5 and of lanes 2, 3, 6, 7: the even words of both are the
    // first words in lane order, the odd words the second.
    const __m256i p0 = _mm256_inserti128_si256 (_mm256_castsi128_si256 (pairs (0, 1)), pairs (4, 5), 1);
    const __m256i p1 = _mm256_inserti128_si256 (_mm256_castsi128_si256 (pairs (2, 3)), pairs (6, 7), 1);
    first = _mm256_castps_si256 (_mm256_shuffle_ps (_mm256_castsi256_ps (p0), _mm256_castsi256_ps (p1), 0x88));
    second = _mm256_castps_si256 (_mm256_shuffle_ps (_mm256_castsi256_ps (p0), _mm256_castsi256_ps (p1), 0xDD));
}

// sineLookup. delta * fraction fits 32 bits (CoreTables.cpp checks the table for it), so it
// is multiplied and shifted in 32-bit lanes.
KOVRA_AVX2 __m256i sineAt (__m256i phase) noexcept
{
    const __m256i entry = _mm256_and_si256 (_mm256_srli_epi32 (phase, 14), _mm256_set1_epi32 (1023));
    __m256i delta, value;
    neighboursAt (&sineTable.entries[0].delta, _mm256_slli_epi32 (entry, 1), delta, value);
    const __m256i fraction = _mm256_and_si256 (phase, _mm256_set1_epi32 (0x3FFF));
    return _mm256_add_epi32 (value, _mm256_srai_epi32 (_mm256_mullo_epi32 (delta, fraction), 14));
}

// opwave::sampleAt. The difference of neighbours (within +-2^26 for every table) times the
// 13-bit fraction needs 64-bit products.
KOVRA_AVX2 __m256i waveTableAt (__m256i phase, const int32_t* table) noexcept
{
    __m256i a, b;
    neighboursAt (table, _mm256_and_si256 (_mm256_srli_epi32 (phase, 13), _mm256_set1_epi32 (2047)), a, b);
    const __m256i fraction = _mm256_and_si256 (phase, _mm256_set1_epi32 (0x1FFF));
    return _mm256_add_epi32 (a, mulShift<13> (_mm256_sub_epi32 (b, a), fraction));
}

template <bool kWave>
KOVRA_AVX2 __m256i sampleAt (__m256i phase, __m256i gain, const int32_t* table) noexcept
{
    if constexpr (kWave)
        return mulShift<24> (waveTableAt (phase, table), gain);
    else
    {
        (void) table;
        return mulShift<24> (sineAt (phase), gain);
    }
}

KOVRA_AVX2 __m256i load (const int32_t* p) noexcept
{
    return _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (p));
}

KOVRA_AVX2 void store (int32_t* out, __m256i y, bool add) noexcept
{
    auto* p = reinterpret_cast<__m256i*> (out);
    _mm256_storeu_si256 (p, add ? _mm256_add_epi32 (_mm256_loadu_si256 (p), y) : y);
}

// The phases and gains of one step's next eight samples, and their steps to the eight after.
struct Lanes
{
    __m256i phase, phaseStep, gain, gainStep;

    KOVRA_AVX2 static Lanes of (const OperatorStep& s) noexcept
    {
        const __m256i lane = _mm256_setr_epi32 (0, 1, 2, 3, 4, 5, 6, 7);
        const __m256i inc = _mm256_set1_epi32 (static_cast<int> (s.increment));
        const __m256i step = _mm256_set1_epi32 (s.dgain);
        return {
            _mm256_add_epi32 (_mm256_set1_epi32 (static_cast<int> (s.phase)), _mm256_mullo_epi32 (lane, inc)),
            _mm256_slli_epi32 (inc, 3),
            _mm256_add_epi32 (_mm256_set1_epi32 (s.gain1), _mm256_mullo_epi32 (_mm256_add_epi32 (lane, _mm256_set1_epi32 (1)), step)),
            _mm256_slli_epi32 (step, 3),
        };
    }

    KOVRA_AVX2 void next() noexcept
    {
        phase = _mm256_add_epi32 (phase, phaseStep);
        gain = _mm256_add_epi32 (gain, gainStep);
    }
};

// Eight samples of a step that does not feed back, from sample n.
KOVRA_AVX2 __m256i eightSamples (const OperatorStep& s, const Lanes& l, int n) noexcept
{
    if (s.kind == OperatorStep::Kind::made)
        return load (s.input + n);
    const __m256i p = s.kind == OperatorStep::Kind::modulated ? _mm256_add_epi32 (l.phase, load (s.input + n)) : l.phase;
    return s.table != nullptr ? sampleAt<true> (p, l.gain, s.table) : sampleAt<false> (p, l.gain, nullptr);
}

KOVRA_AVX2 void panEight (const OperatorStep& s, const OperatorBlock& block, int n) noexcept
{
    const __m256i c = load (s.out + n);
    store (block.left + n, mulShift<15> (c, _mm256_set1_epi32 (s.leftGain)), true);
    store (block.right + n, mulShift<15> (c, _mm256_set1_epi32 (s.rightGain)), true);
}

// The feedback operator, sample by sample: each sample's phase depends on the two before it.
struct FeedbackChain
{
    uint32_t phase;
    uint32_t increment;
    int32_t gain;
    int32_t dgain;
    int32_t y0, y1;
    int shift;
    const int32_t* table;
    // With the sine (and a shift of 0..15): the next phase's low 24 bits are bits k .. k + 23
    // of `chain`, k = shift + 25, and controlIndex and controlFraction extract its table
    // index and fraction. phaseTerm is the next phase shifted up by k and increment its step
    // (bits from k + 24 up are never read, so neither needs masking); gain runs in 64 bits.
    uint64_t chain = 0;
    uint64_t controlIndex = 0, controlFraction = 0;
    uint64_t phaseTerm = 0, phaseTermStep = 0;
    int64_t wideGain = 0, wideGainStep = 0;

    KOVRA_AVX2 static FeedbackChain of (const OperatorStep& s, const OperatorBlock& block) noexcept
    {
        FeedbackChain r { s.phase, s.increment, s.gain1, s.dgain, block.feedbackHistory[0], block.feedbackHistory[1],
                        block.feedbackShift, s.table };
        if (chains (s, block))
        {
            const int k = r.shift + 25;
            r.controlIndex = static_cast<uint64_t> (k + 14) | (10u << 8);
            r.controlFraction = static_cast<uint64_t> (k) | (14u << 8);
            r.chain = static_cast<uint64_t> ((r.phase + r.offset()) & 0xFFFFFF) << k;
            r.phaseTermStep = static_cast<uint64_t> (s.increment) << k;
            r.phaseTerm = (static_cast<uint64_t> (s.phase) << k) + r.phaseTermStep;
            r.wideGain = s.gain1;
            r.wideGainStep = s.dgain;
        }
        return r;
    }

    // Whether the step can take the short chain: the sine, and a shift that keeps k + 24
    // within 64 bits.
    static bool chains (const OperatorStep& s, const OperatorBlock& block) noexcept
    {
        return s.table == nullptr && block.feedbackShift >= 0 && block.feedbackShift <= 15;
    }

    KOVRA_AVX2 uint32_t offset() const noexcept
    {
        return static_cast<uint32_t> ((static_cast<int64_t> (y0) + y1) >> (shift + 1));
    }

    // The next sample, with the sine, cut short: the next phase is taken from the 64-bit
    // product before it becomes a sample. Its offset (y[n-1] + (p >> 24)) >> (shift + 1),
    // plus the next phase, is (p + y[n-1] * 2^24 + phase * 2^k) >> k, and the low 24 bits of
    // that (all the sine reads) survive the sum taken modulo 2^64 while k + 24 <= 64. The
    // sample itself, p >> 24, is made beside the chain (the sine's |w| <= 2^24 keeps it within
    // 32 bits). The gain's 64-bit run matches its 32-bit one: a block's gains stay within
    // int32.
    //
    // p = (value + d) * gain is made as value * gain + d * gain: one product more, but the
    // first is summed while d is made, so the chain is one addition shorter. That pays for a
    // chain alone; where three or more chains run side by side (kFewerProducts) the
    // processor's work, not a chain, sets the pace, and the single product is faster.
    template <bool kFewerProducts = false>
    KOVRA_AVX2 int32_t nextSineChained() noexcept
    {
        wideGain += wideGainStep;
        const DeltaValue& e = sineTable.entries[__bextr_u64 (chain, controlIndex)];
        const auto fraction = static_cast<int64_t> (__bextr_u64 (chain, controlFraction));
        const int64_t d = (static_cast<int64_t> (e.delta) * fraction) >> 14;
        uint64_t base = (static_cast<uint64_t> (static_cast<int64_t> (y1)) << 24) + phaseTerm;
        int64_t last, product;  // the product that comes last, and p
        if constexpr (kFewerProducts)
            last = product = (e.value + d) * wideGain;
        else
        {
            const int64_t valueProduct = e.value * wideGain;
            base += static_cast<uint64_t> (valueProduct);
            last = d * wideGain;
            product = valueProduct + last;
        }
        // Every term but the last product is summed before it arrives: left to itself the
        // compiler adds one of them after it, one more step in the chain.
        asm ("" : "+r" (base));
        chain = base + static_cast<uint64_t> (last);
        phaseTerm += phaseTermStep;
        y0 = y1;
        y1 = static_cast<int32_t> (product >> 24);
        return y1;
    }

    // The next sample as the plain kernel makes it.
    template <bool kWave>
    KOVRA_AVX2 int32_t nextPlain() noexcept
    {
        gain += dgain;
        const int32_t y = operatorSample<kWave> (phase + offset(), table, gain);
        y0 = y1;
        y1 = y;
        phase += increment;
        return y;
    }

    template <bool kChained>
    KOVRA_AVX2 int32_t next() noexcept
    {
        if constexpr (kChained)
            return nextSineChained();
        else
            return table != nullptr ? nextPlain<true>() : nextPlain<false>();
    }
};

// Steps without feedback: each over the whole block in turn.
KOVRA_AVX2_TARGET void renderPlain (const OperatorStep* steps, int count, const OperatorBlock& block) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        const OperatorStep& s = steps[i];
        Lanes l = Lanes::of (s);
        for (int n = 0; n < kN; n += kLanes)
        {
            store (s.out + n, eightSamples (s, l, n), s.add);
            l.next();
        }
        if (s.panned)
            for (int n = 0; n < kN; n += kLanes)
                panEight (s, block, n);
    }
}

// Eight feedback samples gathered in a register, four into each half: a memory round trip
// would make the steps that read them wait until every single-word store had gone out.
struct EightInRegister
{
    __m128i low, high;

    template <int j>
    KOVRA_AVX2 void put (int32_t y) noexcept
    {
        if constexpr (j < 4)
            low = _mm_insert_epi32 (low, y, j);
        else
            high = _mm_insert_epi32 (high, y, j - 4);
    }

    KOVRA_AVX2 __m256i all() const noexcept { return _mm256_inserti128_si256 (_mm256_castsi128_si256 (low), high, 1); }
};

// Slot j of a chunk: feedback sample j of the next chunk, then (when there is a step j) step
// j's eight samples of this chunk.
template <int j, bool kChained>
KOVRA_AVX2 void slot (const OperatorStep* steps, int count, int feedbackStep, const OperatorBlock& block, Lanes* lanes,
                      FeedbackChain& run, EightInRegister& ahead, __m256i current, int n, bool more) noexcept
{
    if (more)
        ahead.put<j> (run.next<kChained>());
    if (j < count)
    {
        const OperatorStep& s = steps[j];
        if (j == feedbackStep)
            store (s.out + n, current, s.add);
        else
        {
            store (s.out + n, eightSamples (s, lanes[j], n), s.add);
            lanes[j].next();
        }
        if (s.panned)
            panEight (s, block, n);
    }
}

// With a feedback step the block goes eight samples at a time through every step in order
// (each sample of a bus depends only on the same sample of the buses before it, so this gives
// the result of whole blocks one step after the other). The feedback operator's samples,
// whose chain of dependent steps sets the pace, are made eight ahead of the steps that read
// them, one before each step, so the processor works on both at once.
template <bool kChained>
KOVRA_AVX2_TARGET void renderWithFeedback (const OperatorStep* steps, int count, int feedbackStep,
                                           const OperatorBlock& block) noexcept
{
    FeedbackChain run = FeedbackChain::of (steps[feedbackStep], block);
    Lanes lanes[kMaxSteps];
    for (int i = 0; i < count; ++i)
        lanes[i] = Lanes::of (steps[i]);

    EightInRegister ahead { _mm_setzero_si128(), _mm_setzero_si128() };
    ahead.put<0> (run.next<kChained>());
    ahead.put<1> (run.next<kChained>());
    ahead.put<2> (run.next<kChained>());
    ahead.put<3> (run.next<kChained>());
    ahead.put<4> (run.next<kChained>());
    ahead.put<5> (run.next<kChained>());
    ahead.put<6> (run.next<kChained>());
    ahead.put<7> (run.next<kChained>());
    for (int n = 0; n < kN; n += kLanes)
    {
        const __m256i current = ahead.all();
        const bool more = n + kLanes < kN;
        slot<0, kChained> (steps, count, feedbackStep, block, lanes, run, ahead, current, n, more);
        slot<1, kChained> (steps, count, feedbackStep, block, lanes, run, ahead, current, n, more);
        slot<2, kChained> (steps, count, feedbackStep, block, lanes, run, ahead, current, n, more);
        slot<3, kChained> (steps, count, feedbackStep, block, lanes, run, ahead, current, n, more);
        slot<4, kChained> (steps, count, feedbackStep, block, lanes, run, ahead, current, n, more);
        slot<5, kChained> (steps, count, feedbackStep, block, lanes, run, ahead, current, n, more);
        slot<6, kChained> (steps, count, feedbackStep, block, lanes, run, ahead, current, n, more);
        slot<7, kChained> (steps, count, feedbackStep, block, lanes, run, ahead, current, n, more);
    }
    block.feedbackHistory[0] = run.y0;
    block.feedbackHistory[1] = run.y1;
}

// Eight feedback runs side by side, one in each lane (lanes without a run stay silent).
// Every step is the plain kernel's: the offset (y[n-2] + y[n-1]) >> (shift + 1) is taken as
// ((y[n-2] >> 1) + (y[n-1] >> 1) + (y[n-2] & y[n-1] & 1)) >> shift, which is the same floor
// of the 33-bit sum and stays within 32 bits.
struct FeedbackLanes
{
    __m256i phase, increment, gain, dgain, shift, y0, y1;

    KOVRA_AVX2 static FeedbackLanes of (const FeedbackRun* runs, int count) noexcept
    {
        alignas (32) int32_t v[7][kLanes] {};
        for (int j = 0; j < count; ++j)
        {
            const FeedbackRun& r = runs[j];
            v[0][j] = static_cast<int32_t> (r.phase);
            v[1][j] = static_cast<int32_t> (r.increment);
            v[2][j] = r.gain1;
            v[3][j] = r.dgain;
            v[4][j] = r.shift;
            v[5][j] = r.history[0];
            v[6][j] = r.history[1];
        }
        return { load (v[0]), load (v[1]), load (v[2]), load (v[3]), load (v[4]), load (v[5]), load (v[6]) };
    }

    KOVRA_AVX2 __m256i next() noexcept
    {
        gain = _mm256_add_epi32 (gain, dgain);
        const __m256i carry = _mm256_and_si256 (_mm256_and_si256 (y0, y1), _mm256_set1_epi32 (1));
        const __m256i half = _mm256_add_epi32 (_mm256_add_epi32 (_mm256_srai_epi32 (y0, 1), _mm256_srai_epi32 (y1, 1)), carry);
        const __m256i y = sampleAt<false> (_mm256_add_epi32 (phase, _mm256_srav_epi32 (half, shift)), gain, nullptr);
        y0 = y1;
        y1 = y;
        phase = _mm256_add_epi32 (phase, increment);
        return y;
    }

    KOVRA_AVX2 void storeHistory (const FeedbackRun* runs, int count) const noexcept
    {
        alignas (32) int32_t last[2][kLanes];
        _mm256_store_si256 (reinterpret_cast<__m256i*> (last[0]), y0);
        _mm256_store_si256 (reinterpret_cast<__m256i*> (last[1]), y1);
        for (int j = 0; j < count; ++j)
        {
            runs[j].history[0] = last[0][j];
            runs[j].history[1] = last[1][j];
        }
    }
};

// Rows n .. n + 7 of a block of lane-ordered samples (row = one sample of eight runs) as
// eight samples of each run.
KOVRA_AVX2 void storeTransposed (const int32_t (*rows)[kLanes], int n, const FeedbackRun* runs, int count) noexcept
{
    __m256i r[kLanes];
    for (int k = 0; k < kLanes; ++k)
        r[k] = load (rows[n + k]);
    // Pairs, then quads of 32-bit words, then the 128-bit halves.
    const __m256i a0 = _mm256_unpacklo_epi32 (r[0], r[1]), a1 = _mm256_unpackhi_epi32 (r[0], r[1]);
    const __m256i a2 = _mm256_unpacklo_epi32 (r[2], r[3]), a3 = _mm256_unpackhi_epi32 (r[2], r[3]);
    const __m256i a4 = _mm256_unpacklo_epi32 (r[4], r[5]), a5 = _mm256_unpackhi_epi32 (r[4], r[5]);
    const __m256i a6 = _mm256_unpacklo_epi32 (r[6], r[7]), a7 = _mm256_unpackhi_epi32 (r[6], r[7]);
    const __m256i b0 = _mm256_unpacklo_epi64 (a0, a2), b1 = _mm256_unpackhi_epi64 (a0, a2);
    const __m256i b2 = _mm256_unpacklo_epi64 (a1, a3), b3 = _mm256_unpackhi_epi64 (a1, a3);
    const __m256i b4 = _mm256_unpacklo_epi64 (a4, a6), b5 = _mm256_unpackhi_epi64 (a4, a6);
    const __m256i b6 = _mm256_unpacklo_epi64 (a5, a7), b7 = _mm256_unpackhi_epi64 (a5, a7);
    const __m256i lanes[kLanes] = {
        _mm256_permute2x128_si256 (b0, b4, 0x20), _mm256_permute2x128_si256 (b1, b5, 0x20),
        _mm256_permute2x128_si256 (b2, b6, 0x20), _mm256_permute2x128_si256 (b3, b7, 0x20),
        _mm256_permute2x128_si256 (b0, b4, 0x31), _mm256_permute2x128_si256 (b1, b5, 0x31),
        _mm256_permute2x128_si256 (b2, b6, 0x31), _mm256_permute2x128_si256 (b3, b7, 0x31),
    };
    for (int j = 0; j < count; ++j)
        store (runs[j].out + n, lanes[j], false);
}

// A run alone in general-purpose registers: the feedback operator's short chain.
KOVRA_AVX2 FeedbackChain chainOf (const FeedbackRun& r) noexcept
{
    OperatorBlock block;
    block.feedbackHistory = r.history;
    block.feedbackShift = r.shift;
    return FeedbackChain::of (feedbackStepOf (r), block);
}

// kGroups groups of up to eight runs in vector lanes, and kSingles runs each in a short
// chain of its own, all side by side: group g holds runs 8g .. 8g + 7 of the inGroups given,
// the singles are the kSingles runs that follow them. A few runs more than fill the groups
// are cheaper as chains than as a group of mostly empty lanes: one chain takes fewer steps
// per sample than the eight lanes' table reads.
template <int kGroups, int kSingles>
KOVRA_AVX2_TARGET void renderFeedbackSet (const FeedbackRun* runs, int inGroups) noexcept
{
    static_assert (kGroups >= 0 && kGroups <= 2 && kSingles >= 0 && kSingles <= kLanes);
    constexpr int kGroupSlots = kGroups > 0 ? kGroups : 1;
    constexpr int kSingleSlots = kSingles > 0 ? kSingles : 1;
    FeedbackLanes lanes[kGroupSlots];
    int inGroup[kGroupSlots] {};
    for (int g = 0; g < kGroups; ++g)
    {
        inGroup[g] = inGroups - kLanes * g < kLanes ? inGroups - kLanes * g : kLanes;
        lanes[g] = FeedbackLanes::of (runs + kLanes * g, inGroup[g]);
    }
    const FeedbackRun* const singles = runs + inGroups;
    FeedbackChain chains[kSingleSlots];
    for (int j = 0; j < kSingles; ++j)
        chains[j] = chainOf (singles[j]);

    alignas (32) int32_t rows[kGroupSlots][kGroups > 0 ? kN : 1][kLanes];
    for (int n = 0; n < kN; ++n)
    {
        for (int g = 0; g < kGroups; ++g)
            _mm256_store_si256 (reinterpret_cast<__m256i*> (rows[g][n]), lanes[g].next());
        for (int j = 0; j < kSingles; ++j)
            singles[j].out[n] = chains[j].template nextSineChained<(kSingles >= 3)>();
    }
    for (int g = 0; g < kGroups; ++g)
    {
        for (int n = 0; n < kN; n += kLanes)
            storeTransposed (rows[g], n, runs + kLanes * g, inGroup[g]);
        lanes[g].storeHistory (runs + kLanes * g, inGroup[g]);
    }
    for (int j = 0; j < kSingles; ++j)
    {
        singles[j].history[0] = chains[j].y0;
        singles[j].history[1] = chains[j].y1;
    }
}

// Runs beyond whole groups of eight that go to chains of their own rather than to a group
// with empty lanes.
constexpr int kMostSingles = 4;

using FeedbackSet = void (*) (const FeedbackRun*, int) noexcept;

// The set for g groups (0..2) and s singles (0..kMostSingles).
template <int kGroups>
constexpr FeedbackSet kSetsOf[kMostSingles + 1] = {
    renderFeedbackSet<kGroups, 0>, renderFeedbackSet<kGroups, 1>, renderFeedbackSet<kGroups, 2>,
    renderFeedbackSet<kGroups, 3>, renderFeedbackSet<kGroups, 4>,
};
constexpr const FeedbackSet* kSets[3] = { kSetsOf<0>, kSetsOf<1>, kSetsOf<2> };

// Up to two groups at a time; what is left after whole groups either rides along as singles
// or, when more than kMostSingles, fills one more (partial) group.
void renderFeedback (const FeedbackRun* runs, int count) noexcept
{
    constexpr int kPair = 2 * kLanes;
    while (count > 0)
    {
        if (count > kPair + kMostSingles)
        {
            renderFeedbackSet<2, 0> (runs, kPair);
            runs += kPair;
            count -= kPair;
            continue;
        }
        const int whole = count / kLanes;
        const int rest = count % kLanes;
        if (rest <= kMostSingles)
            kSets[whole][rest] (runs, whole * kLanes);
        else
            kSets[whole + 1][0] (runs, count);
        return;
    }
}

void render (const OperatorStep* steps, int count, const OperatorBlock& block) noexcept
{
    for (int i = 0; i < count; ++i)
        if (steps[i].kind == OperatorStep::Kind::feedback)
        {
            FeedbackChain::chains (steps[i], block) ? renderWithFeedback<true> (steps, count, i, block)
                                                  : renderWithFeedback<false> (steps, count, i, block);
            return;
        }
    renderPlain (steps, count, block);
}

constexpr OperatorKernels kAvx2 { render, renderFeedback };
} // namespace

const OperatorKernels* OperatorKernels::avx2() noexcept
{
    return kernelchoice::cpuHasAvx2() ? &kAvx2 : nullptr;
}

#else

const OperatorKernels* OperatorKernels::avx2() noexcept
{
    return nullptr;
}

#endif
