/*
 * Computes the three FMX lookup tables in double precision and rounds them to fixed point. The
 * first call of ensureFmxTables constructs a static object whose constructor runs buildFmxTables;
 * later calls return the same constant set.
 */
#include "FmxTables.h"

#include <cmath>

namespace
{
constexpr double kLn2 = 0.6931471805599453;
constexpr double kQ24 = 16777216.0;
constexpr double kQ16 = 65536.0;

int32_t roundToInt (double v) noexcept
{
    return static_cast<int32_t> (std::llround (v));
}

// Row 9: the logarithm of the rate runs linearly between these (x, Hz) breakpoints.
double lfoRateHz (int x)
{
    struct Point { int x; double hz; };
    constexpr Point points[] = { { 0, 0.05 }, { 10, 0.15 }, { 20, 0.41 }, { 30, 1.53 },
                                 { 47, 4.97 }, { 60, 7.42 }, { 80, 12.85 }, { 100, 51.9 } };
    // s stops at 6, so points[s + 1] is at most the last entry. For x = 15 the pair is 10 and 20,
    // h is 0.5 and the result is the geometric mean of 0.15 and 0.41, about 0.248 Hz.
    int s = 0;
    while (s < 6 && x > points[s + 1].x)
        ++s;
    const Point& a = points[s];
    const Point& b = points[s + 1];
    const double h = static_cast<double> (x - a.x) / (b.x - a.x);
    return std::exp ((1.0 - h) * std::log (a.hz) + h * std::log (b.hz));
}

double parameterCurve (int row, int x)
{
    const double b = x / 100.0;
    switch (row)
    {
        case FmxCurveRow::amount: return b * b * kQ16;
        case FmxCurveRow::phaseModulation: return 2.112 * b * b * kQ16;
        case FmxCurveRow::feedback: return 0.971 * b * b * kQ16;
        case FmxCurveRow::cutoff:
        {
            // The upper clamp is reached: x = 100 gives 2^15.27, about 39.5 kHz, held to 20 kHz.
            const double f = std::fmin (std::fmax (std::pow (2.0, 0.04 * x + 6.27 + 0.0005 * x * x), 20.0), 20000.0);
            return (std::log (f / 440.0) / kLn2 * 12.0 + 69.0) * 128.0;
        }
        case FmxCurveRow::resonance:
        {
            const double q = std::pow (2.0, 0.000625 * x * x - 1.0);
            return std::fmax (std::fmin ((2.0 - 1.0 / q) / 1.96 * 1000.0, 990.0), 0.0);
        }
        case FmxCurveRow::saturatorDrive: return std::exp (0.0319 * x) * 0.172 * kQ24;
        case FmxCurveRow::saturatorLimit: return 0.032 * std::exp (0.0453 * x) * kQ24;
        case FmxCurveRow::saturatorInverse: return kQ24 / (0.032 * std::exp (0.0453 * x));
        case FmxCurveRow::noiseLevel: return 0.33 * b * b * kQ24;
        case FmxCurveRow::lfoRate: return lfoRateHz (x) * kQ16;
        // The formula alone would give 26500 microseconds at 0, so 0 is singled out.
        case FmxCurveRow::lfoDelay: return x == 0 ? 0.0 : std::exp (0.0433 * x) * 0.0265 * 1e6;
        // Both pieces give 43200 at x = 60, so the curve has no jump there.
        default: return x <= 60 ? 12.0 * x * x : ((x - 60) / 40.0 * 808.0 + 864.0) * 50.0;
    }
}

void buildFmxTables (FmxTables& t)
{
    for (int i = 0; i < 128; ++i)
        for (int s = -100; s <= 100; ++s)
        {
            // Velocity 0 would make a negative power infinite, hence the 1; the cap of 16 keeps
            // the Q24 value within 2^28, inside int32.
            const double gain = std::fmin (std::pow ((i < 1 ? 1 : i) / 80.6, s * 2.4 / 100.0), 16.0);
            t.fmxVelocityCurves[i][s + 100] = roundToInt (gain * kQ24);
        }
    for (int x = 0; x <= 100; ++x)
        for (int row = 0; row < 12; ++row)
            t.fmxParameterCurves[row][x] = roundToInt (parameterCurve (row, x));
    // Entry 4096 is needed because fmxTanh also reads the entry after its index, which reaches
    // 4095.
    for (int i = 0; i <= 4096; ++i)
        t.fmxTanhTable[i] = roundToInt (std::tanh (i / 256.0 - 8.0) * kQ24);
}

// Built in place in static storage: the set is too large for an audio thread's stack.
struct BuiltFmxTables : FmxTables
{
    BuiltFmxTables() : FmxTables {} { buildFmxTables (*this); }
};
} // namespace

const FmxTables& ensureFmxTables()
{
    static const BuiltFmxTables tables;
    return tables;
}
