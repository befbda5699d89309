#pragma once

#include "engine/base/CoreTables.h"
#include "FeedbackBatch.h"
#include "OperatorWaves.h"

#include <cstdint>

// One operator's part of a 64-sample block, as FmCore plans it before any sample is made.
// For sample n (0..63):
//   p = phase + n * increment, wrapping; plus input[n] when modulated; plus the feedback
//       offset (y[n-2] + y[n-1]) >> (feedbackShift + 1) of the operator's own last two
//       samples when it feeds back
//   w = sineLookup (p) with no table, else the table's 2049 points read at (p >> 13) & 2047
//       with 13 bits of interpolation
//   y = (int64) w * (gain1 + (n + 1) * dgain) >> 24, truncated to 32 bits
// or, for a feedback operator whose samples were made before the note rendered (a
// FeedbackRun), y = input[n]. y overwrites out[n] or is added to it (wrapping). A panned step then adds out[n] * leftGain
// >> 15 and out[n] * rightGain >> 15 (64-bit products) into the two sides of the note.
// Plain data, left uninitialised by default (FmCore fills what it uses every block; value-
// initialise one to start from zeros).
struct OperatorStep
{
    enum class Kind : uint8_t
    {
        unmodulated,
        modulated,
        feedback,
        made,  // the samples are in input
    };

    Kind kind;
    bool add;
    bool panned;
    int32_t* out;
    const int32_t* input;  // modulated and made only
    const int32_t* table;  // null: the sine
    uint32_t phase;
    uint32_t increment;
    int32_t gain1;
    int32_t dgain;
    int32_t leftGain;  // panned only, Q15
    int32_t rightGain;
};

// Where a note's block goes and the feedback operator's state, for one render of steps.
struct OperatorBlock
{
    int32_t* left = nullptr;   // panned steps add into these
    int32_t* right = nullptr;
    int32_t* feedbackHistory = nullptr;  // the feedback operator's last two samples, updated
    int feedbackShift = 16;
};

// Two builds give the same results bit for bit: plain C++, and AVX2 (eight samples at once,
// the tables read eight words at a time).
struct OperatorKernels
{
    // Renders steps in order, as if each ran over the whole block before the next. The AVX2
    // build makes a feedback operator, whose samples depend on each other, a few samples ahead
    // of the others so that its chain of dependent steps overlaps their work.
    using Render = void (*) (const OperatorStep* steps, int count, const OperatorBlock& block) noexcept;
    // Makes count feedback runs. The AVX2 build makes eight at once, one in each lane.
    using RenderFeedback = void (*) (const FeedbackRun* runs, int count) noexcept;

    Render render;
    RenderFeedback renderFeedback;

    static const OperatorKernels& scalar() noexcept;
    // Null when the processor lacks AVX2.
    static const OperatorKernels* avx2() noexcept;
    // The set kernelchoice picks.
    static const OperatorKernels& active() noexcept;
};

// The feedback step a run stands for, as the note's own render would plan it.
inline OperatorStep feedbackStepOf (const FeedbackRun& r) noexcept
{
    OperatorStep s {};
    s.kind = OperatorStep::Kind::feedback;
    s.out = r.out;
    s.phase = r.phase;
    s.increment = r.increment;
    s.gain1 = r.gain1;
    s.dgain = r.dgain;
    return s;
}

// One sample of the plain kernels: the wave at `phase` (the sine, or the 2049-point table
// when kWave) times a Q24 gain, truncated to 32 bits.
template <bool kWave>
inline int32_t operatorSample (uint32_t phase, const int32_t* table, int32_t gain) noexcept
{
    const int32_t w = kWave ? opwave::sampleAt (phase, table) : sineLookup (phase);
    return static_cast<int32_t> ((static_cast<int64_t> (w) * gain) >> 24);
}
