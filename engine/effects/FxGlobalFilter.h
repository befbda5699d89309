#pragma once

#include "engine/dsp/DspTables.h"
#include "engine/base/FixedPoint.h"

#include <cstdint>

namespace xdsp
{
// One trapezoidal state-variable low-pass stage. Coefficients Q30, damping and states Q24.
// The two states are each rounded once, towards zero: with every state stepping towards 0
// when the input is 0 (the stage's step never lengthens a state vector), a tail dies away
// to exactly 0. Made as twice a half rounded down, they kept a small offset or cycle for
// ever.
struct FxFilterStage
{
    // Q30, from VoiceFilter::computeCoefficients (the voice filter's trapezoidal stage).
    int32_t a1 = 1 << 30;
    int32_t a2 = 0;
    int32_t a3 = 0;
    int32_t ic1 = 0;
    int32_t ic2 = 0;

    void setCoefficients (int32_t c1, int32_t c2, int32_t c3) noexcept
    {
        a1 = c1;
        a2 = c2;
        a3 = c3;
    }

    int32_t process (int32_t x) noexcept
    {
        constexpr int64_t kLimit = 3 * (int64_t { 1 } << 24);
        const int64_t t = static_cast<int64_t> (x) - ic2;
        const int64_t band = static_cast<int64_t> (a1) * ic1 + a2 * t;  // Q30
        const int64_t low = static_cast<int64_t> (a2) * ic1 + a3 * t;   // Q30, lp - ic2
        const int64_t lp = ic2 + (low >> 30);
        // 2 * bp - ic1 and 2 * lp - ic2 with bp and lp unrounded.
        int64_t next1 = doubledTowardZero (band, -static_cast<int64_t> (ic1));
        // A resonating band-pass state beyond +-3.0 is folded back through the soft clip so
        // the stage cannot run away.
        if (next1 > kLimit || next1 < -kLimit)
        {
            const int64_t s = softClipLookup (next1 >> 1);
            next1 = (next1 >> 3) + 2 * s - (s >> 2);
        }
        ic1 = fixed::saturate32 (next1);
        ic2 = fixed::saturate32 (doubledTowardZero (low, ic2));
        return fixed::saturate32 (lp);
    }

    // 2 * q / 2^30 + whole rounded towards zero, for a Q30 q whose double may not fit 64 bits.
    static int64_t doubledTowardZero (int64_t q, int64_t whole) noexcept
    {
        const int64_t down = (q >> 29) + whole;
        return down < 0 && (q & ((int64_t { 1 } << 29) - 1)) != 0 ? down + 1 : down;
    }

    void reset() noexcept { ic1 = ic2 = 0; }
};

// The four-pole global low-pass of one channel: stage A (damping k2), then stage B (k1).
struct FxGlobalFilter
{
    FxFilterStage stageB;
    FxFilterStage stageA;

    int32_t process (int32_t x) noexcept { return stageB.process (stageA.process (x)); }

    void reset() noexcept
    {
        stageA.reset();
        stageB.reset();
    }

    // With both stages' states 0, 0 in gives 0 out and leaves them so.
    bool atRest() const noexcept { return (stageA.ic1 | stageA.ic2 | stageB.ic1 | stageB.ic2) == 0; }
};
} // namespace xdsp
