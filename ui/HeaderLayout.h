#pragma once

#include <juce_graphics/juce_graphics.h>

// Where everything in the header (866 x 84) sits and is painted.
namespace kvui::HeaderLayout
{
inline const juce::Rectangle<int> logo { 4, 2, 250, 52 };
inline juce::Rectangle<int> tab (int i) { return { 6 + 102 * i, 56, 98, 26 }; }
inline const juce::Rectangle<int> favoriteButton { 538, 10, 28, 36 };
inline const juce::Rectangle<int> presetButton { 570, 10, 26, 36 };
inline const juce::Rectangle<int> prevButton { 604, 10, 28, 36 };
inline const juce::Rectangle<int> nextButton { 634, 10, 28, 36 };
inline const juce::Rectangle<int> dxButton { 676, 10, 40, 36 };
inline const juce::Rectangle<int> fmxButton { 718, 10, 44, 36 };
inline const juce::Rectangle<int> setupButton { 772, 6, 88, 22 };
inline const juce::Rectangle<int> aboutButton { 772, 31, 88, 22 };

// Painted: the top band with its two rules, the display and the captions.
constexpr int bandHeight = 54;
inline const juce::Rectangle<float> displayBezel { 259.0f, 3.0f, 276.0f, 50.0f };
inline const juce::Rectangle<float> displayGlass { 262.0f, 6.0f, 270.0f, 44.0f };
inline const juce::Rectangle<int> displayLine1 { 270, 9, 254, 20 };
inline const juce::Rectangle<int> displayLine2 { 270, 29, 254, 18 };
inline const juce::Rectangle<int> programCaption { 570, 46, 92, 9 };
inline const juce::Rectangle<int> modeCaption { 676, 46, 86, 9 };
} // namespace kvui::HeaderLayout
