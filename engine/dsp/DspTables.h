#pragma once

#include <cstdint>

// Lookup tables of the voice code, the FMX layers and the master effects, so that no
// transcendental function runs while audio plays.
//
// Tables that do not depend on the sample rate are process-wide constants generated into
// DspConstantTables.cpp (tools/generate-dsp-constant-tables.py): they exist before any code
// runs and every instance reads the same immutable data.
//
// Tables that depend on the rate live in a DspTables object. Each processor owns one and
// hands it by pointer or reference to its voices, FMX layers and master effects, so
// preparing one instance for a new rate never changes what another instance reads.
namespace xdsp
{
constexpr int kPitchTableSize = 17408;  // MIDI pitch 0 .. 135.99 in 1/128 semitone
constexpr int kSineTableSize = 1025;
constexpr int kSoftClipTableSize = 4097;
constexpr int kDecibelTableSize = 1201;
constexpr int kDecibelUnity = 960;      // decibelTable index of 0 dB
constexpr int kPanLawTableSize = 1025;
constexpr int kPanCentre = 512;
constexpr int kRateTableSize = 128;
constexpr int kEnvCurveCount = 21;      // curves -10..10, curve c at c + 10
constexpr int kEnvCurveSize = 1025;
constexpr int kShelfRecords = 49;       // -12.0 .. +12.0 dB in 0.5 dB steps
constexpr int kShelfFlat = 24;
constexpr int kOnePoleTableSize = 64;

// One sine cycle, amplitude 2^24 - 1; entry 1024 repeats entry 0 for interpolation.
extern const int32_t lfoSineTable[kSineTableSize];
// Q24 soft-clip curve over -8.0 .. +8.0 in steps of 1/256: linear up to 0.7, then a tanh
// knee saturating towards 1.0.
extern const int32_t softClipTable[kSoftClipTableSize];
// softClipLookup (x) is x itself for kSoftClipIdentityLow <= x < kSoftClipIdentityHigh: the
// table's entries 1869 .. 2227 are their own inputs, so the linear part passes unchanged.
constexpr int32_t kSoftClipIdentityLow = -11730944;
constexpr int32_t kSoftClipIdentityHigh = 11730944;
// Q24 gain of (i - 960) / 10 dB: -95.9 dB .. +24.0 dB; entry 0 is silence.
extern const int32_t decibelTable[kDecibelTableSize];
// Q15 constant-power pan gain; entry 512 is 32768 (1.0), entry 1024 is 46341.
extern const int32_t panLawTable[kPanLawTableSize];
// Envelope time of an index 0..127 in tenths of a millisecond (0 .. 200000 = 20 s).
extern const int32_t envTimeTable[kRateTableSize];
// Q24 segment shapes: positive curves rise fast and flatten, negative ones start slowly.
extern const int32_t envCurveTables[kEnvCurveCount][kEnvCurveSize];
// The table of curve c, -10..10 (clamped).
inline const int32_t* envCurve (int32_t c) noexcept { return envCurveTables[(c < -10 ? -10 : (c > 10 ? 10 : c)) + 10]; }

// Q24 soft clip of a Q24 value, linearly interpolated; -1.0 below -8.0 and +1.0 from +8.0 on.
// Takes 64 bits so a driven or summed value far outside int32 still clips to its sign.
inline int32_t softClipLookup (int64_t x) noexcept
{
    const int64_t t = x + (int64_t { 1 } << 27);
    if (t <= 0)
        return softClipTable[0];
    if (t > (int64_t { 1 } << 28) - 1)
        return softClipTable[kSoftClipTableSize - 1];
    const int i = static_cast<int> (t >> 16);
    const int64_t f = t & 0xFFFF;
    return softClipTable[i] + static_cast<int32_t> (((softClipTable[i + 1] - softClipTable[i]) * f) >> 16);
}

// Q24 sine (amplitude 2^24 - 1) of a 32-bit phase (2^32 per cycle), linearly interpolated.
inline int32_t lfoSineLookup (uint32_t phase) noexcept
{
    const uint32_t i = phase >> 22;
    const int64_t f = (phase >> 6) & 0xFFFF;
    return lfoSineTable[i] + static_cast<int32_t> (((lfoSineTable[i + 1] - lfoSineTable[i]) * f) >> 16);
}

// Q24 gain of a level in tenths of a decibel, clamped to -96.0 (silence) .. +24.0 dB.
inline int32_t decibelGain (int32_t tenths) noexcept
{
    const int32_t t = tenths < -kDecibelUnity ? -kDecibelUnity : (tenths > 240 ? 240 : tenths);
    return decibelTable[t + kDecibelUnity];
}

// One biquad of a shelving filter, Q28: y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2.
struct ShelfCoefficients
{
    int32_t b0, b1, b2, a1, a2;
};

// The rate-dependent tables of one integer sample rate (about 141 KB: own it on the heap or
// as a member of a heap object). Built on the preparing thread; the audio thread only reads.
class DspTables
{
public:
    using PitchTable = int32_t[kPitchTableSize];
    using RateTable = int32_t[kRateTableSize];
    using ShelfTable = ShelfCoefficients[kShelfRecords];
    using OnePoleTable = int32_t[kOnePoleTableSize];

