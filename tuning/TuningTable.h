#pragma once

#include "KeyMap.h"
#include "ScaleDefinition.h"

#include <array>

namespace Tunings
{
// Frequency, log frequency and scale degree of the 512 keys -256..255 (index key + 256),
// built once from a scale and a keyboard mapping and read-only afterwards.
struct TuningTable
{
    static constexpr int keyCount = 512;
    static constexpr int lowestKey = -256;

    // 12-tone equal temperament under the default mapping: key 60 at 261.626 Hz.
    TuningTable();

    // Throws TuningError when the mapping cannot be applied to the scale.
    TuningTable (const ScaleDefinition& scale, const KeyMap& mapping);

    ScaleDefinition scale; // as given, not extended for large mapping entries
    KeyMap mapping;        // as given
    std::array<double, keyCount> frequency {};    // multiple of keyZeroFrequency
    std::array<double, keyCount> logFrequency {}; // octaves above keyZeroFrequency
    std::array<int, keyCount> scalePosition {};   // 0..noteCount-1; -1 for an unmapped key
};

// A mapping entry may reach at most this many repetitions of the scale.
inline constexpr int maxScaleRepeats = 128;
} // namespace Tunings
