#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace kvui
{
// What an operator row shows and how its wave box steps, apart from painting.

// The operator's frequency from its MODE, F COARSE and F FINE bytes: a fixed frequency
// ("1.00 Hz", "10.0 Hz", "9.77 kHz") or a ratio ("x 1.50"). Detune is left out.
juce::String operatorFrequencyText (int mode, int coarse, int fine);

// The meter after one tick: the raw level (1036152 is silence) as the square root of its
// linear share of full level, or the shown level fallen by 0.8 when that is higher.
float meterLevelAfter (float shown, int32_t rawLevel) noexcept;

// The wave (0..26) after dragging the wave box from startY to y: one step per 6 pixels up.
int waveAfterDrag (int startWave, int startY, int y) noexcept;
} // namespace kvui
