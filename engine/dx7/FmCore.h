#pragma once

#include "engine/base/FixedPoint.h"
#include "FeedbackBatch.h"
#include "OperatorKernels.h"
#include "OperatorParams.h"

// Renders the six operators of one FM note for one 64-sample block through one of the
// 32 algorithms. Base of the engine variants, which override renderBlock only.
// Audio thread only: one engine object serves every note in turn.
class FmCore
{
public:
    virtual ~FmCore() = default;

    // Carriers add into output (clear it first). feedbackHistory holds the feedback
    // operator's last two samples across blocks; feedbackShift above 15 means no feedback.
    // Advances every phase by 64 increments and leaves each lastGain as a linear Q24 gain.
    virtual void renderBlock (int32_t* output, OperatorParams params[6], int algorithm,
                              int32_t feedbackHistory[2], int feedbackShift);

    // The plain engine's block in two parts, the feedback operator apart (see FeedbackBatch).
    // feedbackRun tells whether this block's feedback operator can be made so: it sounds,
    // with the sine and a feedback shift of 0..15. If so it fills run (but for out and
    // history) and changes nothing of the note but the gain record FmCore keeps in params.
    // renderBlockAfterFeedback then renders the block as renderBlock would, reading the
    // feedback operator's samples, made by that run, from madeFeedback.
    static bool feedbackRun (OperatorParams params[6], int algorithm, int feedbackShift, FeedbackRun& run) noexcept;
    void renderBlockAfterFeedback (int32_t* output, OperatorParams params[6], int algorithm,
                                   const int32_t* madeFeedback) noexcept;
    // Makes every run in the batch with this engine's kernels and empties it. A batch of
    // kFewRuns or fewer goes back to its notes instead: each then makes its feedback operator
    // within its own render, where the AVX2 kernels overlap its chain with the other
    // operators' work.
    void renderFeedback (FeedbackBatch& batch) const noexcept;
    static constexpr int kFewRuns = 1;

    // lastGain is in each engine's own form (linear Q24 here, attenuations in the log-domain
    // variants). A note whose engine changes between blocks re-expresses its operators' gains
    // through the engine-neutral log level with these, so no block jumps in loudness. A
    // lastGain of 0 (no previous block) maps to log level 0 and back to 0. Control rate only.
    virtual int32_t lastGainToLogLevel (int32_t lastGain) const noexcept;
    virtual int32_t logLevelToLastGain (int32_t logLevel) const noexcept;

    // Set by the note for a single call when carriers are panned; null otherwise.
    CarrierSplit* carrierSplit = nullptr;

    // Operators whose gains stay at or below this at both ends of a block (about -84 dB)
    // are skipped.
    static constexpr int32_t kAudibleGain = 1119;

    // The operator kernels this engine renders with: the set kernelchoice picks, unless a
    // test hands it another. Between renders only.
    void useKernels (const OperatorKernels& k) noexcept { kernels = &k; }

protected:
    const OperatorKernels* kernels = &OperatorKernels::active();

    // Plans the block and renders the plan; madeFeedback as renderBlockAfterFeedback, or null.
    void renderPlanned (int32_t* output, OperatorParams params[6], int algorithm, int32_t feedbackHistory[2],
                        int feedbackShift, const int32_t* madeFeedback) noexcept;

    alignas (16) int32_t carrierBuffer[fixed::kBlockSize] {};
    alignas (16) int32_t busBuffers[2][fixed::kBlockSize] {};
};

// Re-expresses the six lastGain values of a note that rendered with `from` for `to`.
void convertLastGains (OperatorParams params[6], const FmCore& from, const FmCore& to) noexcept;
