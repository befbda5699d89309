#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>
#include <optional>

// The numbers of the wheels panel, shared by its painting, its mouse handling and the tests.
// Wheel 0 bends the pitch (0-16383, centre 8192), wheel 1 is the modulation wheel (0-127). A
// wheel's position runs from 0 at the top to 1 at the bottom.
namespace kvui::wheels
{
constexpr int pitchWheel = 0;
constexpr int modWheel = 1;
constexpr int pitchCentre = 8192;
constexpr int pitchMaximum = 16383;
constexpr int modMaximum = 127;

constexpr float top = 8.0f;            // of the bodies
constexpr float ribSpacing = 6.0f;
constexpr float ribsPerTravel = 40.0f;  // how far the ribs turn over the whole travel
constexpr float markerHeight = 5.0f;
constexpr float markerTop = 12.0f;      // where the marker's centre is at position 0

inline float pitchPosition (int pitch)
{
    return 0.5f - static_cast<float> (pitch - pitchCentre) / static_cast<float> (pitchCentre) * 0.5f;
}

inline float modPosition (int mod)
{
    return 1.0f - static_cast<float> (mod) / static_cast<float> (modMaximum);
}

// The values at a travel q (0 top .. 1 bottom); the pitch wheel's bottom is 1, not 0.
inline int pitchAt (float q)
{
    return std::clamp (static_cast<int> (std::lround ((0.5f - q) * 2.0f * 8191.0f + pitchCentre)), 0, pitchMaximum);
}

inline int modAt (float q)
{
    return std::clamp (static_cast<int> (std::lround ((1.0f - q) * modMaximum)), 0, modMaximum);
}

// Where the two wheels lie in a panel of width x height (component pixels).
struct Geometry
{
    Geometry (int width, int height)
        : w (static_cast<float> (width)), h (static_cast<float> (height)), column ((w - 12.0f) / 2.0f),
          bodyWidth (std::max (0.0f, column - 6.0f)), bodyHeight (std::max (0.0f, h - 28.0f))
    {
    }

    float columnX (int wheel) const { return 4.0f + (4.0f + column) * static_cast<float> (wheel); }
    juce::Rectangle<float> slot (int wheel) const { return { columnX (wheel), 4.0f, column, h - 20.0f }; }
    juce::Rectangle<float> body (int wheel) const { return { columnX (wheel) + 3.0f, top, bodyWidth, bodyHeight }; }

    juce::Rectangle<float> marker (int wheel, float position) const
    {
        return { columnX (wheel) + 4.0f, (bodyHeight - 8.0f) * position + markerTop - markerHeight / 2.0f, bodyWidth - 2.0f,
                 markerHeight };
    }

    // The top rib; the others follow every ribSpacing pixels, so they move as the wheel turns.
    float firstRib (float position) const { return top + std::fmod (position * ribsPerTravel, ribSpacing); }

    juce::Rectangle<int> label (int wheel) const
    {
        return { static_cast<int> (columnX (wheel) - 4.0f), static_cast<int> (h - 15.0f), static_cast<int> (column + 8.0f), 12 };
    }

    // The travel under a mouse y, clamped to 0..1; none in a panel too low for a wheel to move.
    std::optional<float> travelAt (float mouseY) const
    {
        const float span = bodyHeight - 8.0f;
        if (! (span > 0.0f))
            return std::nullopt;
        return std::clamp ((mouseY - markerTop) / span, 0.0f, 1.0f);
    }

    float w, h;
    float column;  // width of a wheel's column
    float bodyWidth, bodyHeight;
};
} // namespace kvui::wheels
