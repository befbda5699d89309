#pragma once

#include "engine/dsp/DspTables.h"
#include "engine/base/FixedPoint.h"
#include "FxRing.h"

#include <cstdint>

namespace xdsp
{
// Stereo chorus: each channel reads its own ring at a delay swept by a sine, the right
// sweep a quarter cycle after the left.
struct FxChorus
{
    FxRing left, right;
    uint32_t phase = 0; // 2^32 per cycle

    struct Settings
    {
        bool on;
        int32_t mix;        // Q10
        uint32_t increment; // sweep phase per sample
        int64_t baseDelay;  // samples, 16.16
        int64_t depth;      // samples, 16.16
    };

    // The rings are always written and the sweep always runs, so turning the chorus on later
    // continues where it would have been. A silent block (inputSilent: every sample 0) into
    // rings that hold only zeros changes no sample and no slot, so only the counters move.
    void process (int32_t* l, int32_t* r, int count, const Settings& s, bool inputSilent) noexcept
    {
        if (inputSilent && restsOnSilence())
        {
            left.writeZerosToSilentRing (count);
            right.writeZerosToSilentRing (count);
            phase += s.increment * static_cast<uint32_t> (count);
            return;
        }
        if (! s.on)
        {
            left.writeBlock (l, count);
            right.writeBlock (r, count);
            countWritten (count, s, inputSilent);
            return;
        }
        for (int i = 0; i < count; ++i)
        {
            left.write (l[i]);
            right.write (r[i]);
            l[i] = tap (left, l[i], lfoSineLookup (phase), s);
            r[i] = tap (right, r[i], lfoSineLookup (phase + (1u << 30)), s);
            phase += s.increment;
        }
        left.countWrites (count, inputSilent);
        right.countWrites (count, inputSilent);
    }

    // After count samples written into the rings (writeBlock) while the chorus is off: their
    // zero runs and the sweep move on as process moves them.
    void countWritten (int count, const Settings& s, bool inputSilent) noexcept
    {
        left.countWrites (count, inputSilent);
        right.countWrites (count, inputSilent);
        phase += s.increment * static_cast<uint32_t> (count);
    }

    // Whether a silent block changes no sample and no slot: the rings hold only zeros.
    bool restsOnSilence() const noexcept { return left.allZero() && right.allZero(); }

private:
    static int32_t tap (const FxRing& ring, int32_t x, int32_t sweep, const Settings& s) noexcept
    {
        const int64_t d = s.baseDelay + ((s.depth * (static_cast<int64_t> (sweep) + (1 << 24))) >> 25);
        const auto n = static_cast<uint32_t> (d >> 16);
        const int64_t f = d & 0xFFFF;
        const int64_t a = ring.ago (n);
        const int64_t b = ring.ago (n + 1);
        const int64_t v = a + (((b - a) * f) >> 16);
        return fixed::saturate32 (x + (((v - x) * s.mix) >> 10));
    }
};
} // namespace xdsp
