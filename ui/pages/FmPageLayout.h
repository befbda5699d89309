#pragma once

#include <juce_graphics/juce_graphics.h>

// Where everything on the FM page (866 x 580) and on its operator rows (552 x 38) sits.
namespace kvui::FmPageLayout
{
// Sections.
inline const juce::Rectangle<int> algorithmSection { 4, 4, 296, 300 };
inline const juce::Rectangle<int> lfoSection { 4, 304, 296, 140 };
inline const juce::Rectangle<int> pitchSection { 4, 444, 296, 136 };
inline const juce::Rectangle<int> operatorsSection { 300, 4, 562, 274 };
inline const juce::Rectangle<int> detailSection { 300, 278, 562, 302 };
constexpr int detailSectionIndex = 4;

// "Algorithm": the diagram or the matrix in one place, the matrix controls, the globals.
inline const juce::Rectangle<int> algorithmView { 14, 28, 276, 146 };
inline const juce::Rectangle<int> matrixButton { 14, 177, 84, 19 };
inline const juce::Rectangle<int> templateBox { 102, 177, 188, 19 };
inline juce::Rectangle<int> globalKnob (int i) { return { 12 + 68 * i, 198, 66, 66 }; }  // ALGORITHM, FEEDBACK, TRANSPOSE, TUNE
inline const juce::Rectangle<int> oscSyncToggle { 14, 270, 136, 26 };
inline const juce::Rectangle<int> monoToggle { 156, 270, 134, 26 };

// The FMX view covers the page for a sound with an FMX program.
inline const juce::Rectangle<int> fmxView { 4, 4, 858, 576 };

// "DX LFO": SPEED, DELAY, PITCH, AMP, P.SENS (overlapping by 2), WAVE and KEY SYNC.
inline juce::Rectangle<int> lfoKnob (int i) { return { 10 + 56 * i, 328, 58, 62 }; }
inline const juce::Rectangle<int> lfoWave { 14, 394, 150, 40 };
inline const juce::Rectangle<int> lfoSyncToggle { 176, 407, 112, 26 };

// "Pitch EG".
inline const juce::Rectangle<int> pitchEnvelope { 14, 468, 276, 104 };

// "Operators": the column headers and rows 1..6.
inline juce::Rectangle<int> operatorRow (int n) { return { 306, 39 * n, 552, 38 }; }
inline juce::Rectangle<int> knobHeader (int i) { return { 505 + 37 * i, 26, 45, 12 }; }  // COARSE .. BOOST
inline const juce::Rectangle<int> onHeader { 310, 26, 38, 12 };
inline const juce::Rectangle<int> operatorHeader { 352, 26, 47, 12 };  // ends before FREQ/WAVE
inline const juce::Rectangle<int> frequencyHeader { 402, 26, 56, 12 };
inline const juce::Rectangle<int> modeHeader { 458, 26, 48, 12 };

// "Operator detail": the selected operator's envelope and keyboard scaling.
inline const juce::Rectangle<int> operatorEnvelope { 312, 302, 300, 196 };
inline const juce::Rectangle<int> keyScaling { 620, 302, 232, 112 };
inline juce::Rectangle<int> envelopeKnob (int i) { return { 312 + 37 * i, 504, 37, 66 }; }  // R1..R4, L1..L4
inline juce::Rectangle<int> scalingKnob (int j) { return { 620 + 58 * j, 418, 58, 64 }; }   // BRK PT .. RATE SC
inline const juce::Rectangle<int> leftCurve { 622, 488, 110, 40 };
inline const juce::Rectangle<int> rightCurve { 740, 488, 110, 40 };
} // namespace kvui::FmPageLayout

// An operator row, in its own coordinates.
namespace kvui::OpRowLayout
{
inline const juce::Rectangle<int> onToggle { 4, 7, 38, 24 };
inline const juce::Rectangle<int> modeToggle { 152, 7, 48, 24 };
inline juce::Rectangle<int> knob (int i, int rowHeight) { return { 203 + 37 * i, 0, 37, rowHeight }; }  // COARSE .. BOOST
inline const juce::Rectangle<int> name { 46, 3, 50, 16 };
inline const juce::Rectangle<int> role { 46, 20, 50, 12 };
inline const juce::Rectangle<int> waveBox { 94, 17, 56, 16 };
inline const juce::Rectangle<int> waveName { 106, 17, 44, 16 };
inline const juce::Rectangle<int> frequency { 96, 3, 56, 16 };
inline juce::Rectangle<int> meter (int rowHeight) { return { 540, 5, 8, rowHeight - 11 }; }
} // namespace kvui::OpRowLayout
