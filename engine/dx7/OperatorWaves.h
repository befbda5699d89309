#pragma once

#include <cstdint>

// The 27 operator waves. Wave 0 (Sine) plays from the sine table and wave 26 (User) from the
// processor's user-wave table; waves 1..25 are constant tables of 2049 Q24 points generated
// by tools/generate-operator-waves.py (point 2048 repeats point 0 so interpolation never
// wraps).
namespace opwave
{
constexpr int kSine = 0;
constexpr int kUser = 26;
constexpr int kNumWaves = 27;
constexpr int kTableSize = 2048;
constexpr int kTablePoints = kTableSize + 1;
constexpr int32_t kPeak = 16777215;
constexpr int kTableWaves = 25;  // waves 1..25

// One sample of a 2049-point table: bits 13..23 of the phase select the point, bits 0..12
// interpolate towards the next.
inline int32_t sampleAt (uint32_t phase, const int32_t* table) noexcept
{
    const uint32_t k = (phase >> 13) & 2047;
    const int64_t frac = phase & 0x1FFF;
    return table[k] + static_cast<int32_t> (((static_cast<int64_t> (table[k + 1]) - table[k]) * frac) >> 13);
}
} // namespace opwave

// Waves 1..25 (OperatorWaveData.cpp, generated).
extern const int32_t operatorWaveData[opwave::kTableWaves][opwave::kTablePoints];

// The table of waves 1..25; null for 0, 26 and any other value.
const int32_t* getOperatorWaveTable (int wave);

// "Sine" .. "User", or "?" outside 0..26.
const char* operatorWaveName (int wave) noexcept;

// "SIN" .. "USER", or "?" outside 0..26.
const char* operatorWaveShortName (int wave) noexcept;
