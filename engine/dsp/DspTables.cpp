#include "DspTables.h"

#include <algorithm>
#include <cmath>

namespace xdsp
{
namespace
{
constexpr double kPi = 3.14159265358979323846;

// The highest frequency a table's filter is tuned to, as a share of the rate: a fixed corner
// at or above half the rate (the 4500 Hz shelf at 8 kHz) would give no filter at all but a
// loud, distorted one, so it moves down to just below it. Below that share the corner stays.
constexpr double kHighestCorner = 0.49;

// Rounded to nearest, halves away from zero, saturated to int32 (a NaN gives 0). Only an
// absurd sample rate can push a value out of range; the conversion must never be undefined.
int32_t roundToInt32 (double v) noexcept
{
    if (! (v == v))
        return 0;
    const double r = std::round (v);
    if (r >= 2147483647.0)
        return INT32_MAX;
    if (r <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t> (r);
}

// Truncated toward zero, saturated like roundToInt32.
int32_t truncateToInt32 (double v) noexcept
{
    // The truncated value is already whole, so the rounding inside leaves it alone and only the
    // NaN and range handling applies.
    return roundToInt32 (std::trunc (v));
}

// Frequency in Hz of MIDI pitch i / 128 semitones.
double pitchFrequency (int i) noexcept
{
    // Index 8832 is pitch 69 (69 * 128) and gives 440 Hz.
    return 440.0 * std::pow (2.0, (i / 128.0 - 69.0) / 12.0);
}

ShelfCoefficients shelfRecord (double gainDb, double f0, double sr, bool high) noexcept
{
    // The square root of the linear gain, hence 40 and not 20: +12 dB gives about 1.995, whose
    // square 3.98 is the shelf's full gain. At 0 dB it is 1, so numerator and denominator match
    // and the signal passes unchanged.
    const double a = std::pow (10.0, gainDb / 40.0);
    const double w0 = 2.0 * kPi * f0 / sr;
    const double sinW = std::sin (w0);
    const double cosW = std::cos (w0);
    const double alpha = sinW / 2.0 * std::sqrt ((a + 1.0 / a) * 0.25 + 2.0);  // shelf slope 0.8
    const double beta = 2.0 * std::sqrt (a) * alpha;

    double a0, b0, b1, b2, a1, a2;
    if (high)
    {
        a0 = (a + 1.0) - (a - 1.0) * cosW + beta;
        b0 = a * ((a + 1.0) + (a - 1.0) * cosW + beta);
        b1 = -2.0 * a * ((a - 1.0) + (a + 1.0) * cosW);
        b2 = a * ((a + 1.0) + (a - 1.0) * cosW - beta);
        a1 = 2.0 * ((a - 1.0) - (a + 1.0) * cosW);
        a2 = (a + 1.0) - (a - 1.0) * cosW - beta;
    }
    else
    {
        a0 = (a + 1.0) + (a - 1.0) * cosW + beta;
        b0 = a * ((a + 1.0) - (a - 1.0) * cosW + beta);
        b1 = 2.0 * a * ((a - 1.0) - (a + 1.0) * cosW);
        b2 = a * ((a + 1.0) - (a - 1.0) * cosW - beta);
        a1 = -2.0 * ((a - 1.0) + (a + 1.0) * cosW);
        a2 = (a + 1.0) + (a - 1.0) * cosW - beta;
    }
    // Dividing by a0 removes it from the difference equation. Q28 leaves room for magnitudes just
    // under 8.
    constexpr double q28 = 268435456.0;
    return { roundToInt32 (b0 / a0 * q28), roundToInt32 (b1 / a0 * q28), roundToInt32 (b2 / a0 * q28),
             roundToInt32 (a1 / a0 * q28), roundToInt32 (a2 / a0 * q28) };
}
} // namespace

DspTables::DspTables() noexcept
{
    // sampleRate is still 0 here, so the early return cannot skip this first build.
    buildDspTables (44100);
}

bool DspTables::buildDspTables (int rate) noexcept
{
    if (rate <= 0)
        rate = 44100;
    if (rate == sampleRate)
        return false;

    const double sr = rate;
    constexpr double twoPow32 = 4294967296.0;
    constexpr double q24 = 16777216.0;

    for (int i = 0; i < kPitchTableSize; ++i)
    {
        const double v = pitchFrequency (i) / sr * twoPow32;
        noteIncrement[i] = v > 2147483647.0 ? INT32_MAX : truncateToInt32 (v);
    }

    for (int i = 0; i < kPitchTableSize; ++i)
    {
        const double t = std::tan (kPi * std::min (kHighestCorner * sr, pitchFrequency (i)) / sr);
        filterTan[i] = t > 60.0 ? 1006632960 : roundToInt32 (t * q24);
    }

    for (int i = 0; i < kRateTableSize; ++i)
        lfoRate[i] = truncateToInt32 (0.05 * std::pow (600.0, i / 127.0) / sr * twoPow32);

    for (int m = 0; m < kShelfRecords; ++m)
    {
        const double gainDb = (m - kShelfFlat) * 0.5;
        lowShelf[m] = shelfRecord (gainDb, std::min (120.0, kHighestCorner * sr), sr, false);
        highShelf[m] = shelfRecord (gainDb, std::min (4500.0, kHighestCorner * sr), sr, true);
    }

    for (int i = 0; i < kOnePoleTableSize; ++i)
    {
        const double fc = 20.0 * std::pow (2.0, i / 4.0);
        onePole[i] = roundToInt32 (std::min (1.0 - std::exp (-2.0 * kPi * fc / sr), 1.0) * 1073741824.0);
    }

    sampleRate = rate;
    return true;
}

int DspTables::onePoleIndex (int hz) noexcept
{
    // 64-bit: the grid walk b * 1189 leaves int32 for cutoffs above about 112 kHz.
    const int64_t target = int64_t { 16 } * hz;
    // Cutoffs here are in sixteenths of a hertz, so 320 is the 20 Hz of entry 0. For 30 Hz the
    // target is 480 and b goes 320, 380, 451, 536, giving index 3 (about 33.6 Hz).
    int64_t b = 320;
    int index = 0;
    while (b < target && index < kOnePoleTableSize - 1)
    {
        // 1.189 approximates the fourth root of 2, the ratio between neighbouring onePole cutoffs.
        b = b * 1189 / 1000;
        ++index;
    }
    return index;
}
} // namespace xdsp
