#pragma once

#include "MatrixGeometry.h"

#include <juce_gui_basics/juce_gui_basics.h>

class VantuAudioProcessor;

namespace kvui
{
// The free operator matrix: six rows of modulators, six target columns and the note output.
// Drag a cell up or down to change it, double-click to switch it on or off, right-click to
// clear it; every change goes through the cell's parameter object. Message thread.
class MatrixView : public juce::Component, public juce::SettableTooltipClient
{
public:
    explicit MatrixView (VantuAudioProcessor* processor);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    MatrixGeometry geometry() const noexcept;
    void apply (MatrixCell cell, int value);

    VantuAudioProcessor* const processor;
    MatrixCell dragged;  // until the next mouse-down
    int dragStartValue = 0, dragStartY = 0;

    JUCE_DECLARE_NON_COPYABLE (MatrixView)
};
} // namespace kvui
