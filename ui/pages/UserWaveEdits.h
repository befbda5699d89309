#pragma once

#include "processor/core/UserWaveTable.h"

#include <cstdint>

// How the WAVES page changes the 128 points of the user wave (full scale +-32767): the eight
// one-click tools and strokes drawn with the mouse. Plain functions on a copy of the points;
// the page stores the result into the processor. No result leaves -32767..32767.
namespace kvui::wavetools
{
constexpr int kPoints = userwave::kPoints;
constexpr int kFullScale = 32767;
constexpr int kHarmonics = 6;

// Tool k, in button order (left column then right, top to bottom).
enum Tool
{
    sine,
    saw,
    square,
    triangle,
    smooth,
    normalize,
    harmonics,
    invert,
    kNumTools
};

// "SINE" .. "INVERT", or "" outside 0..7.
const char* toolName (int k) noexcept;

// Tool k on the points in place; HARMONICS mixes harmonics 1..6 with the amplitudes given
// (each 0 <= a < 1), all of them 0 leaving the wave silent. Any other k changes nothing.
void applyTool (int k, int16_t* points, const double (&amplitudes)[kHarmonics]) noexcept;

// A mouse position of the drawing area (width w, height h) as a point index 0..127 and a
// value clamped to +-32767.
int strokeIndex (float x, int width) noexcept;
int strokeValue (float y, int height) noexcept;

// One step of a stroke: from the previous event (lastIndex, lastValue; lastIndex < 0 when
// the stroke starts here) to (index, value), every point between on the straight line.
void drawStroke (int16_t* points, int lastIndex, int lastValue, int index, int value) noexcept;
} // namespace kvui::wavetools
