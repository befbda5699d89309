/*
 * Converts one table row's integer between the processor, the host's 0..1 range and the attached
 * widgets. Reads go through current; host writes go straight to the processor, while the three
 * widget callbacks meet in applyUiValue, which tells the host as well. refreshWidgets runs the
 * other way and sends no notification, so a refresh does not come back as an edit.
 */
#include "CtrlX.h"

#include "VantuAudioProcessor.h"
#include "patches/ExtendedParameterText.h"
#include "engine/params/ExtendedParameters.h"
#include "processor/core/HostValues.h"

namespace
{
const ExtendedParameterInfo& rowOf (int parameter)
{
    return getExtendedParameterInfo (parameter);
}
} // namespace

CtrlX::CtrlX (const juce::String& parameterName, int row) : Ctrl (parameterName), parameter (row) {}

int CtrlX::current() const
{
    // Before a processor is attached the parameter reads as its row's default.
    return processor != nullptr ? processor->getExtendedParameter (parameter) : rowOf (parameter).defaultValue;
}

juce::String CtrlX::textOf (int v) const
{
    char text[64] {};
    formatExtendedParameterValue (parameter, v, text, static_cast<int> (sizeof text));
    return juce::String (text);
}

void CtrlX::setHostValue (float x)
{
    const auto& row = rowOf (parameter);
    if (processor != nullptr)
        processor->setExtendedParameter (parameter, hostvalue::extendedValueFor (x, row.minValue, row.maxValue));
}

float CtrlX::getHostValue() const
{
    const auto& row = rowOf (parameter);
    return hostvalue::extendedHostValue (current(), row.minValue, row.maxValue);
}

juce::String CtrlX::getValueText() const
{
    return textOf (current());
}

juce::String CtrlX::getTextForHostValue (float x) const
{
    const auto& row = rowOf (parameter);
    return textOf (hostvalue::extendedValueFor (x, row.minValue, row.maxValue));
}

float CtrlX::getHostValueForText (const juce::String& text) const
{
    const auto& row = rowOf (parameter);
    // getIntValue reads leading digits and gives 0 for text without any, so in a row of 1..99
    // "abc" becomes 1 and "120" becomes 99.
    const int v = juce::jlimit (row.minValue, row.maxValue, text.trim().getIntValue());
    return hostvalue::extendedHostValue (v, row.minValue, row.maxValue);
}

int CtrlX::getNumValues() const
{
    const auto& row = rowOf (parameter);
    // Both ends count: 0..3 gives 4. A row with a single value gives 0, which HostParameter treats
    // as continuous.
    return row.maxValue > row.minValue ? row.maxValue - row.minValue + 1 : 0;
}

juce::String CtrlX::getTextFromValue (double position) const
{
    return textOf (hostvalue::roundHalfAway (position));
}

void CtrlX::refreshWidgets()
{
    const int v = current();
    const int minValue = rowOf (parameter).minValue;
    if (slider != nullptr && hostvalue::roundHalfAway (std::trunc (slider->getValue())) != v)
        slider->setValue (v, juce::dontSendNotification);
    // Item ids start at 1 because JUCE uses 0 for no selection: with a minimum of -7, the value -7
    // is id 1 and 0 is id 8.
    if (comboBox != nullptr && comboBox->getSelectedId() != v - minValue + 1)
        comboBox->setSelectedId (v - minValue + 1, juce::dontSendNotification);
    if (button != nullptr && button->getToggleState() != (v != 0))
        button->setToggleState (v != 0, juce::dontSendNotification);
}

void CtrlX::sliderValueChanged (juce::Slider* s)
{
    applyUiValue (hostvalue::roundHalfAway (s->getValue()));
}

void CtrlX::comboBoxChanged (juce::ComboBox* box)
{
    // With nothing selected the id is 0 and this gives minimum - 1, which applyUiValue clamps back
    // to the minimum.
    applyUiValue (rowOf (parameter).minValue + box->getSelectedId() - 1);
}

void CtrlX::buttonClicked (juce::Button* b)
{
    applyUiValue (b->getToggleState() ? 1 : 0);
}

void CtrlX::applyUiValue (int v)
{
    const auto& row = rowOf (parameter);
    v = juce::jlimit (row.minValue, row.maxValue, v);
    // A row of 0..4 turns 3 into 0.75; a row with one value would divide by zero, so it gives 0.
    const float n = row.maxValue - row.minValue < 1
                        ? 0.0f
                        : static_cast<float> (v - row.minValue) / static_cast<float> (row.maxValue - row.minValue);
    notifyHost (n);
    if (processor != nullptr)
    {
        // The exact integer, whatever the float round trip gave.
        processor->setExtendedParameter (parameter, v);
        processor->showParameterStatus (*this, true);
    }
}
