#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the SETUP and About boxes draw their panels, and what sits on them. Every rectangle
// is relative to the panel's top-left corner; the panel is centred in the box.
namespace kvui::OverlayLayout
{
// A panel of that size centred in a box of width x height, the halves truncated.
inline juce::Rectangle<int> centredPanel (int width, int height, juce::Point<int> size)
{
    return { (width - size.x) / 2, (height - size.y) / 2, size.x, size.y };
}

namespace setup
{
inline const juce::Point<int> panelSize { 380, 214 };
constexpr float corner = 8.0f;
constexpr int headerStripHeight = 26;
inline const juce::Rectangle<int> title { 14, 4, 200, 18 };
inline const juce::Rectangle<int> dspTypeLabel { 24, 52, 200, 16 };
inline const juce::Rectangle<int> dspTypeBox { 24, 72, 332, 28 };
inline const juce::Point<int> description { 24, 124 };  // start of the first baseline
constexpr int descriptionWidth = 332;
inline const juce::Rectangle<int> closeButton { 276, 172, 84, 28 };
} // namespace setup

namespace about
{
inline const juce::Point<int> panelSize { 560, 450 };
constexpr float corner = 10.0f;
inline const juce::Rectangle<int> logo { 20, 18, 420, 92 };
inline const juce::Rectangle<int> redRule { 20, 118, 520, 3 };
inline const juce::Rectangle<int> tealRule { 20, 123, 520, 3 };
inline const juce::Rectangle<int> title { 24, 136, 500, 20 };
inline const juce::Point<int> description { 24, 174 };  // start of the first baseline
constexpr int descriptionWidth = 512;
// The credits, left of OK down to the foot: their heading, then their text.
inline const juce::Rectangle<int> creditsTitle { 24, 228, 416, 16 };
inline const juce::Rectangle<int> credits { 24, 248, 416, 186 };
inline const juce::Rectangle<int> okButton { 450, 404, 90, 30 };
} // namespace about
} // namespace kvui::OverlayLayout
