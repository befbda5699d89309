#pragma once

#include <cstdint>

// The 27 operator waves. Wave 0 (Sine) plays from the sine table and wave 26 (User) from the
// processor's user-wave table; waves 1..25 are tables of 2049 Q24 points built once per
// process (point 2048 repeats point 0 so interpolation never wraps).
namespace opwave
{
constexpr int kSine = 0;
constexpr int kUser = 26;
constexpr int kNumWaves = 27;
constexpr int kTableSize = 2048;
constexpr int kTablePoints = kTableSize + 1;
constexpr int32_t kPeak = 16777215;
} // namespace opwave

// Builds the tables on first call (thread-safe); later calls return at once.
void ensureOperatorWaveTables();

// The table of waves 1..25; null for 0, 26 and any other value.
const int32_t* getOperatorWaveTable (int wave);

// "Sine" .. "User", or "?" outside 0..26.
const char* operatorWaveName (int wave) noexcept;

// "SIN" .. "USER", or "?" outside 0..26.
const char* operatorWaveShortName (int wave) noexcept;
