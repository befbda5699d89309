#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the FMX view's parts sit, in its own coordinates (858 x 576), and the areas a press
// is tested against.
namespace kvui::FmxViewLayout
{
inline const juce::Rectangle<int> matrixPanel { 4, 4, 334, 214 };
inline const juce::Rectangle<int> operatorPanel { 342, 4, 516, 214 };
inline const juce::Rectangle<int> filterPanel { 4, 222, 334, 150 };
inline const juce::Rectangle<int> lfoPanel { 4, 376, 334, 200 };
inline const juce::Rectangle<int> envelopePanel { 342, 222, 516, 354 };

inline const juce::Rectangle<int> monoButton { 752, 128, 90, 20 };
inline const juce::Rectangle<int> loopButton { 732, 270, 56, 16 };
inline const juce::Rectangle<int> tempoButton { 792, 270, 56, 16 };
inline const juce::Rectangle<int> lfo1Box { 60, 400, 112, 20 };
inline const juce::Rectangle<int> lfo2Box { 220, 400, 112, 20 };
constexpr int knobWidth = 44, knobHeight = 40;

// Matrix: rows (sources A..Z) 18 apart from y 44, columns (targets A..Z, OUT, PAN) 29 apart
// from x 34.
inline juce::Rectangle<int> matrixCell (int row, int column) { return { 35 + 29 * column, 45 + 18 * row, 27, 16 }; }
// Operator table rows, 18 apart from y 44; column k starts at tableColumnX[k].
constexpr int tableColumnX[] = { 348, 378, 474, 548, 630, 688 };
inline int tableRowY (int row) { return 44 + 18 * row; }
// Envelope tabs A..Z and PITCH.
inline juce::Rectangle<int> envelopeTab (int t) { return { 346 + 56 * t, 244, 52, 18 }; }
inline juce::Rectangle<int> envelopeBox (bool pitch) { return { 346, 268, 506, pitch ? 300 : 196 }; }
inline const juce::Rectangle<int> curveBox { 346, 470, 506, 98 };
// The text lines inside the graphs, which no point may cover.
inline const juce::Rectangle<int> statusLine { 354, 272, 370, 12 };
inline const juce::Rectangle<int> curveCaption { 354, 473, 400, 12 };
} // namespace kvui::FmxViewLayout
