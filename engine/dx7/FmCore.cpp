/*
 * Renders a note's block in two stages: a loop over the six operators turns routing flags and
 * gains into a list of steps, then one kernel call makes the samples. Both render entry points
 * meet in renderPlanned, while feedbackRun and renderFeedback let feedback operators be made
 * beforehand. The gain at the end of one block is kept in lastGain and starts the next block's
 * ramp, so feedbackRun must be asked before the note's render replaces it.
 */
#include "FmCore.h"

#include "Algorithms.h"
#include "engine/base/CoreTables.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kN = fixed::kBlockSize;

// Rounded per-sample step over 64 samples. From 0 to 1000 it gives 1032 >> 6 = 16, so the ramp
// reaches 1024; the error does not build up, as the next block starts from the exact target. The
// 64-bit difference cannot overflow.
inline int32_t gainStep (int32_t gain1, int32_t gain2) noexcept
{
    return static_cast<int32_t> ((static_cast<int64_t> (gain2) - gain1 + 32) >> 6);
}

// The linear gain an operator reaches at the end of this block, remembered for its level.
inline int32_t targetGain (OperatorParams& op) noexcept
{
    // gainKnown guards the first call, when gainLevel could match by chance. A block that asks
    // feedbackRun first finds the answer here when it renders.
    if (! op.gainKnown || op.gainLevel != op.logLevel)
    {
        op.gainKnown = true;
        op.gainLevel = op.logLevel;
        op.gainOfLevel = pow2Lookup (op.logLevel - fixed::kLogUnity);
    }
    return op.gainOfLevel;
}

inline bool audible (int32_t gain1, int32_t gain2) noexcept
{
    return gain1 > FmCore::kAudibleGain || gain2 > FmCore::kAudibleGain;
}
} // namespace

void FmCore::renderBlock (int32_t* output, OperatorParams params[6], int algorithm,
                          int32_t feedbackHistory[2], int feedbackShift)
{
    renderPlanned (output, params, algorithm, feedbackHistory, feedbackShift, nullptr);
}

void FmCore::renderBlockAfterFeedback (int32_t* output, OperatorParams params[6], int algorithm,
                                       const int32_t* madeFeedback) noexcept
{
    // madeFeedback must not be null: with it set no step is planned as feedback, so the null
    // history and the shift of 0 are mere fillers.
    renderPlanned (output, params, algorithm, nullptr, 0, madeFeedback);
}

// The feedback operator has no input bus in any algorithm, so it is a feedback step of the
// plan whenever it sounds and the shift is at most 15: exactly when this answers yes (for the
// sine and shifts of at least 0).
bool FmCore::feedbackRun (OperatorParams params[6], int algorithm, int feedbackShift, FeedbackRun& run) noexcept
{
    if (feedbackShift < 0 || feedbackShift > 15)
        return false;
    const int32_t* flags = algorithmTable[algorithm & 31];
    for (int i = 0; i < algo::kNumOperators; ++i)
    {
        const int32_t f = flags[i];
        if ((f & algo::kFeedback) != algo::kFeedback)
            continue;
        OperatorParams& op = params[i];
        // lastGain is only read here; storing gain2 now would flatten the ramp of the render that
        // follows.
        const int32_t gain1 = op.lastGain;
        const int32_t gain2 = targetGain (op);
        if (((f >> algo::kInBusShift) & 3) != 0 || op.waveTable != nullptr || ! audible (gain1, gain2))
            return false;
        run.phase = op.phase;
        run.increment = static_cast<uint32_t> (op.increment);
        run.gain1 = gain1;
        run.dgain = gainStep (gain1, gain2);
        run.shift = feedbackShift;
        return true;
    }
    return false;
}

void FmCore::renderFeedback (FeedbackBatch& batch) const noexcept
{
    if (batch.size() <= kFewRuns)
    {
        batch.handBack();
        return;
    }
    kernels->renderFeedback (batch.runs(), batch.size());
    batch.clear();
}

