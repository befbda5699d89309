#pragma once

#include <cstdint>

// The two rate-independent lookup tables of the FM engine and their interpolating
// readers. Both tables are 1024 (delta, value) pairs so an interpolated read costs one
// multiply. They are computed at compile time, so they exist before any code runs and
// every instance shares them without a guard.
struct DeltaValue
{
    int32_t delta;
    int32_t value;
};

struct CoreTable
{
    DeltaValue entries[1024];
};

// value[i] = round(2^30 * 2^(i/1024)); the last delta closes the octave at 2^31.
extern const CoreTable pow2Table;

// value[i] = sin(2 pi i / 1024) in Q24, made by an integer rotation; the cycle closes at 0.
extern const CoreTable sineTable;

// 2^24 * 2^(x / 2^24). Exact over x >> 24 in -25..6; outside that the argument is
// clamped (an FM note can push an operator's level past its nominal range).
inline int32_t pow2Lookup (int32_t x) noexcept
{
    constexpr int32_t lo = -25 * (1 << 24);
    constexpr int32_t hi = 7 * (1 << 24) - 1;
    x = x < lo ? lo : (x > hi ? hi : x);
    const auto& e = pow2Table.entries[(x >> 14) & 1023];
    const int32_t f = x & 0x3FFF;
    const int32_t y = e.value + static_cast<int32_t> ((static_cast<int64_t> (e.delta) * f) >> 14);
    return y >> (6 - (x >> 24));
}

// Q24 sine of a phase with 2^24 per cycle.
inline int32_t sineLookup (uint32_t phase) noexcept
{
    const auto& e = sineTable.entries[(phase >> 14) & 1023];
    const int32_t f = static_cast<int32_t> (phase & 0x3FFF);
    return e.value + static_cast<int32_t> ((static_cast<int64_t> (e.delta) * f) >> 14);
}
