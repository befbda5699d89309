#pragma once

#include <cstdint>

// The voice's random generator: x = x * 1664525 + 1013904223 (mod 2^32), and the value
// used is the tempered word x ^ (x >> 15).
inline uint32_t nextVoiceRandom (uint32_t& state) noexcept
{
    state = state * 1664525u + 1013904223u;
    return state ^ (state >> 15);
}

// A tempered word as a signed 32-bit value, arithmetically shifted right by `shift`.
inline int32_t signedRandom (uint32_t tempered, int shift) noexcept
{
    return static_cast<int32_t> (tempered) >> shift;
}

// A drift value, -8192..8191.
inline int32_t driftRandom (uint32_t tempered) noexcept { return signedRandom (tempered, 18); }
