/*
 * Computes new contents for the 128-point user wave, either by a tool that rewrites the whole
 * array or by a stroke that rewrites a range of it. Mouse positions pass through strokeIndex and
 * strokeValue first, and drawStroke relies on their clamped index because it checks no upper
 * bound. Nothing is kept between calls.
 */
#include "UserWaveEdits.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kvui::wavetools
{
namespace
{
constexpr double kTwoPi = 6.283185307179586476925286766559;

int16_t clampPoint (int64_t v) noexcept
{
    return static_cast<int16_t> (std::clamp<int64_t> (v, -kFullScale, kFullScale));
}

// A triangle in exact steps of 1024 from 1 at point 0; its two peaks (the ramp values 32769
// and -32769) clamp to full scale.
int16_t trianglePoint (int i) noexcept
{
    // Point 31 is 31745; one more step gives 32769, which does not fit int16_t, so point 32 has
    // its own case. Point 96 is split off for the same reason at the negative end.
    if (i < 32)
        return static_cast<int16_t> (1 + 1024 * i);
    if (i == 32)
        return kFullScale;
    if (i < 96)
        return static_cast<int16_t> (kFullScale - 1024 * (i - 32));
    if (i == 96)
        return -kFullScale;
    return static_cast<int16_t> (-kFullScale + 1024 * (i - 96));
}

// Harmonic h enters with weight a[h - 1] / h. The old points are not read. Scaling needs the peak
// of the whole cycle, hence a second pass.
void mixHarmonics (int16_t* points, const double (&a)[kHarmonics]) noexcept
{
    double v[kPoints];
    double peak = 0.0;
    for (int i = 0; i < kPoints; ++i)
    {
        v[i] = 0.0;
        for (int h = 1; h <= kHarmonics; ++h)
            v[i] += a[h - 1] / h * std::sin (kTwoPi * h * i / kPoints);
        peak = std::max (peak, std::abs (v[i]));
    }
    // All six amplitudes 0 leave nothing to scale to full height: the wave is silent.
    for (int i = 0; i < kPoints; ++i)
        points[i] = peak > 0.0 ? static_cast<int16_t> (std::trunc (v[i] / peak * kFullScale)) : int16_t { 0 };
}
} // namespace

const char* toolName (int k) noexcept
{
    // Indexed by the Tool values, so the order must match the enum.
    static const char* const names[kNumTools] = { "SINE", "SAW", "SQUARE", "TRIANGLE", "SMOOTH", "NORMALIZE", "HARMONICS", "INVERT" };
    return k >= 0 && k < kNumTools ? names[k] : "";
}

void applyTool (int k, int16_t* p, const double (&amplitudes)[kHarmonics]) noexcept
{
    switch (k)
    {
        case sine:
            for (int i = 0; i < kPoints; ++i)
                p[i] = static_cast<int16_t> (std::lround (kFullScale * std::sin (kTwoPi * i / kPoints)));
            break;
        case saw:
            // Runs from 32767 at point 0 to 32767 - 65534 = -32767 at point 127.
            for (int i = 0; i < kPoints; ++i)
                p[i] = static_cast<int16_t> (kFullScale - (i * 65534) / 127);
            break;
        case square:
            for (int i = 0; i < kPoints; ++i)
                p[i] = static_cast<int16_t> (i < kPoints / 2 ? 26000 : -26000);
            break;
        case triangle:
            for (int i = 0; i < kPoints; ++i)
                p[i] = trianglePoint (i);
            break;
        case smooth:
        {
            // Neighbours must be read from the unsmoothed wave, and the ends wrap: point 0 uses
            // points 127 and 1. A lone 1000 between zeros becomes 250, 500, 250.
            int16_t old[kPoints];
            std::copy (p, p + kPoints, old);
            for (int i = 0; i < kPoints; ++i)
                p[i] = static_cast<int16_t> ((old[(i + kPoints - 1) % kPoints] + 2 * old[i] + old[(i + 1) % kPoints]) / 4);
            break;
        }
        case normalize:
        {
            // Starting at 1 avoids a division by zero and leaves a silent wave silent. With a peak
            // of 16000, a point of 8000 becomes 16383.
            int32_t peak = 1;
            for (int i = 0; i < kPoints; ++i)
                peak = std::max (peak, std::abs (static_cast<int32_t> (p[i])));
            for (int i = 0; i < kPoints; ++i)
                p[i] = static_cast<int16_t> ((static_cast<int32_t> (p[i]) * kFullScale) / peak);
            break;
        }
        case harmonics:
            mixHarmonics (p, amplitudes);
            break;
        case invert:
            // -(-32768), which only a loaded patch brings, saturates to full scale.
            for (int i = 0; i < kPoints; ++i)
                p[i] = clampPoint (-static_cast<int32_t> (p[i]));
            break;
        default:
            break;
    }
}

int strokeIndex (float x, int width) noexcept
{
    // The 4-pixel margins match the drawn trace: at width 600, x = 300 gives 296 / 592 * 128 = 64.
    // The lower bound of 1 keeps the divisor positive in a tiny component.
    const double span = std::max (1, width - 8);
    const double index = std::trunc ((static_cast<double> (x) - 4.0) / span * kPoints);
    // Clamped while still a double, so a drag far outside cannot overflow the conversion to int.
    return static_cast<int> (std::clamp (index, 0.0, static_cast<double> (kPoints - 1)));
}

int strokeValue (float y, int height) noexcept
{
    const double h = std::max (1, height);
    const double value = std::trunc ((h / 2.0 - static_cast<double> (y)) / (0.45 * h) * kFullScale);
    return static_cast<int> (std::clamp (value, -static_cast<double> (kFullScale), static_cast<double> (kFullScale)));
}

void drawStroke (int16_t* p, int lastIndex, int lastValue, int index, int value) noexcept
{
    // The equal-index case must stay out of the loop below, which divides by the index difference.
    if (lastIndex < 0 || lastIndex == index)
    {
        p[index] = clampPoint (value);
        return;
    }
    for (int k = std::min (lastIndex, index); k <= std::max (lastIndex, index); ++k)
    {
        // Position along the line in 1024ths, 0 at the previous event and 1024 at this one. Both
        // differences change sign together, so leftward drags work too: from 14 to 10, point 13
        // gives -1024 / -4 = 256, a quarter of the way.
        const int64_t f = (static_cast<int64_t> (k - lastIndex) * 1024) / (index - lastIndex);
        p[k] = clampPoint (lastValue + (static_cast<int64_t> (value - lastValue) * f) / 1024);
    }
}
} // namespace kvui::wavetools