// Plans the six operators (which kernel, where to, added or not) from the routing flags and
// the gains alone, then renders the plan.
void FmCore::renderPlanned (int32_t* output, OperatorParams params[6], int algorithm, int32_t feedbackHistory[2],
                            int feedbackShift, const int32_t* madeFeedback) noexcept
{
    const int32_t* flags = algorithmTable[algorithm & 31];
    int32_t* const destinations[3] = { output, busBuffers[0], busBuffers[1] };
    // The output counts as filled from the start, so carriers add to what other notes left there.
    // The buses start empty, whatever an earlier render left in them.
    bool hasContent[3] = { true, false, false };
    OperatorStep steps[algo::kNumOperators];
    int count = 0;

    for (int i = 0; i < algo::kNumOperators; ++i)
    {
        OperatorParams& op = params[i];
        const int32_t f = flags[i];
        const int outBus = f & algo::kOutBusMask;
        const bool splitCarrier = outBus == 0 && carrierSplit != nullptr;

        const int32_t gain1 = op.lastGain;
        const int32_t gain2 = targetGain (op);
        // Stored for skipped operators too, so one that becomes audible ramps up from its true
        // previous gain.
        op.lastGain = gain2;

        if (audible (gain1, gain2))
        {
            const int inBus = (f >> algo::kInBusShift) & 3;
            OperatorStep& s = steps[count++];
            const bool feedsBack = (f & algo::kFeedback) == algo::kFeedback && (madeFeedback != nullptr || feedbackShift <= 15);
            // An input bus that nothing audible has filled holds stale samples, so its reader is
            // planned as if it had no input.
            s.kind = inBus != 0 && hasContent[inBus] ? OperatorStep::Kind::modulated
                     : ! feedsBack                   ? OperatorStep::Kind::unmodulated
                     : madeFeedback != nullptr       ? OperatorStep::Kind::made
                                                     : OperatorStep::Kind::feedback;
            // The first writer to an empty bus overwrites even when flagged to add, which is why
            // the buses need no clearing.
            s.add = (f & algo::kAdd) != 0 && hasContent[outBus] && ! splitCarrier;
            s.out = splitCarrier ? carrierBuffer : destinations[outBus];
            s.input = s.kind == OperatorStep::Kind::made ? madeFeedback : destinations[inBus];
            s.table = op.waveTable;
            s.phase = op.phase;
            s.increment = static_cast<uint32_t> (op.increment);
            s.gain1 = gain1;
            s.dgain = gainStep (gain1, gain2);
            s.panned = splitCarrier;
            if (splitCarrier)
            {
                s.leftGain = carrierSplit->leftGain[i];
                s.rightGain = carrierSplit->rightGain[i];
            }
            hasContent[outBus] = true;
        }
        else if ((f & algo::kAdd) == 0 && ! splitCarrier)
        {
            // A silent operator that would have overwritten the bus still ends its earlier
            // content; otherwise later readers would be modulated by the wrong operator.
            hasContent[outBus] = false;
        }

        // Silent operators keep turning, so they return in phase. Unsigned arithmetic makes the
        // wrap at a full cycle well defined.
        op.phase += static_cast<uint32_t> (op.increment) * static_cast<uint32_t> (kN);
    }

    OperatorBlock block;
    block.left = output;
    block.right = carrierSplit != nullptr ? carrierSplit->rightOut : nullptr;
    block.feedbackHistory = feedbackHistory;
    block.feedbackShift = feedbackShift;
    kernels->render (steps, count, block);
}

int32_t FmCore::lastGainToLogLevel (int32_t lastGain) const noexcept
{
    if (lastGain <= 0)
        return 0;
    // Unity gain, 2^24, maps to kLogUnity; half of it, 2^23, lies one doubling (2^24) lower.
    const double level = std::log2 (lastGain / 16777216.0) * 16777216.0 + fixed::kLogUnity;
    return level <= 0.0 ? 0 : static_cast<int32_t> (std::min (level, 2147483647.0));
}

int32_t FmCore::logLevelToLastGain (int32_t logLevel) const noexcept
{
    return logLevel <= 0 ? 0 : pow2Lookup (logLevel - fixed::kLogUnity);
}

void convertLastGains (OperatorParams params[6], const FmCore& from, const FmCore& to) noexcept
{
    // Skipping the round trip through the log level spares the gains its rounding.
    if (&from == &to)
        return;
    for (int i = 0; i < 6; ++i)
        params[i].lastGain = to.logLevelToLastGain (from.lastGainToLogLevel (params[i].lastGain));
}
