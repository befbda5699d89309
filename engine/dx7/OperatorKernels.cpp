/*
 * Plain C++ kernels that render a note's planned operator steps one after another, each over a
 * whole block. render picks a template instance from the step's add flag and table, and renderStep
 * picks the loop for its kind, so no sample loop tests either. Steps pass sound on through their
 * out and input buffers, which makes their order part of the result. renderFeedback runs the same
 * feedback loop for batched runs, and active chooses between this set and the AVX2 one.
 */
#include "OperatorKernels.h"

#include "engine/base/FixedPoint.h"
#include "engine/base/KernelChoice.h"
#include "OperatorParams.h"

namespace
{
constexpr int kN = fixed::kBlockSize;

template <bool kAdd, bool kWave>
void unmodulated (const OperatorStep& s) noexcept
{
    int32_t gain = s.gain1;
    uint32_t phase = s.phase;
    // The gain steps before it is used, so the last sample plays at gain1 + 64 * dgain, the end of
    // the ramp.
    for (int n = 0; n < kN; ++n)
    {
        gain += s.dgain;
        storeOperatorSample<kAdd> (s.out, n, operatorSample<kWave> (phase, s.table, gain));
        phase += s.increment;
    }
}

template <bool kAdd, bool kWave>
void modulated (const OperatorStep& s) noexcept
{
    int32_t gain = s.gain1;
    uint32_t phase = s.phase;
    for (int n = 0; n < kN; ++n)
    {
        gain += s.dgain;
        // input[n] is read before out[n] is written, so a step may use one buffer for both.
        storeOperatorSample<kAdd> (s.out, n, operatorSample<kWave> (phase + static_cast<uint32_t> (s.input[n]), s.table, gain));
        phase += s.increment;
    }
}

template <bool kAdd, bool kWave>
void feedback (const OperatorStep& s, int32_t history[2], int shift) noexcept
{
    int32_t gain = s.gain1;
    uint32_t phase = s.phase;
    int32_t y0 = history[0];
    int32_t y1 = history[1];
    for (int n = 0; n < kN; ++n)
    {
        gain += s.dgain;
        // Summed in 64 bits because two int32 samples can overflow. With 1000 and 3000 and a shift
        // of 3, the offset is 4000 >> 4 = 250.
        const auto fb = static_cast<uint32_t> ((static_cast<int64_t> (y0) + y1) >> (shift + 1));
        const int32_t y = operatorSample<kWave> (phase + fb, s.table, gain);
        y0 = y1;
        y1 = y;
        storeOperatorSample<kAdd> (s.out, n, y);
        phase += s.increment;
    }
    // Kept for the next block; without it the feedback would restart from old samples at each
    // block edge.
    history[0] = y0;
    history[1] = y1;
}

template <bool kAdd>
void made (const OperatorStep& s) noexcept
{
    // Gain and phase are ignored, as they already went into these samples.
    for (int n = 0; n < kN; ++n)
        storeOperatorSample<kAdd> (s.out, n, s.input[n]);
}

template <bool kAdd, bool kWave>
void renderStep (const OperatorStep& s, const OperatorBlock& block) noexcept
{
    switch (s.kind)
    {
        case OperatorStep::Kind::unmodulated: unmodulated<kAdd, kWave> (s); break;
        case OperatorStep::Kind::modulated: modulated<kAdd, kWave> (s); break;
        // Only this case reads the block's feedback history, so it may be null when no step feeds
        // back.
        case OperatorStep::Kind::feedback: feedback<kAdd, kWave> (s, block.feedbackHistory, block.feedbackShift); break;
        case OperatorStep::Kind::made: made<kAdd> (s); break;
    }
}

void render (const OperatorStep* steps, int count, const OperatorBlock& block) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        const OperatorStep& s = steps[i];
        if (s.add)
            s.table != nullptr ? renderStep<true, true> (s, block) : renderStep<true, false> (s, block);
        else
            s.table != nullptr ? renderStep<false, true> (s, block) : renderStep<false, false> (s, block);
        // Reads out after the step has been stored, so the panned signal includes whatever an
        // adding step found there.
        if (s.panned)
            addPannedCarrier (s.out, s.leftGain, s.rightGain, block.left, block.right, kN);
    }
}

// Each run as the feedback step of a note's own render.
void renderFeedback (const FeedbackRun* runs, int count) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        const FeedbackRun& r = runs[i];
        // A run carries no wave table, so this is the sine, and it overwrites the run's buffer.
        feedback<false, false> (feedbackStepOf (r), r.history, r.shift);
    }
}

constexpr OperatorKernels kScalar { render, renderFeedback };
} // namespace

const OperatorKernels& OperatorKernels::scalar() noexcept
{
    return kScalar;
}

// OperatorKernels::avx2 is in OperatorKernelsAvx2.cpp.

const OperatorKernels& OperatorKernels::active() noexcept
{
    // Decided on the first call and kept for the life of the process.
    static const OperatorKernels* const chosen = kernelchoice::useAvx2() && avx2() != nullptr ? avx2() : &kScalar;
    return *chosen;
}
