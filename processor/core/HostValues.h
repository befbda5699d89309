#pragma once

#include <cmath>
#include <cstdint>

// The conversions between a host's normalized parameter value (a float, 0 to 1) and the
// values behind the parameters. Hosts may send anything, NaN included; every conversion
// that ends in an integer clamps first, so no float-to-int conversion is ever out of range.
namespace hostvalue
{
// NaN becomes 0; everything else is clamped into 0..1.
inline float clampUnit (float x) noexcept
{
    return x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f;
}

// Nearest integer, halves to the even neighbour, whatever the floating-point environment.
// For |p| below 2^30.
inline int32_t roundHalfEven (float p) noexcept
{
    const float below = std::floor (p);
    const auto r = static_cast<int32_t> (below);
    const float fraction = p - below;
    if (fraction > 0.5f || (fraction == 0.5f && (r & 1) != 0))
        return r + 1;
    return r;
}

// Nearest integer, halves away from zero; NaN gives 0 and the result stays within ±10^9.
inline int32_t roundHalfAway (double p) noexcept
{
    if (! (p == p))
        return 0;
    const double limited = p > 1.0e9 ? 1.0e9 : (p < -1.0e9 ? -1.0e9 : p);
    return static_cast<int32_t> (std::round (limited));
}

// A DX parameter of `steps` steps: the float product, halves to even.
inline int32_t dxValueFor (float x, int32_t steps) noexcept
{
    return roundHalfEven (static_cast<float> (steps) * clampUnit (x));
}

// An extended parameter of range min..max: min + (max - min) * x as a float, halves away
// from zero.
inline int32_t extendedValueFor (float x, int32_t minValue, int32_t maxValue) noexcept
{
    return minValue + roundHalfAway (static_cast<float> (maxValue - minValue) * clampUnit (x));
}

inline float extendedHostValue (int32_t value, int32_t minValue, int32_t maxValue) noexcept
{
    if (maxValue <= minValue)
        return 0.0f;
    return static_cast<float> (value - minValue) / static_cast<float> (maxValue - minValue);
}

// Master tune in log-frequency units (2^24 per octave): 0, 0.5 and 1 give one semitone down,
// none and one semitone up (-1398101, 0, 1398101). The 14-bit step is scaled by 2^11, a
// product rather than a shift, as it is negative below the centre.
inline int32_t masterTuneFor (float x) noexcept
{
    const auto t = static_cast<int32_t> (clampUnit (x) * 16384.0f - 8192.0f);
    return static_cast<int32_t> (static_cast<double> (t * 2048) * (1.0 / 12.0));
}

// The host value of a master tune: its 14-bit step (rounded towards minus infinity, as an
// arithmetic shift does) around the centre, times 2^-14.
inline float tuneHostValue (int32_t masterTune) noexcept
{
    double scaled = std::trunc (static_cast<double> (masterTune) / (1.0 / 12.0));
    scaled = scaled > 2147483647.0 ? 2147483647.0 : (scaled < -2147483648.0 ? -2147483648.0 : scaled);
    const auto m = static_cast<int64_t> (scaled);
    const int64_t step = (m >= 0 ? m / 2048 : -((-m + 2047) / 2048)) + 8192;
    return static_cast<float> (step) * (1.0f / 16384.0f);
}
} // namespace hostvalue
