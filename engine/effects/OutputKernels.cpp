/*
 * Plain C++ kernels for the stages from the shelves to the limiter, and the one-time choice
 * between them and the AVX2 set. The combined functions run each step over the whole block in
 * place before the next one reads it, ending in outputStage. State carries over in the caller's
 * channel, delay, shelf and limiter objects, so blocks must come in playing order.
 */
#include "OutputKernels.h"

#include "engine/base/KernelChoice.h"
#include "DelayKernels.h"
#include "ShelfKernels.h"

namespace xdsp
{
namespace
{
// Both channels' state in locals, so the compiler need not take a write to a sample for one
// to the state.
void outputStage (FxOutputChannel& leftChannel, FxOutputChannel& rightChannel, int32_t* left, int32_t* right,
                  int count, const FxOutputChannel::Settings& settings) noexcept
{
    FxOutputChannel l = leftChannel, r = rightChannel;
    const FxOutputChannel::Settings s = settings;
    for (int i = 0; i < count; ++i)
    {
        left[i] = l.process (left[i], s);
        right[i] = r.process (right[i], s);
    }
    leftChannel = l;
    rightChannel = r;
}

void limit (FxLimiter& limiter, int32_t* left, int32_t* right, int count, const FxLimiter::Settings& settings,
            bool on) noexcept
{
    // Works on a copy that has to be stored back, or the next block would start from the old gain
    // and ring position.
    FxLimiter l = limiter;
    l.process (left, right, count, settings, on);
    limiter = l;
}

void sendThenOutputStage (FxDelay& delay, const FxDelay::Settings& delaySettings, FxOutputChannel& leftChannel,
                          FxOutputChannel& rightChannel, int32_t* left, int32_t* right, int count,
                          const FxOutputChannel::Settings& settings) noexcept
{
    DelayKernels::scalar().run (delay, left, right, count, delaySettings, false);
    outputStage (leftChannel, rightChannel, left, right, count, settings);
}

void shelvesThenOutputStage (FxShelf* const shelves[4], const ShelfCoefficients& body, const ShelfCoefficients& air,
                             FxRing* ringLeft, FxRing* ringRight, FxDelay* delay, const FxDelay::Settings& delaySettings,
                             FxOutputChannel& leftChannel, FxOutputChannel& rightChannel, int32_t* left, int32_t* right,
                             int count, const FxOutputChannel::Settings& settings) noexcept
{
    ShelfKernels::scalar().bodyAndAir (shelves, left, right, count, body, air);
    // Must come before outputStage overwrites the block, so the rings hold the shelved samples.
    // Only ringLeft is tested: ringRight may not be null when it is given.
    if (ringLeft != nullptr)
    {
        ringLeft->writeBlock (left, count);
        ringRight->writeBlock (right, count);
    }
    if (delay != nullptr)
        DelayKernels::scalar().run (*delay, left, right, count, delaySettings, false);
    outputStage (leftChannel, rightChannel, left, right, count, settings);
}

bool silent (const int32_t* left, const int32_t* right, int count) noexcept
{
    // OR cannot cancel as a sum would: 5 and -5 give -1, not 0. A count of 0 leaves it 0, so an
    // empty block is silent.
    int32_t any = 0;
    for (int i = 0; i < count; ++i)
        any |= left[i] | right[i];
    return any == 0;
}

constexpr OutputKernels kScalar { outputStage, limit, sendThenOutputStage, shelvesThenOutputStage, silent };
} // namespace

const OutputKernels& OutputKernels::scalar() noexcept
{
    return kScalar;
}

// OutputKernels::avx2 is in OutputKernelsAvx2.cpp.

const OutputKernels& OutputKernels::active() noexcept
{
    // Chosen on the first call and kept. MasterEffects makes that call while it is constructed,
    // ahead of any block.
    static const OutputKernels* const chosen = kernelchoice::useAvx2() && avx2() != nullptr ? avx2() : &kScalar;
    return *chosen;
}
} // namespace xdsp
