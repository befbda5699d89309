#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's logical canvas and where its children sit on it, identical at every zoom.
namespace kvui::EditorLayout
{
constexpr int canvasWidth = 866;
constexpr int canvasHeight = 758;                 // with the on-screen keyboard strip
constexpr int canvasHeightWithoutKeyboard = 664;  // the strip starts here

inline const juce::Rectangle<int> header { 0, 0, 866, 84 };
inline const juce::Rectangle<int> pages { 0, 84, 866, 580 };
inline const juce::Rectangle<int> keyboard { 70, 668, 790, 84 };
inline const juce::Rectangle<int> wheels { 4, 666, 62, 88 };
inline const juce::Rectangle<int> overlay { 0, 0, 866, 758 };  // the About and settings boxes

constexpr int keyboardLowestKey = 24;
constexpr float keyboardKeyWidth = 14.0f;
constexpr int keyboardBaseOctave = 4;
} // namespace kvui::EditorLayout
