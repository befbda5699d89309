#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kvui
{
// An operator's keyboard level scaling as the FM page draws it over the 88 keys A-1 (MIDI
// 21) to C7 (108): break point 0..99 (key break point + 21), depths 0..99, curves 0 "-LIN",
// 1 "-EXP", 2 "+EXP", 3 "+LIN".
struct KeyScaling
{
    static constexpr int kFirstKey = 21, kLastKey = 108, kKeys = 88;
    static constexpr int kRange = 48;  // keys from the break point to full depth

    int breakPoint = 0, leftDepth = 0, rightDepth = 0, leftCurve = 0, rightCurve = 0;

    // -1..1 at key k: positive raises the level.
    float valueAt (int key) const noexcept;
    // "KEY SCALING  BP " and the break point's note, octaves from -1 (break point 0: A-1).
    juce::String caption() const;

    // The left edge of key k in a view w wide, and the break point's marker.
    static float keyX (int key, float w) noexcept;
    float breakPointX (float w) const noexcept;
};
} // namespace kvui
