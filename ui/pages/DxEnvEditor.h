#pragma once

#include "DxEnvelopeGeometry.h"

#include <juce_gui_basics/juce_gui_basics.h>

class CtrlDX;
class VantuAudioProcessor;

namespace kvui
{
// A DX7 envelope, an operator's or the pitch envelope, with its four points to drag: up and
// down set a level, left and right its rate. A drag writes a rate or level only when it
// changes, through its parameter object. Message thread.
class DxEnvEditor : public juce::Component
{
public:
    static constexpr int kPitchEnvelope = 0;

    explicit DxEnvEditor (VantuAudioProcessor* processor);

    // 0: the pitch envelope; 1..6: that operator's.
    void setOperator (int n);
    int getOperator() const noexcept { return op; }
    int getDraggedPoint() const noexcept { return dragged; }

    // The envelope's six points in this editor as the voice holds it now.
    std::array<juce::Point<float>, 6> currentPoints() const noexcept;
    // "R 99 99 99 99   L 99 99 99 0"
    juce::String valuesText() const;
    // "PITCH EG" or the operator's help text.
    juce::String captionText() const;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    DxEnvelopeGeometry geometry() const noexcept;
    void readEnvelope (int rates[4], int levels[4]) const noexcept;
    CtrlDX* rateControl (int i) const noexcept;
    CtrlDX* levelControl (int i) const noexcept;

    VantuAudioProcessor* const processor;
    int op = kPitchEnvelope;
    int dragged = -1;

    JUCE_DECLARE_NON_COPYABLE (DxEnvEditor)
};
} // namespace kvui
