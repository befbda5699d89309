#pragma once

#include <cstdint>

// The rate-independent tables of the FMX layers: velocity curves, the parameter curves that
// turn the program's 0..100 knob values into gains, cutoffs, rates and times, and a tanh
// table for the saturator. One set per process, built once and never changed.
struct FmxTables
{
    // [velocity 0..127][sensitivity + 100]: Q24 gain (velocity / 80.6)^(s * 2.4 / 100), at
    // most 16.0; velocity 0 reads like 1.
    int32_t fmxVelocityCurves[128][201];
    // [row][x 0..100], rows as FmxCurveRow below.
    int32_t fmxParameterCurves[12][101];
    // Q24 tanh over -8.0 .. +8.0 in steps of 1/256.
    int32_t fmxTanhTable[4097];
};

// Rows of FmxTables::fmxParameterCurves.
namespace FmxCurveRow
{
constexpr int amount = 0;            // Q16 b^2: outputs into X, Z and out; modulation depths
constexpr int phaseModulation = 1;   // Q16 2.112 b^2
constexpr int feedback = 2;          // Q16 0.971 b^2
constexpr int cutoff = 3;            // pitch in 1/128 semitones, 20 Hz .. 20 kHz
constexpr int resonance = 4;         // thousandths, 0..990
constexpr int saturatorDrive = 5;    // Q24
constexpr int saturatorLimit = 6;    // Q24 limit level L
constexpr int saturatorInverse = 7;  // Q24 1 / L
constexpr int noiseLevel = 8;        // Q24
constexpr int lfoRate = 9;           // Q16 Hz, 0.05 .. 51.9
constexpr int lfoDelay = 10;         // microseconds
constexpr int lfoPitchDepth = 11;    // hundredths of a cent
} // namespace FmxCurveRow

// Builds the tables on the first call (thread-safe: a second caller waits for the first);
// afterwards a single flag test. The processor calls it at construction so no audio thread
// ever builds them; the layers call it before every use all the same.
const FmxTables& ensureFmxTables();

// Velocity curve at velocity 1..127 (0 reads as 1) and sensitivity -100..100, both clamped.
inline int32_t fmxVelocityGain (const FmxTables& t, int velocity, int sensitivity) noexcept
{
    velocity = velocity < 0 ? 0 : (velocity > 127 ? 127 : velocity);
    sensitivity = sensitivity < -100 ? -100 : (sensitivity > 100 ? 100 : sensitivity);
    return t.fmxVelocityCurves[velocity][sensitivity + 100];
}

// Parameter curve `row` at a program value 0..255 (limited to 100); negative values read 0.
inline int32_t fmxParameterCurve (const FmxTables& t, int row, int value) noexcept
{
    value = value < 0 ? 0 : (value > 100 ? 100 : value);
    return t.fmxParameterCurves[row][value];
}

// Q24 tanh of a Q24 value, interpolated; any input stays within the table's end entries.
inline int32_t fmxTanh (const FmxTables& t, int32_t y) noexcept
{
    constexpr int32_t limit = (1 << 27) - 1;
    y = y < -limit ? -limit : (y > limit ? limit : y);
    const int32_t u = y + (1 << 27);
    const int32_t* e = t.fmxTanhTable + (u >> 16);
    return e[0] + static_cast<int32_t> ((static_cast<int64_t> (e[1] - e[0]) * (u & 0xFFFF)) >> 16);
}
