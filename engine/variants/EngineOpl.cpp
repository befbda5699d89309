/*
 * Renders one block of a six-operator FM voice with coarse log-domain tables. renderBlock goes
 * through the operators in order, picks a plain, modulated or self-feedback kernel from the
 * algorithm's flags, and tracks in hasContent which buses hold samples of this block. The kernels
 * share Ramp for the attenuation and leave phases to renderBlock. Phase, lastGain and
 * feedbackHistory persist between blocks.
 */
#include "EngineOpl.h"

#include "engine/dx7/Algorithms.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kN = fixed::kBlockSize;

OplTables buildOplTables() noexcept
{
    OplTables t {};
    for (int i = 0; i < 256; ++i)
    {
        // oplSine doubles this entry and adds 2048 for the leading 1, which gives a 12-bit
        // mantissa.
        t.oplExpTable[i] = static_cast<uint16_t> (std::round ((std::pow (2.0, i / 256.0) - 1.0) * 1024.0));
        // Sampling at half steps keeps log2 finite at i = 0.
        const double s = std::sin ((i + 0.5) * 3.14159265358979323846 / 512.0);
        t.oplLogSineTable[i] = static_cast<uint16_t> (std::round (-256.0 * std::log2 (s)));
    }
    return t;
}

// Running attenuation in 16-bit arithmetic: sample n uses (a1 + (n + 1) * da) * 8.
struct Ramp
{
    uint32_t a;
    uint32_t da;

    // From 511 to 64 the step is (-447 + 32) >> 6 = -7, so 64 samples end at 63. Differences from
    // -32 to 31 give step 0: the block then holds a1, and the next one starts from a2.
    Ramp (int32_t a1, int32_t a2) noexcept
        : a (static_cast<uint32_t> (a1)), da (static_cast<uint32_t> ((a2 - a1 + 32) >> 6)) {}

    uint32_t next() noexcept
    {
        // Stepping comes first, so the last of 64 samples lands near a2. The factor 8 turns 1/32
        // octave into the 1/256 octave of the log-sine table.
        a += da;
        return (a * 8u) & 0xFFFFu;
    }
};

} // namespace

const OplTables& EngineOpl::tables() noexcept
{
    static const OplTables t = buildOplTables();
    return t;
}

EngineOpl::EngineOpl()
{
    carrierSplit = nullptr;
    (void) tables();
}

template <bool kAdd>
void EngineOpl::renderUnmodulated (int32_t* out, uint32_t phase, int32_t increment, int32_t a1,
                                   int32_t a2, const OplTables& t) noexcept
{
    Ramp ramp (a1, a2);
    const auto inc = static_cast<uint32_t> (increment);
    for (int n = 0; n < kN; ++n)
    {
        storeOperatorSample<kAdd> (out, n, oplSine (phase, ramp.next(), t));
        phase += inc;
    }
}

template <bool kAdd>
void EngineOpl::renderModulated (int32_t* out, const int32_t* input, uint32_t phase, int32_t increment,
                                 int32_t a1, int32_t a2, const OplTables& t) noexcept
{
    Ramp ramp (a1, a2);
    const auto inc = static_cast<uint32_t> (increment);
    for (int n = 0; n < kN; ++n)
    {
        storeOperatorSample<kAdd> (out, n, oplSine (phase + static_cast<uint32_t> (input[n]), ramp.next(), t));
        phase += inc;
    }
}

// The phase offset is the mean of the last two outputs shifted down by feedbackShift. The pair is
// written back at the end so that the next block continues it.
template <bool kAdd>
void EngineOpl::renderSelfFeedback (int32_t* out, uint32_t phase, int32_t increment, int32_t a1,
                                    int32_t a2, const OplTables& t, int32_t feedbackHistory[2],
                                    int feedbackShift) noexcept
{
    Ramp ramp (a1, a2);
    const auto inc = static_cast<uint32_t> (increment);
    int32_t y0 = feedbackHistory[0];
    int32_t y1 = feedbackHistory[1];
    for (int n = 0; n < kN; ++n)
    {
        const auto fb = static_cast<uint32_t> ((static_cast<int64_t> (y0) + y1) >> (feedbackShift + 1));
        const int32_t y = oplSine (phase + fb, ramp.next(), t);
        y0 = y1;
        y1 = y;
        storeOperatorSample<kAdd> (out, n, y);
        phase += inc;
    }
    feedbackHistory[0] = y0;
    feedbackHistory[1] = y1;
}

