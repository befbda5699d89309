/*
 * Renders one block of a six-operator FM voice in the log domain. renderBlock walks the operators
 * in order, reads their routing flags and hands the audible ones to a kernel that fills the
 * output, a modulation bus or the carrier buffer. A modulator has to be rendered before the
 * operator it feeds, because hasContent records which buses were filled so far in this block.
 * Phase, lastGain and feedbackHistory carry the voice from one block to the next.
 */
#include "EngineMkI.h"

#include "engine/dx7/Algorithms.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kN = fixed::kBlockSize;

MkiTable buildMkiTable() noexcept
{
    MkiTable t {};
    for (int n = 0; n < 1024; ++n)
    {
        // Stored without the leading 1, which mkiSine adds back as 4096: entry 512 is 1697, and
        // 5793 is 4096 times the square root of 2.
        t.mkiExpTable[n] = static_cast<uint16_t> (std::round (4096.0 * (std::pow (2.0, n / 1024.0) - 1.0)));
        // The half-step offset keeps the sine above zero at n = 0, where log2 would be infinite.
        const double s = std::sin ((n + 0.5) * 3.14159265358979323846 / 2048.0);
        t.mkiLogSineTable[n] = static_cast<uint16_t> (std::round (-1024.0 * std::log2 (s)));
    }
    return t;
}

// Attenuation steps per sample: the ramp from a1 reaches about a2 after 64 samples.
inline uint32_t attenuationStep (int32_t a1, int32_t a2) noexcept
{
    // From 16383 to 2048 the step is (-14335 + 32) >> 6 = -224, so 64 steps end at 2047. The miss
    // does not build up, because the next block starts from the stored a2. A falling ramp works by
    // unsigned wraparound.
    return static_cast<uint32_t> ((a2 - a1 + 32) >> 6);
}

// The mean of the last two outputs scaled down by shift, as a phase offset. Two samples of 2046 <<
// 13 with shift 2 give 33521664 >> 3 = 4190208, about a quarter cycle.
inline uint32_t feedbackOffset (int32_t y0, int32_t y1, int shift) noexcept
{
    return static_cast<uint32_t> ((static_cast<int64_t> (y0) + y1) >> (shift + 1));
}

} // namespace

const MkiTable& EngineMkI::table() noexcept
{
    static const MkiTable t = buildMkiTable();
    return t;
}

EngineMkI::EngineMkI()
{
    // Without a split, renderBlock writes carriers straight to the output.
    carrierSplit = nullptr;
    (void) table();
}

// The phase is a local copy; renderBlock advances the operator's own phase afterwards. The
// attenuation steps before its first use, so the block begins one step past a1.
template <bool kAdd>
void EngineMkI::renderUnmodulated (int32_t* out, uint32_t phase, int32_t increment, int32_t a1,
                                   int32_t a2, const MkiTable& t) noexcept
{
    const uint32_t da = attenuationStep (a1, a2);
    auto att = static_cast<uint32_t> (a1);
    const auto inc = static_cast<uint32_t> (increment);
    for (int n = 0; n < kN; ++n)
    {
        att += da;
        storeOperatorSample<kAdd> (out, n, mkiSine (phase, att, t));
        phase += inc;
    }
}

// A negative input subtracts from the phase by wraparound. Input and out may be the same bus,
// since input[n] is read before sample n is stored.
template <bool kAdd>
void EngineMkI::renderModulated (int32_t* out, const int32_t* input, uint32_t phase, int32_t increment,
                                 int32_t a1, int32_t a2, const MkiTable& t) noexcept
{
    const uint32_t da = attenuationStep (a1, a2);
    auto att = static_cast<uint32_t> (a1);
    const auto inc = static_cast<uint32_t> (increment);
    for (int n = 0; n < kN; ++n)
    {
        att += da;
        storeOperatorSample<kAdd> (out, n, mkiSine (phase + static_cast<uint32_t> (input[n]), att, t));
        phase += inc;
    }
}

// The history goes back to the caller oldest first, so the next block continues the same feedback
// path.
template <bool kAdd>
void EngineMkI::renderSelfFeedback (int32_t* out, uint32_t phase, int32_t increment, int32_t a1,
                                    int32_t a2, const MkiTable& t, int32_t feedbackHistory[2],
                                    int shift) noexcept
{
    const uint32_t da = attenuationStep (a1, a2);
    auto att = static_cast<uint32_t> (a1);
    const auto inc = static_cast<uint32_t> (increment);
    int32_t y0 = feedbackHistory[0];
    int32_t y1 = feedbackHistory[1];
    for (int n = 0; n < kN; ++n)
    {
        att += da;
        const int32_t y = mkiSine (phase + feedbackOffset (y0, y1, shift), att, t);
        y0 = y1;
        y1 = y;
        storeOperatorSample<kAdd> (out, n, y);
        phase += inc;
    }
    feedbackHistory[0] = y0;
    feedbackHistory[1] = y1;
}

