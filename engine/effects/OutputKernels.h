#pragma once

#include "engine/dsp/DspTables.h"
#include "FxDelay.h"
#include "FxLimiter.h"
#include "FxOutputStage.h"
#include "FxRing.h"
#include "FxShelf.h"

#include <cstdint>

namespace xdsp
{
// The master effects' stages from the shelves to the limiter over a block, and the test of
// whether a block is silent, in two builds that give the same results bit for bit: plain C++
// (the stages' own sample-by-sample steps), and AVX2.
// The AVX2 output stage makes drive, tube warmth and soft clip eight samples at a time and
// leaves only the DC blocker and the low-pass, whose samples wait for the one before, to a
// loop of both channels side by side. The AVX2 limiter, while it holds a steady gain and no
// sample of the block needs less, passes the block as the 32-sample delay it then is, eight
// samples at a time; any other block goes through FxLimiter sample by sample.
struct OutputKernels
{
    using Stage = void (*) (FxOutputChannel& leftChannel, FxOutputChannel& rightChannel, int32_t* left,
                            int32_t* right, int count, const FxOutputChannel::Settings& settings) noexcept;
    using Limit = void (*) (FxLimiter& limiter, int32_t* left, int32_t* right, int count,
                            const FxLimiter::Settings& settings, bool on) noexcept;

    // The delay at a mix of 0 over a block of sound (it reads the block and changes no
    // sample), then the output stage: what DelayKernels' run and outputStage make in turn.
    // The AVX2 build runs the delay's damping and the output stage's filters in one loop.
    using SendThenStage = void (*) (FxDelay& delay, const FxDelay::Settings& delaySettings,
                                    FxOutputChannel& leftChannel, FxOutputChannel& rightChannel, int32_t* left,
                                    int32_t* right, int count, const FxOutputChannel::Settings& settings) noexcept;

    // Body and Air, then the chorus's rings (when given, both) written with what they made,
    // then an unheard delay (when given: a mix of 0, so it only reads the block), then the
    // output stage: what ShelfKernels' bodyAndAir, FxRing's writeBlock, DelayKernels' run and
    // outputStage make in turn. The AVX2 build runs the shelves of each chunk of the block in
    // the loop that filters the chunk before.
    using ShelvesThenStage = void (*) (FxShelf* const shelves[4], const ShelfCoefficients& body,
                                       const ShelfCoefficients& air, FxRing* ringLeft, FxRing* ringRight,
                                       FxDelay* delay, const FxDelay::Settings& delaySettings,
                                       FxOutputChannel& leftChannel, FxOutputChannel& rightChannel, int32_t* left,
                                       int32_t* right, int count, const FxOutputChannel::Settings& settings) noexcept;

    // Whether every one of count samples of both channels is 0.
    using Silent = bool (*) (const int32_t* left, const int32_t* right, int count) noexcept;

    Stage outputStage;
    Limit limit;
    SendThenStage sendThenOutputStage;
    ShelvesThenStage shelvesThenOutputStage;
    Silent silent;

    static const OutputKernels& scalar() noexcept;
    // Null when the processor lacks AVX2.
    static const OutputKernels* avx2() noexcept;
    // The set kernelchoice picks.
    static const OutputKernels& active() noexcept;
};
} // namespace xdsp
