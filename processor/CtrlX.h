#pragma once

#include "Ctrl.h"

// One extended parameter (a row of the extended-parameter table) as a host parameter: host
// value = (v - min) / (max - min), text from the row's display format.
class CtrlX : public Ctrl
{
public:
    CtrlX (const juce::String& parameterName, int row);

    void sliderValueChanged (juce::Slider*) override;
    void setHostValue (float x) override;
    float getHostValue() const override;
    juce::String getValueText() const override;
    juce::String getTextFromValue (double position) const override;
    void refreshWidgets() override;
    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;
    juce::String getTextForHostValue (float x) const override;
    float getHostValueForText (const juce::String& text) const override;
    int getNumValues() const override;

    // Message thread (widgets, routing presets, editor views): sets exactly v (clamped to the
    // row) through one host gesture, and shows it in the status line, editor or not.
    void applyUiValue (int v);

    const int parameter;  // extended-parameter row 0..158

private:
    int current() const;
    juce::String textOf (int v) const;
};
