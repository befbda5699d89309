#pragma once

#include "DspTables.h"

#include <cstdint>

// The resonant filter of a voice: two cascaded trapezoidal state-variable stages in integer
// arithmetic (Q30 coefficients, Q24 signal). One stage gives the 12 dB modes, both in series
// the 24 dB modes, where the milder stage B runs first. The band-pass integrator is
// soft-limited beyond +-3.0 so that high resonance and hot input cannot run away.
// Audio thread: each filter belongs to one voice and is stepped only by its render.
namespace xdsp
{
// Both stages' coefficients. A left/right pair computes them once and gives both filters
// the same values.
struct VoiceFilterCoefficients
{
    int32_t a1, a2, a3, k;      // stage A: Q30, Q30, Q30, Q24 damping
    int32_t a1b, a2b, a3b, kb;  // stage B
};

struct VoiceFilter
{
    // The values of the FMOD and AFMD parameters.
    enum Mode : int32_t
    {
        kOff = 0,
        kLowPass24 = 1,
        kLowPass12 = 2,
        kBandPass12 = 3,
        kHighPass12 = 4,
        kNotch = 5,
        kHighPass24 = 6,
    };

    // Neutral until coefficients are set: LP 12 passes nothing, every mode gives 0 for 0.
    int32_t a1 = 1 << 30, a2 = 0, a3 = 0;
    int32_t k = 1 << 25;  // Q24, 2.0 = no resonance
    int32_t a1b = 1 << 30, a2b = 0, a3b = 0;
    int32_t kb = 1 << 25;
    int32_t ic1 = 0, ic2 = 0;    // stage A state, Q24
    int32_t ic1b = 0, ic2b = 0;  // stage B state, Q24

    // Q24 damping of a resonance 0..100 (clamped: above about 102 the damping turns
    // negative): 2.0 at 0 down to 671089 (about 0.04) at 100.
    static int32_t dampingFromResonance (int32_t resonance) noexcept;
    // The same law in thousandths (0..1000), unclamped, for the FMX and master filters.
    static constexpr int32_t dampingFromThousandths (int32_t thousandths) noexcept
    {
        return static_cast<int32_t> ((int64_t { 1 } << 25) - (int64_t { thousandths } * 32883343) / 1000);
    }

    // g: Q24 prewarped frequency (filterTanTable), damping: Q24. Stage B damps less:
    // (damping + 2.0) / 2 + 0.25. g is kept within 0..60.0 and the damping at 0 or more, so
    // no argument can zero a denominator or overflow a coefficient.
    static VoiceFilterCoefficients computeCoefficients (int32_t g, int32_t damping) noexcept;

    void setCoefficients (const VoiceFilterCoefficients& c) noexcept;
    void setCoefficients (int32_t g, int32_t damping) noexcept { setCoefficients (computeCoefficients (g, damping)); }

    // A fresh note: zeroes the state, keeps the coefficients.
    void clearState() noexcept { ic1 = ic2 = ic1b = ic2b = 0; }

    // One Q24 sample in the given mode. Any mode outside 1..6 returns x and leaves the state
    // alone. Per-sample loops should use process, which chooses the mode once per block.
    inline int32_t tick (int32_t x, int32_t mode) noexcept;
    template <int M>
    inline int32_t tickMode (int32_t x) noexcept;

    // Filters numSamples samples in place.
    void process (int32_t* samples, int numSamples, int32_t mode) noexcept;
    // Drives each sample (driveSample with a Q24 gain from filterDriveGain) and then filters
    // it; with mode 0 the samples are only driven.
    void processDriven (int32_t* samples, int numSamples, int32_t mode, int32_t driveGain) noexcept;

