/*
 * Turns scaling settings into curve heights, a caption and x positions. valueAt picks the side of
 * the break point and passes the distance to side, which shapes and signs it. keyX and breakPointX
 * use the same margin and scale, so the marker meets the curve.
 */
#include "KeyScalingCurve.h"

#include <cmath>

namespace kvui
{
namespace
{
constexpr float kMaxDepth = 99.0f;
constexpr float kMargin = 6.0f;

float side (int distance, int depth, int curve)
{
    float t = static_cast<float> (juce::jmin (distance, KeyScaling::kRange)) / static_cast<float> (KeyScaling::kRange);
    // 19.085537 is e^3 - 1, so full distance gives 1; halfway, at 24 keys, t is about 0.18 instead
    // of 0.5.
    if (curve == 1 || curve == 2)  // exponential, from 0 to 1 like the linear ones
        t = (std::exp (3.0f * t) - 1.0f) / 19.085537f;
    const float sign = curve >= 2 ? 1.0f : -1.0f;
    return static_cast<float> (depth) * sign / kMaxDepth * t;
}
} // namespace

float KeyScaling::valueAt (int key) const noexcept
{
    const int b = breakPoint + kFirstKey;
    // The break point key goes right with distance 0, so its value is 0.
    return key < b ? side (b - key, leftDepth, leftCurve) : side (key - b, rightDepth, rightCurve);
}

juce::String KeyScaling::caption() const
{
    static const char* const names[12] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    const int b = breakPoint + kFirstKey;
    return "KEY SCALING  BP " + juce::String (names[b % 12]) + juce::String (b / 12 - 2);
}

float KeyScaling::keyX (int key, float w) noexcept
{
    return static_cast<float> (key - kFirstKey) * (w - 2.0f * kMargin) / static_cast<float> (kKeys) + kMargin;
}

float KeyScaling::breakPointX (float w) const noexcept
{
    return kMargin + static_cast<float> (breakPoint) * (w - 2.0f * kMargin) / static_cast<float> (kKeys);
}
} // namespace kvui
