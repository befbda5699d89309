#pragma once

#include "engine/base/FixedPoint.h"

#include <cstdint>

namespace xdsp
{
// Look-ahead peak limiter over 32 samples. The signal passes its 32-sample ring whether the
// limiter is on or not, so the output is always 32 samples late, as the host is told.
// The ring holds the samples before the pre-gain and marks each with the mode it entered
// in: a sample that entered while the limiter was on leaves limited even if the limiter is
// switched off meanwhile, and while it is on every sample leaves limited.
struct FxLimiter
{
    static constexpr int kLookAhead = 32;

    int32_t ringLeft[kLookAhead] {};
    int32_t ringRight[kLookAhead] {};
    int32_t gains[kLookAhead] {}; // Q24 gain each sample needed
    bool enteredLimited[kLookAhead] {};
    int32_t position = 0;
    int32_t gain = 1 << 24;       // Q24
    int32_t smallestGain = 1 << 24; // the smallest entry of gains (1.0 while none is below)

    // Every slot starts needing no reduction. Slots that started at 0 pulled the gain to 0 in
    // the first samples, so a fresh instance faded its first notes in over the release time.
    FxLimiter() noexcept
    {
        for (auto& g : gains)
            g = 1 << 24;
    }

    struct Settings
    {
        int32_t preGain; // Q24
        int32_t ceiling; // Q24, positive
        int32_t release; // Q30 share of the distance the gain recovers per sample
    };

    void process (int32_t* l, int32_t* r, int count, const Settings& s, bool on) noexcept
    {
        const int64_t ceiling = s.ceiling;
        for (int i = 0; i < count; ++i)
        {
            int32_t needed = 1 << 24;
            if (on)
            {
                const int64_t a = (static_cast<int64_t> (l[i]) * s.preGain) >> 24;
                const int64_t b = (static_cast<int64_t> (r[i]) * s.preGain) >> 24;
                const int64_t peakA = a < 0 ? -a : a;
                const int64_t peakB = b < 0 ? -b : b;
                const int64_t peak = peakA > peakB ? peakA : peakB;
                if (peak > ceiling)
                    needed = static_cast<int32_t> ((ceiling * (int64_t { 1 } << 24)) / peak);
            }

            const int32_t oldLeft = ringLeft[position];
            const int32_t oldRight = ringRight[position];
            const bool limitOld = on || enteredLimited[position];
            ringLeft[position] = l[i];
            ringRight[position] = r[i];
            const int32_t leaving = gains[position];
            gains[position] = needed;
            enteredLimited[position] = on;
            position = (position + 1) & (kLookAhead - 1);

            // The smallest gain of the ring changes only when a smaller one enters or the
            // smallest one leaves; only then is the ring searched again.
            if (needed <= smallestGain)
                smallestGain = needed;
            else if (leaving == smallestGain)
                smallestGain = smallestOf (gains);
            const int32_t m = smallestGain;
            if (gain > m)
                gain -= (gain - m) >> 2;
            else
                gain += static_cast<int32_t> ((static_cast<int64_t> (s.release) * (m - gain)) >> 30);

            if (limitOld)
            {
                l[i] = limited (oldLeft, s.preGain, ceiling);
                r[i] = limited (oldRight, s.preGain, ceiling);
            }
            else
            {
                l[i] = oldLeft;
                r[i] = oldRight;
            }
        }
    }

    // Whether the gain holds where it is while no sample needs less than 1.0: no gain in the
    // ring is below 1.0 and the gain sits at a fixed point of its recovery.
    bool gainHolds (const Settings& s) const noexcept
    {
        constexpr int32_t kUnity = 1 << 24;
        const int32_t step = gain > kUnity ? (gain - kUnity) >> 2
                                           : static_cast<int32_t> ((static_cast<int64_t> (s.release) * (kUnity - gain)) >> 30);
        return smallestGain == kUnity && step == 0;
    }

    // Whether a silent block leaves every output sample 0 and the state as it is, but for
    // the position and the marks: the ring holds only zeros (which leave as 0, limited or
    // not) and the gain holds.
    bool restsOnSilence (const Settings& s) const noexcept
    {
        int32_t any = 0;
        for (int k = 0; k < kLookAhead; ++k)
            any |= ringLeft[k] | ringRight[k];
        return any == 0 && gainHolds (s);
    }

    // count silent samples through a limiter that restsOnSilence: each marks its slot with
    // the mode it entered in; the samples stay 0.
    void passSilence (int count, bool on) noexcept
    {
        for (int i = 0; i < count && i < kLookAhead; ++i)
            enteredLimited[(position + i) & (kLookAhead - 1)] = on;
        position = (position + (count & (kLookAhead - 1))) & (kLookAhead - 1);
    }

    static int32_t smallestOf (const int32_t* g) noexcept
    {
        int32_t m = 1 << 24;
        for (int k = 0; k < kLookAhead; ++k)
            m = g[k] < m ? g[k] : m;
        return m;
    }

    // A sample leaving the ring limited, at the current gain.
    int32_t limited (int32_t x, int32_t preGain, int64_t ceiling) const noexcept
    {
        const int64_t v = ((((static_cast<int64_t> (x) * preGain) >> 24)) * gain) >> 24;
        return static_cast<int32_t> (v < -ceiling ? -ceiling : (v > ceiling ? ceiling : v));
    }
};
} // namespace xdsp