void EngineOpl::renderBlock (int32_t* output, OperatorParams params[6], int algorithm,
                             int32_t feedbackHistory[2], int feedbackShift)
{
    const OplTables& t = tables();
    // The mask keeps the table index within 0..31. Every operator follows its own flags here;
    // there are no grouped feedback loops.
    const int32_t* flags = algorithmTable[algorithm & 31];
    int32_t* const destinations[3] = { output, busBuffers[0], busBuffers[1] };
    // The output starts as filled, so adding carriers sum onto the caller's samples, while the
    // first writer of a bus overwrites it.
    bool hasContent[3] = { true, false, false };

    for (int i = 0; i < algo::kNumOperators; ++i)
    {
        OperatorParams& op = params[i];
        const int32_t f = flags[i];
        const int outBus = f & algo::kOutBusMask;
        int32_t* const dest = destinations[outBus];

        const int32_t stored = op.lastGain;
        // A first block ramps from 511. The target is stored even if the operator is skipped, so
        // the next ramp starts from it.
        const int32_t a1 = stored == 0 ? kSilence - 1 : stored;
        const int32_t a2 = attenuationOf (op.logLevel);
        op.lastGain = a2;

        // Rendered if either end of the ramp is at 507 or below, so a fade into silence is still
        // played out.
        if (a2 <= kAudibleAttenuation || (stored != 0 && stored <= kAudibleAttenuation))
        {
            const bool add = (f & algo::kAdd) != 0 && hasContent[outBus];
            const int inBus = (f >> algo::kInBusShift) & 3;
            // An input bus left empty by silent modulators is ignored, and the operator plays
            // unmodulated or with its feedback.
            if (inBus != 0 && hasContent[inBus])
            {
                const int32_t* input = destinations[inBus];
                add ? renderModulated<true> (dest, input, op.phase, op.increment, a1, a2, t)
                    : renderModulated<false> (dest, input, op.phase, op.increment, a1, a2, t);
            }
            else if ((f & algo::kFeedback) == algo::kFeedback && feedbackShift <= 15)
            {
                add ? renderSelfFeedback<true> (dest, op.phase, op.increment, a1, a2, t, feedbackHistory, feedbackShift)
                    : renderSelfFeedback<false> (dest, op.phase, op.increment, a1, a2, t, feedbackHistory, feedbackShift);
            }
            else
            {
                add ? renderUnmodulated<true> (dest, op.phase, op.increment, a1, a2, t)
                    : renderUnmodulated<false> (dest, op.phase, op.increment, a1, a2, t);
            }
            hasContent[outBus] = true;
        }
        else if ((f & algo::kAdd) == 0)
        {
            // Marks the bus empty so that later operators do not read samples of an earlier block
            // as modulation.
            hasContent[outBus] = false;
        }

        // Silent operators keep their phase running too.
        op.phase += static_cast<uint32_t> (op.increment) * static_cast<uint32_t> (kN);
    }
}

int32_t EngineOpl::lastGainToLogLevel (int32_t lastGain) const noexcept
{
    if (lastGain <= 0)
        return 0;
    // An attenuation of 64 gives 448 << 19, which is 14 << 24, the log level that EngineMkI writes
    // as 2048.
    return (kSilence - std::min (lastGain, kSilence)) * (1 << 19);
}

int32_t EngineOpl::logLevelToLastGain (int32_t logLevel) const noexcept
{
    // Level 0 maps to the "no previous block" marker, so silence does not survive a round trip as
    // 512.
    return logLevel <= 0 ? 0 : attenuationOf (logLevel);
}