// Only OP6 ramps. OP5 holds ops[1].lastGain for the whole block, so the caller has to store its
// new attenuation there first.
template <bool kAdd>
void EngineMkI::renderFeedbackPair (int32_t* out, const OperatorParams* ops, int32_t a1, int32_t a2,
                                    const MkiTable& t, int32_t feedbackHistory[2], int shift) noexcept
{
    const uint32_t da = attenuationStep (a1, a2);
    auto att6 = static_cast<uint32_t> (a1);
    const auto att5 = static_cast<uint32_t> (ops[1].lastGain);
    uint32_t phase6 = ops[0].phase, phase5 = ops[1].phase;
    const auto inc6 = static_cast<uint32_t> (ops[0].increment);
    const auto inc5 = static_cast<uint32_t> (ops[1].increment);
    int32_t y0 = feedbackHistory[0];
    int32_t y1 = feedbackHistory[1];
    for (int n = 0; n < kN; ++n)
    {
        att6 += da;
        const int32_t a = mkiSine (phase6 + feedbackOffset (y0, y1, shift), att6, t);
        const int32_t b = mkiSine (phase5 + static_cast<uint32_t> (a), att5, t);
        y0 = y1;
        y1 = b;
        storeOperatorSample<kAdd> (out, n, b);
        phase6 += inc6;
        phase5 += inc5;
    }
    feedbackHistory[0] = y0;
    feedbackHistory[1] = y1;
}

// OP5 and OP4 hold their stored attenuations as in the pair; c is both the output and the value
// fed back.
template <bool kAdd>
void EngineMkI::renderFeedbackTriple (int32_t* out, const OperatorParams* ops, int32_t a1, int32_t a2,
                                      const MkiTable& t, int32_t feedbackHistory[2], int shift) noexcept
{
    const uint32_t da = attenuationStep (a1, a2);
    auto att6 = static_cast<uint32_t> (a1);
    const auto att5 = static_cast<uint32_t> (ops[1].lastGain);
    const auto att4 = static_cast<uint32_t> (ops[2].lastGain);
    uint32_t phase6 = ops[0].phase, phase5 = ops[1].phase, phase4 = ops[2].phase;
    const auto inc6 = static_cast<uint32_t> (ops[0].increment);
    const auto inc5 = static_cast<uint32_t> (ops[1].increment);
    const auto inc4 = static_cast<uint32_t> (ops[2].increment);
    int32_t y0 = feedbackHistory[0];
    int32_t y1 = feedbackHistory[1];
    for (int n = 0; n < kN; ++n)
    {
        att6 += da;
        const int32_t a = mkiSine (phase6 + feedbackOffset (y0, y1, shift), att6, t);
        const int32_t b = mkiSine (phase5 + static_cast<uint32_t> (a), att5, t);
        const int32_t c = mkiSine (phase4 + static_cast<uint32_t> (b), att4, t);
        y0 = y1;
        y1 = c;
        storeOperatorSample<kAdd> (out, n, c);
        phase6 += inc6;
        phase5 += inc5;
        phase4 += inc4;
    }
    feedbackHistory[0] = y0;
    feedbackHistory[1] = y1;
}

