#pragma once

// The names of the FMX waves, shown by the WAVES page and the FMX view. Numbers 1..32 are the
// built-in tables, 34 plays the user wave; 33 has a name but no table of its own and 0 is
// never chosen by the editors.
namespace kvui
{
constexpr int kFmxWaveNameCount = 35;
constexpr int kFmxUserWave = 34;

extern const char* const fmxWaveNames[kFmxWaveNameCount];

// The name of wave number n: above 34 names entry 34, below 0 entry 0.
const char* fmxWaveName (int n) noexcept;
} // namespace kvui