    // Builds the set for 44100 Hz, the rate an instance renders at until it is prepared.
    DspTables() noexcept;

    // Consumers keep a pointer to their owner's set; a copy would be a stale second set.
    DspTables (const DspTables&) = delete;
    DspTables& operator= (const DspTables&) = delete;

    // Message thread or the host's preparing thread, while the owner's audio is stopped.
    // A rate of 0 or less means 44100. Returns false, touching nothing, when the set is
    // already for that rate; otherwise rebuilds every table and returns true.
    bool buildDspTables (int sampleRate) noexcept;

    // The rate the tables were built for (Hz).
    int32_t dspSampleRate() const noexcept { return sampleRate; }

    // Phase increment per sample of a 32-bit phase (2^32 per cycle) for pitch i / 128;
    // 2147483647 above half the rate.
    const PitchTable& noteIncrementTable() const noexcept { return noteIncrement; }
    // Q24 prewarped frequency tan(pi f / sr) of a trapezoidal filter for pitch i / 128, the
    // frequency limited to 0.49 of the rate.
    const PitchTable& filterTanTable() const noexcept { return filterTan; }
    // The same entries at a pitch index clamped into the tables (0 .. kPitchTableSize - 1).
    int32_t noteIncrementAt (int64_t i) const noexcept { return noteIncrement[pitchIndex (i)]; }
    int32_t filterTanAt (int64_t i) const noexcept { return filterTan[pitchIndex (i)]; }
    // Per-sample increment of a 32-bit phase for 0.05 Hz (0) .. 30 Hz (127).
    const RateTable& lfoRateTable() const noexcept { return lfoRate; }
    // Biquad of a 120 Hz low shelf and a 4500 Hz high shelf for (m - 24) * 0.5 dB; at a rate
    // too low for a corner, the corner is 0.49 of the rate.
    const ShelfTable& lowShelfTable() const noexcept { return lowShelf; }
    const ShelfTable& highShelfTable() const noexcept { return highShelf; }
    // Q30 one-pole low-pass coefficient for 20 * 2^(i / 4) Hz.
    const OnePoleTable& onePoleTable() const noexcept { return onePole; }

    // Length in samples of envelope time index 0..127 (clamped): rate * envTimeTable / 10000,
    // the product in 64 bits (20 s at 192 kHz does not fit in 32).
    int32_t envTimeSamples (int index) const noexcept
    {
        const int i = index < 0 ? 0 : (index >= kRateTableSize ? kRateTableSize - 1 : index);
        return static_cast<int32_t> (int64_t { sampleRate } * envTimeTable[i] / 10000);
    }

    // The onePoleTable entry whose grid cutoff is the first at or above hz (entry 0 for
    // 20 Hz and below, never beyond entry 63). Any int is accepted.
    int32_t onePoleCoefficient (int hz) const noexcept { return onePole[onePoleIndex (hz)]; }
    static int onePoleIndex (int hz) noexcept;

private:
    static int64_t pitchIndex (int64_t i) noexcept { return i < 0 ? 0 : (i > kPitchTableSize - 1 ? kPitchTableSize - 1 : i); }
    int32_t sampleRate = 0;
    PitchTable noteIncrement {};
    PitchTable filterTan {};
    RateTable lfoRate {};
    ShelfTable lowShelf {};
    ShelfTable highShelf {};
    OnePoleTable onePole {};
};
} // namespace xdsp
