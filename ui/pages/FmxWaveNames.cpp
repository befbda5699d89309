/*
 * Turns a stored FMX wave number into the wave it plays and that wave's name.
 */
#include "FmxWaveNames.h"

#include "engine/fmx/FmxWaves.h"

namespace kvui
{
// The position is the wave number, so entries cannot be reordered; "User" must stay at 34.
const char* const fmxWaveNames[kFmxWaveNameCount] = {
    "-",       "Sine",     "Parabol",  "Triangle", "Square", "Sawtooth", "Tristate", "PWM",    "Ramp Mod",
    "Add",     "1+3+5 Sq", "1+2+3 Sw", "1+2",      "1+3",    "1+4",      "1+5",      "1+6",    "1+7",
    "1+8",     "2nd",      "Formant",  "3rd",      "4th",    "5th",      "6th",      "8th",    "10th",
    "Wave 2",  "Wave 3",   "Wave 4",   "Wave 5",   "Wave 6", "Wave 7",   "Wave 8",   "User",
};

int fmxPlayedWave (int n) noexcept
{
    return n == kFmxUserWave ? n : fmxBuiltInWaveFor (n);
}

const char* fmxWaveName (int n) noexcept
{
    return fmxWaveNames[fmxPlayedWave (n)];
}
} // namespace kvui
