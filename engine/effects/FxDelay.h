#pragma once

#include "engine/dsp/DspTables.h"
#include "engine/base/FixedPoint.h"
#include "FxRing.h"

#include <cstdint>

namespace xdsp
{
// Stereo or ping-pong delay with damped, soft-clipped feedback and a smoothed delay time.
struct FxDelay
{
    FxRing left, right;
    int32_t dampLeft = 0, dampRight = 0;
    int32_t smoothedTime = 0; // samples, 24.8; 0 = not yet set

    struct Settings
    {
        int32_t target;   // samples, 24.8, at least 1.0
        int32_t mix;      // Q10
        int32_t feedback; // Q15
        int32_t damping;  // Q30 one-pole coefficient
        bool pingPong;
    };

    void process (int32_t* l, int32_t* r, int count, const Settings& s) noexcept
    {
        int32_t t = smoothedTime;
        for (int i = 0; i < count; ++i)
        {
            t += (s.target - t) >> 11;
            // A delay of t samples reads the sample written t samples before this one:
            // slot (w - n) with w the slot this sample is written to, interpolated towards
            // the one older.
            const auto n = static_cast<uint32_t> (t >> 8);
            const int64_t f = t & 0xFF;
            dampLeft = damp (dampLeft, tap (left, n, f), s.damping);
            dampRight = damp (dampRight, tap (right, n, f), s.damping);

            const int64_t fbLeft = (static_cast<int64_t> (dampLeft) * s.feedback) >> 15;
            const int64_t fbRight = (static_cast<int64_t> (dampRight) * s.feedback) >> 15;
            int64_t inLeft, inRight;
            if (s.pingPong)
            {
                inLeft = ((static_cast<int64_t> (l[i]) + r[i]) >> 1) + fbRight;
                inRight = fbLeft;
            }
            else
            {
                inLeft = l[i] + fbLeft;
                inRight = r[i] + fbRight;
            }
            left.write (4 * softClipLookup (inLeft >> 2));
            right.write (4 * softClipLookup (inRight >> 2));

            l[i] = fixed::saturate32 (l[i] + ((static_cast<int64_t> (dampLeft) * s.mix) >> 10));
            r[i] = fixed::saturate32 (r[i] + ((static_cast<int64_t> (dampRight) * s.mix) >> 10));
        }
        smoothedTime = t;
    }

private:
    static int32_t tap (const FxRing& ring, uint32_t n, int64_t f) noexcept
    {
        const int64_t a = ring.data[(ring.counter - n) & ring.mask];
        const int64_t b = ring.data[(ring.counter - n - 1u) & ring.mask];
        return static_cast<int32_t> (a + (((b - a) * f) >> 8));
    }

    static int32_t damp (int32_t state, int32_t v, int32_t coefficient) noexcept
    {
        return fixed::saturate32 (state + ((static_cast<int64_t> (coefficient) * (static_cast<int64_t> (v) - state)) >> 30));
    }
};
} // namespace xdsp
