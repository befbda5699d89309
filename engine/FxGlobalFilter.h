#pragma once

#include "DspTables.h"
#include "FixedPoint.h"

#include <cstdint>

namespace xdsp
{
// One trapezoidal state-variable low-pass stage. Coefficients Q30, damping and states Q24.
struct FxFilterStage
{
    int32_t a1 = 1 << 30;
    int32_t a2 = 0;
    int32_t a3 = 0;
    int32_t k = 1 << 25;
    int32_t ic1 = 0;
    int32_t ic2 = 0;

    // g: Q24 prewarped frequency, damping: Q24. Three 64-bit divisions' worth of set-up, so
    // the caller recomputes only when cutoff or resonance change.
    void setCoefficients (int32_t g, int32_t damping) noexcept
    {
        k = damping;
        const int64_t g64 = g;
        const int64_t a = (int64_t { 1 } << 54) / (((g64 * (g64 + damping)) >> 24) + (int64_t { 1 } << 24));
        a1 = static_cast<int32_t> (a);
        a2 = static_cast<int32_t> ((a * g64) >> 24);
        a3 = static_cast<int32_t> ((static_cast<int64_t> (a2) * g64) >> 24);
    }

    int32_t process (int32_t x) noexcept
    {
        constexpr int64_t kLimit = 3 * (int64_t { 1 } << 24);
        const int64_t t = static_cast<int64_t> (x) - ic2;
        const int64_t bp = (static_cast<int64_t> (a1) * ic1 + a2 * t) >> 30;
        const int64_t lp = ic2 + ((static_cast<int64_t> (a2) * ic1 + a3 * t) >> 30);
        int64_t next1 = 2 * bp - ic1;
        // A resonating band-pass state beyond +-3.0 is folded back through the soft clip so
        // the stage cannot run away.
        if (next1 > kLimit || next1 < -kLimit)
        {
            const int64_t s = softClipLookup (next1 >> 1);
            next1 = (next1 >> 3) + 2 * s - (s >> 2);
        }
        ic1 = fixed::saturate32 (next1);
        ic2 = fixed::saturate32 (2 * lp - ic2);
        return fixed::saturate32 (lp);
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
};
} // namespace xdsp
