#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's zoom: how a stored value sizes the window and how a window size gives a zoom.
namespace kvui::EditorZoom
{
constexpr float minimum = 0.5f;
constexpr float maximum = 2.5f;
constexpr float tolerance = 0.001f;  // smaller changes come from whole window pixels
constexpr int minimumWidth = 433;    // 866 x 0.5
constexpr int maximumWidth = 2165;   // 866 x 2.5

// The zoom a stored value gives: limited to minimum..maximum; not a number, 0 or below is 1.
float usable (float stored) noexcept;
// The canvas height: with or without the keyboard strip.
int canvasHeight (bool showKeyboard) noexcept;
// The window at a zoom (usable first), rounded to whole pixels.
juce::Point<int> windowSize (float zoom, bool showKeyboard) noexcept;
// The scale of the canvas in a window of this width.
float forWidth (int windowWidth) noexcept;
// The keyboard strip at a scale (window pixels per logical pixel): as the layout places it,
// but ending left of the window's resize corner, 18 window pixels square at any scale, so
// that the corner never covers the keyboard's right arrow.
constexpr int resizeCornerPixels = 18;  // JUCE's
juce::Rectangle<int> keyboardBounds (float scale) noexcept;
// Whether two zooms differ by more than the tolerance (a value that is not a number always
// differs).
bool differs (float a, float b) noexcept;
} // namespace kvui::EditorZoom
