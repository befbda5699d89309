/*
 * Converts between zooms, window sizes and the space left for the keyboard strip, without keeping
 * any state. A stored zoom is limited on its way to a window size, while the scale taken from a
 * window width is returned unlimited.
 */
#include "EditorZoom.h"

#include "EditorLayout.h"

#include <cmath>

namespace kvui::EditorZoom
{
float usable (float stored) noexcept
{
    // Infinity also gives 1, not the maximum.
    if (! std::isfinite (stored) || stored <= 0.0f)
        return 1.0f;
    return juce::jlimit (minimum, maximum, stored);
}

int canvasHeight (bool showKeyboard) noexcept
{
    return showKeyboard ? EditorLayout::canvasHeight : EditorLayout::canvasHeightWithoutKeyboard;
}

juce::Point<int> windowSize (float zoom, bool showKeyboard) noexcept
{
    const float z = usable (zoom);
    return { juce::roundToInt (static_cast<float> (EditorLayout::canvasWidth) * z),
             juce::roundToInt (static_cast<float> (canvasHeight (showKeyboard)) * z) };
}

float forWidth (int windowWidth) noexcept
{
    return static_cast<float> (windowWidth) / static_cast<float> (EditorLayout::canvasWidth);
}

juce::Rectangle<int> keyboardBounds (float scale) noexcept
{
    const auto& strip = EditorLayout::keyboard;
    // Rounded up so the corner is cleared in full: at scale 0.5 it takes 36 logical pixels and the
    // strip ends at 829 instead of 860. A scale of 0 or below leaves an empty strip.
    const int corner = scale > 0.0f ? static_cast<int> (std::ceil (static_cast<float> (resizeCornerPixels) / scale))
                                    : EditorLayout::canvasWidth;
    const int right = juce::jlimit (strip.getX(), strip.getRight(), EditorLayout::canvasWidth - corner - 1);
    return strip.withRight (right);
}

bool differs (float a, float b) noexcept
{
    // Negated because comparisons with NaN are false.
    return ! (std::abs (a - b) <= tolerance);
}
} // namespace kvui::EditorZoom
