#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <optional>

namespace kvui
{
// A DX7 envelope drawn in a view of w x h: the start P0 at the last level, P1..P3 one segment
// each after it (a higher rate, a shorter segment), P4 the end of a sustain plateau of fixed
// width and P5 the end of the release. The four handles are P1, P2, P3 and P5; handle i sets
// rate i + 1 and level i + 1.
//
// The levels run from 16 pixels below the top to just above the caption line at the bottom,
// so that no handle covers the "R ... L ..." values; each handle's number sits above it,
// beside the numbers of handles that fall on the same spot.
struct DxEnvelopeGeometry
{
    static constexpr int kHandles = 4;
    static constexpr float kGrabRadius = 20.0f;
    static constexpr float kHandleDiameter = 9.0f;

    float w, h;

    // Level 99 at the top, level 0 at the bottom of the handle area.
    float levelY (int level) const noexcept;
    float segmentWidth (int rate) const noexcept;
    // P0..P5 of rates R1..R4 and levels L1..L4 (0..99).
    std::array<juce::Point<float>, 6> points (const int rates[4], const int levels[4]) const noexcept;
    // The point of handle i (0..3) among the six.
    static int handlePoint (int handle) noexcept { return handle < 3 ? handle + 1 : 5; }
    // The point a handle's segment starts at: P0, P1, P2, or the plateau's end P4.
    static int segmentStart (int handle) noexcept { return handle < 3 ? handle : 4; }

    // The handle nearest to the position when nearer than 20 pixels (the first one on a tie);
    // -1 otherwise.
    int handleAt (const std::array<juce::Point<float>, 6>& p, juce::Point<float> position) const noexcept;

    // Rate and level (0..99) for handle i dragged to the position; none when the view is too
    // small to edit in.
    struct RateAndLevel
    {
        int rate, level;
    };
    std::optional<RateAndLevel> dragValues (const std::array<juce::Point<float>, 6>& p, int handle,
                                            juce::Point<float> position) const noexcept;

    // What paint draws where: the handles' dots, their numbers and the caption line.
    struct Layout
    {
        std::array<juce::Rectangle<float>, kHandles> handles, numbers;
        juce::Rectangle<float> caption;
    };
    Layout layout (const std::array<juce::Point<float>, 6>& p) const noexcept;
};
} // namespace kvui
