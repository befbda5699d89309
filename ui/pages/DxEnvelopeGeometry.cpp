/*
 * Maps envelope values to points in a view and pointer positions back to values, with no access to
 * the voice or the screen. The points come first; hit testing, dragging and the paint layout all
 * take that same array, so what is drawn is what can be grabbed. The drag calculation inverts the
 * level and width formulas, so a change to one side has to be made on the other.
 */
#include "DxEnvelopeGeometry.h"

#include <cmath>

namespace kvui
{
namespace
{
constexpr float kMax = 99.0f;
// Level 99 lies 16 pixels below the top, room for a handle's number above it; level 0 lies
// 19 pixels above the bottom, so that its handle ends above the 13-pixel caption line.
constexpr float kLeft = 8.0f, kTop = 16.0f;
// The height loses 16 pixels above and 19 below the levels, the width 8 on each side.
constexpr float kHeightLess = 35.0f, kWidthLess = 16.0f;
constexpr float kCaptionHeight = 13.0f;
constexpr float kNumberWidth = 8.0f, kNumberHeight = 10.0f;
constexpr float kNumberAbove = 15.0f;  // from the handle's centre to its number's top
// Keeps neighbouring points apart even at rate 99.
constexpr float kMinSegment = 6.0f;
constexpr float kSegmentShare = 0.21f, kPlateauShare = 0.14f;

int toDx (float v)
{
    return static_cast<int> (juce::jlimit (0.0f, kMax, std::round (v)));  // halves away from zero
}
} // namespace

float DxEnvelopeGeometry::levelY (int level) const noexcept
{
    return (1.0f - static_cast<float> (level) / kMax) * (h - kHeightLess) + kTop;
}

float DxEnvelopeGeometry::segmentWidth (int rate) const noexcept
{
    // In a view 216 pixels wide, rate 99 gives 6 pixels and rate 0 gives 48.
    return kMinSegment + kSegmentShare * (w - kWidthLess) * (1.0f - static_cast<float> (rate) / kMax);
}

std::array<juce::Point<float>, 6> DxEnvelopeGeometry::points (const int rates[4], const int levels[4]) const noexcept
{
    std::array<juce::Point<float>, 6> p;
    // The envelope starts at L4, the level its release ends on.
    p[0] = { kLeft, levelY (levels[3]) };
    for (int i = 0; i < 3; ++i)
        p[static_cast<size_t> (i + 1)] = { p[static_cast<size_t> (i)].x + segmentWidth (rates[i]), levelY (levels[i]) };
    p[4] = { p[3].x + kPlateauShare * (w - kWidthLess), p[3].y };
    p[5] = { p[4].x + segmentWidth (rates[3]), levelY (levels[3]) };
    return p;
}

int DxEnvelopeGeometry::handleAt (const std::array<juce::Point<float>, 6>& p, juce::Point<float> position) const noexcept
{
    int nearest = -1;
    float best = kGrabRadius;
    for (int i = 0; i < kHandles; ++i)
    {
        const float d = p[static_cast<size_t> (handlePoint (i))].getDistanceFrom (position);
        // The strict comparison keeps the earlier handle on a tie and leaves out a distance of
        // exactly 20 pixels.
        if (d < best)
        {
            best = d;
            nearest = i;
        }
    }
    return nearest;
}

std::optional<DxEnvelopeGeometry::RateAndLevel> DxEnvelopeGeometry::dragValues (const std::array<juce::Point<float>, 6>& p,
                                                                                int handle, juce::Point<float> position) const noexcept
{
    const float height = h - kHeightLess, segment = (w - kWidthLess) * kSegmentShare;
    // Checked before the divisions below; written as a negation so that a NaN size is refused too.
    if (! (height > 0.0f && segment > 0.0f) || handle < 0 || handle >= kHandles)
        return std::nullopt;
    const float xs = p[static_cast<size_t> (segmentStart (handle))].x;
    const float level = (1.0f - (position.y - kTop) / height) * kMax;
    // In a 216 x 135 view, a pointer 16.5 pixels right of the segment's start at y = 41 gives
    // 74.25 for both, so rate and level become 74. Left of the start the rate exceeds 99 and is
    // limited.
    const float rate = (1.0f - (position.x - xs - kMinSegment) / segment) * kMax;
    if (! (std::isfinite (level) && std::isfinite (rate)))
        return std::nullopt;
    return RateAndLevel { toDx (rate), toDx (level) };
}

DxEnvelopeGeometry::Layout DxEnvelopeGeometry::layout (const std::array<juce::Point<float>, 6>& p) const noexcept
{
    Layout l;
    l.caption = { 0.0f, h - kCaptionHeight, w, kCaptionHeight };
    for (int i = 0; i < kHandles; ++i)
    {
        const auto at = p[static_cast<size_t> (handlePoint (i))];
        l.handles[static_cast<size_t> (i)] = juce::Rectangle<float> (kHandleDiameter, kHandleDiameter).withCentre (at);
        // The number ends 5 pixels above the handle's centre, just clear of the dot's radius of
        // 4.5.
        auto number = juce::Rectangle<float> (at.x - kNumberWidth / 2.0f, at.y - kNumberAbove, kNumberWidth, kNumberHeight);
        // Numbers of handles that fall together stand side by side, in handle order.
        for (int j = 0; j < i; ++j)
        {
            const auto& earlier = l.numbers[static_cast<size_t> (j)];
            // A shifted number is tested against the remaining earlier ones from its new place, so
            // three on one spot end up at x, x + 8 and x + 16.
            if (number.intersects (earlier))
                number.setX (earlier.getRight());
        }
        l.numbers[static_cast<size_t> (i)] = number;
    }
    return l;
}
} // namespace kvui
