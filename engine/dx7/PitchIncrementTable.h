#pragma once

#include <cstdint>

// Log frequency to phase increment for one sample rate. Each processor instance owns the
// table of its own rate, so preparing one instance never changes what another reads.
class PitchIncrementTable
{
public:
    PitchIncrementTable() { buildPitchIncrementTable (44100.0); }

    // Message thread (preparation); never while the owner renders.
    void buildPitchIncrementTable (double sampleRate) noexcept;

    // Phase increment per sample (2^24 per cycle) for a log frequency (2^24 per octave,
    // 0 = 1 Hz). Exact for x >> 24 in -11..20; arguments outside are clamped to it.
    int32_t logFrequencyToIncrement (int32_t logFrequency) const noexcept
    {
        constexpr int32_t lo = -11 * (1 << 24);
        constexpr int32_t hi = 21 * (1 << 24) - 1;
        const int32_t x = logFrequency < lo ? lo : (logFrequency > hi ? hi : logFrequency);
        const int k = (x >> 14) & 1023;
        const int64_t f = x & 0x3FFF;
        const int64_t y = entries[k] + (((entries[k + 1] - entries[k]) * f) >> 14);
        const int64_t result = y >> (20 - (x >> 24));
        return result > INT32_MAX ? INT32_MAX : static_cast<int32_t> (result);
    }

    // Entry i is 2^44 / sampleRate * 2^(i/1024), rounded; entry 1024 is twice entry 0.
    // Held in 64 bits: below about 16 kHz the top entries no longer fit in int32.
    int64_t entry (int i) const noexcept { return entries[i]; }

    // Grows with every build, so a reader that keeps an answer can tell it is still this
    // table's.
    uint32_t generation() const noexcept { return builds; }

private:
    int64_t entries[1025] {};
    uint32_t builds = 0;
};
