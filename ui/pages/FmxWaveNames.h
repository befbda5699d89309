#pragma once

// The names of the FMX waves, shown by the WAVES page and the FMX view. Numbers 1..32 are the
// built-in tables, 34 plays the user wave; 33 has a name but no table of its own and 0 is
// never chosen by the editors.
namespace kvui
{
constexpr int kFmxWaveNameCount = 35;
constexpr int kFmxUserWave = 34;

extern const char* const fmxWaveNames[kFmxWaveNameCount];

// The wave that FMX wave number n plays: 34 the user wave, and otherwise the engine's
// fmxBuiltInWaveFor (1..32 their own, any other number wave 1).
int fmxPlayedWave (int n) noexcept;
// The name of the wave that number n plays, so that a number a stored program may hold
// without a table of its own (0, 33, above 34) reads as what it plays.
const char* fmxWaveName (int n) noexcept;
} // namespace kvui