void EngineMkI::renderBlock (int32_t* output, OperatorParams params[6], int algorithm,
                             int32_t feedbackHistory[2], int feedbackShift)
{
    const MkiTable& t = table();
    // Zero-based from here on: 3 is algorithm 4, 5 is algorithm 6 and 31 is algorithm 32.
    algorithm &= 31;
    const int32_t* flags = algorithmTable[algorithm];
    const bool feedbackOn = feedbackShift < 16;
    // Two steps weaker than plain feedback, capped at 16: a shift of 4 becomes 6, and 15 becomes
    // 16.
    const int loopShift = std::min (feedbackShift + 2, 16);
    // With feedback on, algorithms 4 and 6 play their loop as one group led by OP6, which
    // then writes the note output itself.
    const bool loopAlgorithm = feedbackOn && (algorithm == 3 || algorithm == 5);

    int32_t* const destinations[3] = { output, busBuffers[0], busBuffers[1] };
    // The output counts as filled from the start, so an adding carrier sums onto what the caller
    // left there. The buses start empty.
    bool hasContent[3] = { true, false, false };
    int firstOperator = 0; // operators below this were rendered inside a feedback group

    for (int i = 0; i < algo::kNumOperators; ++i)
    {
        if (i < firstOperator)
            continue;

        OperatorParams& op = params[i];
        const int32_t f = (i == 0 && loopAlgorithm) ? 0xC4 : flags[i];
        const int outBus = f & algo::kOutBusMask;
        const bool splitCarrier = outBus == 0 && carrierSplit != nullptr;
        int32_t* const dest = splitCarrier ? carrierBuffer : destinations[outBus];

        const int32_t stored = op.lastGain;
        // The ramp of a first block starts one step above silence. The new target is stored even
        // when the operator is skipped below, so the next ramp starts from the right place.
        const int32_t a1 = stored == 0 ? kSilence - 1 : stored;
        const int32_t a2 = attenuationOf (op.logLevel);
        op.lastGain = a2;

        // A block that fades out from an audible level is still rendered, which avoids cutting the
        // tail. With stored 0 the target alone decides.
        if (a2 <= kAudibleAttenuation || (stored != 0 && stored <= kAudibleAttenuation))
        {
            // The first writer of an empty bus overwrites it, so samples from an earlier block do
            // not leak in. A split carrier also overwrites, because its buffer holds one carrier
            // at a time.
            const bool add = (f & algo::kAdd) != 0 && hasContent[outBus] && ! splitCarrier;
            const int inBus = (f >> algo::kInBusShift) & 3;
            int panOperator = i; // the group's carrier takes the pan gains

            // If the modulators of this bus were silent, the operator falls through and plays
            // without them.
            if (inBus != 0 && hasContent[inBus])
            {
                const int32_t* input = destinations[inBus];
                add ? renderModulated<true> (dest, input, op.phase, op.increment, a1, a2, t)
                    : renderModulated<false> (dest, input, op.phase, op.increment, a1, a2, t);
            }
            else if ((f & algo::kFeedback) == algo::kFeedback && feedbackOn)
            {
                if (loopAlgorithm)
                {
                    const int groupSize = algorithm == 5 ? 2 : 3;
                    // The group kernels read these values as the followers' attenuations, so they
                    // are set before the call.
                    for (int g = 1; g < groupSize; ++g)
                        params[g].lastGain = attenuationOf (params[g].logLevel);
                    if (groupSize == 2)
                        add ? renderFeedbackPair<true> (dest, params, a1, a2, t, feedbackHistory, loopShift)
                            : renderFeedbackPair<false> (dest, params, a1, a2, t, feedbackHistory, loopShift);
                    else
                        add ? renderFeedbackTriple<true> (dest, params, a1, a2, t, feedbackHistory, loopShift)
                            : renderFeedbackTriple<false> (dest, params, a1, a2, t, feedbackHistory, loopShift);
                    // The main loop skips the followers, so their phases advance here; OP6's phase
                    // advances at the end of the loop body. If OP6 is silent this branch is not
                    // reached, and the followers render by their own flags.
                    for (int g = 1; g < groupSize; ++g)
                        params[g].phase += static_cast<uint32_t> (params[g].increment) * static_cast<uint32_t> (kN);
                    panOperator = groupSize - 1;
                    firstOperator = groupSize;
                }
                else
                {
                    const int shift = algorithm == 31 ? loopShift : feedbackShift;
                    add ? renderSelfFeedback<true> (dest, op.phase, op.increment, a1, a2, t, feedbackHistory, shift)
                        : renderSelfFeedback<false> (dest, op.phase, op.increment, a1, a2, t, feedbackHistory, shift);
                }
            }
            else
            {
                add ? renderUnmodulated<true> (dest, op.phase, op.increment, a1, a2, t)
                    : renderUnmodulated<false> (dest, op.phase, op.increment, a1, a2, t);
            }

            if (splitCarrier)
                carrierSplit->addCarrier (panOperator, carrierBuffer, output, kN);
            // Later operators may now add to this bus or read it as modulation.
            hasContent[outBus] = true;
        }
        else if ((f & algo::kAdd) == 0 && ! splitCarrier)
        {
            // A silent operator that would have replaced the bus leaves it empty. A silent adding
            // one leaves the flag alone, since earlier content still counts.
            hasContent[outBus] = false;
        }

        // The phase also runs through silent blocks, so an operator that returns is where it would
        // have been.
        op.phase += static_cast<uint32_t> (op.increment) * static_cast<uint32_t> (kN);
    }
}

int32_t EngineMkI::lastGainToLogLevel (int32_t lastGain) const noexcept
{
    if (lastGain <= 0)
        return 0;
    // Inverse of attenuationOf: 2048 gives 14336 << 14, which is 14 << 24, and converts back to
    // 2048.
    return (kSilence - std::min (lastGain, kSilence)) * (1 << 14);
}

int32_t EngineMkI::logLevelToLastGain (int32_t logLevel) const noexcept
{
    // Zero and below keep the "no previous block" marker instead of becoming 16384.
    return logLevel <= 0 ? 0 : attenuationOf (logLevel);
}
