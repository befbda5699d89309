#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the WAVES page's parts sit, in page coordinates (866 x 580).
namespace kvui::WavesLayout
{
inline const juce::Rectangle<int> waveSection { 4, 4, 858, 420 };
inline const juce::Rectangle<int> userSection { 4, 424, 858, 152 };
inline const juce::Rectangle<int> fmxWaves { 4, 4, 858, 420 };  // over the first section
inline const juce::Rectangle<int> userWaveEditor { 16, 450, 600, 118 };
constexpr int choiceWidth = 262;

// Operator n = i + 1 (i = 0..5): three columns of 282, two rows 194 apart.
inline int column (int i) { return 14 + 282 * (i % 3); }
inline int rowOffset (int i) { return i < 3 ? 0 : 194; }
inline juce::Rectangle<int> roleLabel (int i) { return { column (i), 32 + rowOffset (i), 262, 16 }; }
inline juce::Rectangle<int> waveIcon (int i) { return { column (i), 50 + rowOffset (i), 262, 112 }; }
inline juce::Point<int> waveChoice (int i) { return { column (i), 168 + rowOffset (i) }; }

// Tool button k = 0..7: two columns, four rows.
inline juce::Rectangle<int> toolButton (int k) { return { 628 + 116 * (k % 2), 450 + 30 * (k / 2), 110, 26 }; }

// In the FMX waves view (its own coordinates): operator i = 0..5 at (x, y), the area a click
// steps its wave in (wave box and label).
inline juce::Point<int> fmxOperator (int i) { return { 10 + 282 * (i % 3), i < 3 ? 28 : 222 }; }
inline juce::Rectangle<int> fmxClickArea (int i) { return { 10 + 282 * (i % 3), 46 + 194 * (i / 3), 262, 140 }; }
} // namespace kvui::WavesLayout