    // The band-pass state limit: |w| up to 3.0 passes, beyond it w / 8 + 1.75 softClip(w / 2).
    static int32_t limitBandState (int32_t w) noexcept
    {
        if (w >= -0x3000000 && w <= 0x3000000)
            return w;
        const int32_t s = softClipLookup (w >> 1);
        return (w >> 3) + 2 * s - (s >> 2);
    }

private:
    // Values wrap as 32-bit integers where the sums leave the range; unsigned arithmetic keeps
    // that defined.
    static int32_t add (int32_t a, int32_t b) noexcept { return static_cast<int32_t> (static_cast<uint32_t> (a) + static_cast<uint32_t> (b)); }
    static int32_t sub (int32_t a, int32_t b) noexcept { return static_cast<int32_t> (static_cast<uint32_t> (a) - static_cast<uint32_t> (b)); }

    struct StageOut
    {
        int32_t band, low;
    };

    // One trapezoidal state-variable step on input u.
    static StageOut stage (int32_t c1, int32_t c2, int32_t c3, int32_t& s1, int32_t& s2, int32_t u) noexcept
    {
        const int32_t d = sub (u, s2);
        const int32_t band = static_cast<int32_t> ((int64_t { c1 } * s1 + int64_t { c2 } * d) >> 30);
        const int32_t low = add (s2, static_cast<int32_t> ((int64_t { c2 } * s1 + int64_t { c3 } * d) >> 30));
        s1 = limitBandState (sub (add (band, band), s1));
        s2 = sub (add (low, low), s2);
        return { band, low };
    }

    // u - damping * band: the notch output; minus low it is the high-pass output.
    static int32_t notchOf (int32_t u, int32_t damping, int32_t band) noexcept
    {
        return sub (u, static_cast<int32_t> ((int64_t { damping } * band) >> 24));
    }

public:
    // One step of stage A alone on u, giving its band-pass and low-pass outputs: the FMX
    // layers run only this stage and mix its outputs themselves.
    StageOut stageA (int32_t u) noexcept { return stage (a1, a2, a3, ic1, ic2, u); }
};

// Q24 drive gain of a drive parameter (FDRV 0..100): 0.2 dB per step, +20 dB at 100.
inline int32_t filterDriveGain (int32_t drive) noexcept
{
    return decibelGain (drive < -480 ? -960 : (drive > 120 ? 240 : 2 * drive));
}

// A driven Q24 sample: the soft clip of x times the Q24 gain.
inline int32_t driveSample (int32_t x, int32_t gain) noexcept
{
    return softClipLookup ((int64_t { x } * gain) >> 24);
}

template <int M>
inline int32_t VoiceFilter::tickMode (int32_t x) noexcept
{
    if constexpr (M == kLowPass24)
    {
        const int32_t y = stage (a1b, a2b, a3b, ic1b, ic2b, x).low;
        return stage (a1, a2, a3, ic1, ic2, y).low;
    }
    else if constexpr (M == kLowPass12)
        return stage (a1, a2, a3, ic1, ic2, x).low;
    else if constexpr (M == kBandPass12)
        return stage (a1, a2, a3, ic1, ic2, x).band;
    else if constexpr (M == kHighPass12)
    {
        const auto s = stage (a1, a2, a3, ic1, ic2, x);
        return sub (notchOf (x, k, s.band), s.low);
    }
    else if constexpr (M == kNotch)
        return notchOf (x, k, stage (a1, a2, a3, ic1, ic2, x).band);
    else if constexpr (M == kHighPass24)
    {
        const auto sb = stage (a1b, a2b, a3b, ic1b, ic2b, x);
        const int32_t y = sub (notchOf (x, kb, sb.band), sb.low);
        const auto sa = stage (a1, a2, a3, ic1, ic2, y);
        return sub (notchOf (y, k, sa.band), sa.low);
    }
    else
        return x;
}

inline int32_t VoiceFilter::tick (int32_t x, int32_t mode) noexcept
{
    switch (mode)
    {
        case kLowPass24: return tickMode<kLowPass24> (x);
        case kLowPass12: return tickMode<kLowPass12> (x);
        case kBandPass12: return tickMode<kBandPass12> (x);
        case kHighPass12: return tickMode<kHighPass12> (x);
        case kNotch: return tickMode<kNotch> (x);
        case kHighPass24: return tickMode<kHighPass24> (x);
        default: return x;
    }
}
} // namespace xdsp
