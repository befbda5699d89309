#pragma once

#include "engine/dsp/DspTables.h"
#include "engine/base/FixedPoint.h"

#include <cstdint>

namespace xdsp
{
// The analog-style output stage of one channel: drive, tube warmth (an even-order term),
// soft clip, DC blocker, a gentle one-pole low-pass and make-up gain. The low-pass rounds
// each step towards its input, so after a sound it comes back to exactly 0.
struct FxOutputChannel
{
    int32_t previous = 0;    // DC blocker: last input
    int64_t accumulator = 0; // DC blocker: output << 11
    int32_t lowPass = 0;

    struct Settings
    {
        int32_t drive;       // Q24
        int32_t makeUp;      // Q24
        int32_t tube;        // Q24, 0 = off
        int32_t coefficient; // Q30 low-pass coefficient
    };

    // Whether 0 in gives 0 out and leaves the state as it is: the DC blocker's last input is
    // 0 and its output rounds to 0 without moving, and the low-pass is at 0.
    bool restsOnSilence() const noexcept { return previous == 0 && accumulator >= 0 && accumulator < 2048 && lowPass == 0; }

    // Whether o holds the same state, so that the same input gives both the same output.
    bool alike (const FxOutputChannel& o) const noexcept
    {
        return previous == o.previous && accumulator == o.accumulator && lowPass == o.lowPass;
    }

    // Drive, tube warmth and soft clip: the part of a sample that needs no state.
    static int32_t clip (int32_t in, const Settings& s) noexcept
    {
        constexpr int64_t kTubeRange = 4 * (int64_t { 1 } << 24);
        int64_t x = (static_cast<int64_t> (in) * s.drive) >> 24;
        if (s.tube != 0)
        {
            const int64_t c = x < -kTubeRange ? -kTubeRange : (x > kTubeRange ? kTubeRange : x);
            x += (((c * c) >> 24) * s.tube) >> 24;
        }
        return softClipLookup (x);
    }

    int32_t process (int32_t in, const Settings& s) noexcept
    {
        const int32_t clipped = clip (in, s);
        accumulator += (static_cast<int64_t> (clipped) - previous) * 2048 - (accumulator >> 11);
        previous = clipped;
        const int32_t blocked = fixed::saturate32 (accumulator >> 11);
        lowPass = fixed::saturate32 (fixed::onePoleStep<30> (lowPass, blocked, s.coefficient));
        return fixed::saturate32 ((static_cast<int64_t> (lowPass) * s.makeUp) >> 24);
    }
};
} // namespace xdsp
