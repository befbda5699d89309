#pragma once

#include "engine/dsp/DspTables.h"
#include "engine/base/FixedPoint.h"
#include "FxRing.h"

#include <cstdint>

namespace xdsp
{
// Stereo or ping-pong delay with damped, soft-clipped feedback and a smoothed delay time.
// Each rounding on the way round the loop goes towards 0 (the damping's towards its input),
// so the echoes of a sound die away to exactly 0 and the delay comes to rest.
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

    // The state lives in locals for the loop, so the compiler need not take a write to a
    // sample or to the lines for one to the state. With the mix at 0 the output is left as it
    // is (the echo adds nothing) while the lines run on. A silent block (inputSilent: every
    // sample 0) into lines that hold only zeros, with the damping at rest, reads and writes
    // only zeros and adds nothing: only the counters and the delay-time glide move.
    void process (int32_t* l, int32_t* r, int count, const Settings& settings, bool inputSilent) noexcept
    {
        if (inputSilent && restsOnSilence())
        {
            passSilence (count, settings.target);
            return;
        }
        const Written w = run (l, r, count, settings);
        countWrites (count, w);
    }

    // Whether a silent block leaves everything but the counters and the glide as it is: the
    // lines hold only zeros and the damping is at rest.
    bool restsOnSilence() const noexcept { return dampLeft == 0 && dampRight == 0 && left.allZero() && right.allZero(); }

    void passSilence (int count, int32_t target) noexcept
    {
        left.writeZerosToSilentRing (count);
        right.writeZerosToSilentRing (count);
        glide (target, count);
    }

    // What a run wrote into each line, all its samples or'ed together.
    struct Written
    {
        int32_t left = 0, right = 0;
    };

    // The lines' zero runs after count samples of which w were written.
    void countWrites (int count, const Written& w) noexcept
    {
        left.countWrites (count, w.left == 0);
        right.countWrites (count, w.right == 0);
    }

    // count samples sample by sample, the zero runs left to the caller (countWrites).
    Written run (int32_t* l, int32_t* r, int count, const Settings& settings) noexcept
    {
        const Settings s = settings;
        int32_t* const lineLeft = left.data.data();
        int32_t* const lineRight = right.data.data();
        const uint32_t maskLeft = left.mask, maskRight = right.mask;
        uint32_t at = left.counter;  // both lines are written together
        int32_t t = smoothedTime;
        int32_t dl = dampLeft, dr = dampRight;
        Written written;
        for (int i = 0; i < count; ++i)
        {
            t += (s.target - t) >> 11;
            // A delay of t samples reads the sample written t samples before this one:
            // slot (w - n) with w the slot this sample is written to, interpolated towards
            // the one older.
            const auto n = static_cast<uint32_t> (t >> 8);
            const int64_t f = t & 0xFF;
            dl = damp (dl, tap (lineLeft, maskLeft, at, n, f), s.damping);
            dr = damp (dr, tap (lineRight, maskRight, at, n, f), s.damping);

            const int64_t fbLeft = feedbackOf (dl, s.feedback);
            const int64_t fbRight = feedbackOf (dr, s.feedback);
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
            const int32_t writeLeft = lineSample (inLeft);
            const int32_t writeRight = lineSample (inRight);
            lineLeft[at & maskLeft] = writeLeft;
            lineRight[at & maskRight] = writeRight;
            written.left |= writeLeft;
            written.right |= writeRight;
            ++at;

            if (s.mix != 0)
            {
                l[i] = fixed::saturate32 (l[i] + ((static_cast<int64_t> (dl) * s.mix) >> 10));
                r[i] = fixed::saturate32 (r[i] + ((static_cast<int64_t> (dr) * s.mix) >> 10));
            }
        }
        left.counter = right.counter = at;
        smoothedTime = t;
        dampLeft = dl;
        dampRight = dr;
        return written;
    }

    // The share of a damped echo fed back into its line, and what a line stores of its input
    // (a quarter, soft-clipped, times four): both rounded towards zero, so that echoes die
    // away to exactly 0. Rounded down, a last echo of -1 came back as -4 for ever.
    static int64_t feedbackOf (int32_t damped, int32_t feedback) noexcept
    {
        return fixed::shiftTowardZero<15> (static_cast<int64_t> (damped) * feedback);
    }

    static int32_t lineSample (int64_t in) noexcept { return 4 * softClipLookup (fixed::shiftTowardZero<2> (in)); }

private:
    // count steps of the delay-time glide, stopping early at its fixed point.
    void glide (int32_t target, int count) noexcept
    {
        int32_t t = smoothedTime;
        for (int i = 0; i < count; ++i)
        {
            const int32_t step = (target - t) >> 11;
            if (step == 0)
                break;
            t += step;
        }
        smoothedTime = t;
    }

    static int32_t tap (const int32_t* line, uint32_t mask, uint32_t at, uint32_t n, int64_t f) noexcept
    {
        const int64_t a = line[(at - n) & mask];
        const int64_t b = line[(at - n - 1u) & mask];
        return static_cast<int32_t> (a + (((b - a) * f) >> 8));
    }

    static int32_t damp (int32_t state, int32_t v, int32_t coefficient) noexcept
    {
        return fixed::saturate32 (fixed::onePoleStep<30> (state, v, coefficient));
    }
};
} // namespace xdsp
