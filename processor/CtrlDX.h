#pragma once

#include "Ctrl.h"

// A DX7 voice byte of 0..steps as a host parameter: host value = byte / steps, shown with
// `displayOffset` added. The byte is read afresh from the current voice at every read; a
// negative voice offset keeps the value here alone.
class CtrlDX : public Ctrl
{
public:
    CtrlDX (const juce::String& parameterName, int numSteps, int voiceByte, int shownOffset);

    void sliderValueChanged (juce::Slider*) override;
    void setHostValue (float x) override;
    float getHostValue() const override;
    juce::String getValueText() const override;
    juce::String getTextFromValue (double position) const override;
    void refreshWidgets() override;
    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;
    void updateStatusText() override;
    juce::String getTextForHostValue (float x) const override;
    float getHostValueForText (const juce::String& text) const override;
    int getNumValues() const override { return steps + 1; }

    // Any thread: the value in DX units.
    int getRawValue() const;
    // Message thread (the envelope view): a value in DX units, sent as one gesture.
    void applyUiValue (float dxValue);

    const int steps;
    const int voiceOffset;
    const int displayOffset;

protected:
    // The text of a value in DX units; subclasses show labels, names or notes.
    virtual juce::String textOf (int dxValue) const;

private:
    int reload() const;
    mutable std::atomic<int32_t> value { 0 };
};

// A value chosen from a list of labels ("TRIANGE" .. "S&HOLD", "-LN" .. "+LN").
class CtrlDXLabel : public CtrlDX
{
public:
    CtrlDXLabel (const juce::String& parameterName, int numSteps, int voiceByte, int shownOffset,
                 const juce::StringArray& valueLabels);
    float getHostValueForText (const juce::String& text) const override;
    const juce::StringArray labels;

protected:
    juce::String textOf (int dxValue) const override;
};

// Operator mode: "RATIO" or "FIXED".
class CtrlDXOpMode : public CtrlDX
{
public:
    using CtrlDX::CtrlDX;

protected:
    juce::String textOf (int dxValue) const override;
};

// An on/off byte: "OFF" or "ON".
class CtrlDXSwitch : public CtrlDX
{
public:
    using CtrlDX::CtrlDX;

protected:
    juce::String textOf (int dxValue) const override;
};

// Transpose in semitones around 24.
class CtrlDXTranspose : public CtrlDX
{
public:
    using CtrlDX::CtrlDX;

protected:
    juce::String textOf (int dxValue) const override;
};

// Keyboard scaling break point as a note name, A-1 (0) to C8 (99).
class CtrlDXBreakpoint : public CtrlDX
{
public:
    using CtrlDX::CtrlDX;

protected:
    juce::String textOf (int dxValue) const override;
};
