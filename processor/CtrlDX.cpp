/*
 * Converts a DX7 voice byte between the host's 0..1, the widget's units and text. Reads go through
 * reload, which fetches the byte from the voice, while a host write stores it here and in the
 * voice. Widget callbacks send the value to the host first and ask for the status line afterwards.
 * Subclasses replace textOf, which the value text, the host text and the slider bubble share.
 */
#include "CtrlDX.h"

#include "VantuAudioProcessor.h"
#include "processor/core/HostValues.h"

CtrlDX::CtrlDX (const juce::String& parameterName, int numSteps, int voiceByte, int shownOffset)
    : Ctrl (parameterName), steps (numSteps), voiceOffset (voiceByte), displayOffset (shownOffset)
{
}

int CtrlDX::reload() const
{
    // With no voice byte, or before the processor is set, the last stored value stands.
    if (voiceOffset >= 0 && processor != nullptr)
        value.store (processor->readVoiceByte (voiceOffset), std::memory_order_relaxed);
    return value.load (std::memory_order_relaxed);
}

int CtrlDX::getRawValue() const
{
    return reload();
}

void CtrlDX::setHostValue (float x)
{
    const int32_t v = hostvalue::dxValueFor (x, steps);
    value.store (v, std::memory_order_relaxed);
    if (voiceOffset >= 0 && processor != nullptr)
        processor->writeVoiceByte (voiceOffset, v);
}

float CtrlDX::getHostValue() const
{
    return static_cast<float> (reload()) / static_cast<float> (steps);
}

juce::String CtrlDX::getValueText() const
{
    return textOf (reload());
}

juce::String CtrlDX::textOf (int dxValue) const
{
    return juce::String (dxValue + displayOffset);
}

juce::String CtrlDX::getTextForHostValue (float x) const
{
    return textOf (hostvalue::dxValueFor (x, steps));
}

float CtrlDX::getHostValueForText (const juce::String& text) const
{
    // With an offset of -7 and 14 steps, "3" gives (3 + 7) / 14, about 0.71. Text without a number
    // counts as 0 in display units.
    return hostvalue::clampUnit (static_cast<float> (text.trim().getIntValue() - displayOffset) / static_cast<float> (steps));
}

// The slider runs in display units: the byte plus the display offset.
juce::String CtrlDX::getTextFromValue (double position) const
{
    return textOf (hostvalue::roundHalfAway (position) - displayOffset);
}

void CtrlDX::refreshWidgets()
{
    const int v = reload();
    if (slider != nullptr)
        slider->setValue (v + displayOffset, juce::dontSendNotification);
    if (button != nullptr)
        button->setToggleState (v != 0, juce::dontSendNotification);
    // Ids count from 1, so byte v selects id v + 1; a byte past the list selects the last id.
    if (comboBox != nullptr)
        comboBox->setSelectedId (std::min (v + 1, comboBox->getNumItems()), juce::dontSendNotification);
}

void CtrlDX::sliderValueChanged (juce::Slider* s)
{
    // The fraction is cut toward zero in display units, before the offset comes off: with an
    // offset of -7, -2.7 becomes -2 and then byte 5.
    const int position = hostvalue::roundHalfAway (std::trunc (s->getValue()));
    notifyHost (static_cast<float> (position - displayOffset) / static_cast<float> (steps));
    updateStatusText();
}

void CtrlDX::comboBoxChanged (juce::ComboBox* box)
{
    // With nothing selected the id is 0 and the result negative, which notifyHost clamps to 0.
    notifyHost (static_cast<float> (box->getSelectedId() - 1) / static_cast<float> (steps));
    updateStatusText();
}

void CtrlDX::buttonClicked (juce::Button* b)
{
    // On means byte 1, not the top of the range, hence the division by steps.
    notifyHost ((b->getToggleState() ? 1.0f : 0.0f) / static_cast<float> (steps));
    updateStatusText();
}

void CtrlDX::applyUiValue (float dxValue)
{
    notifyHost (dxValue / static_cast<float> (steps));
    updateStatusText();
}

void CtrlDX::updateStatusText()
{
    if (processor != nullptr)
        processor->showParameterStatus (*this, false);
}

//==============================================================================

CtrlDXLabel::CtrlDXLabel (const juce::String& parameterName, int numSteps, int voiceByte, int shownOffset,
                          const juce::StringArray& valueLabels)
    : CtrlDX (parameterName, numSteps, voiceByte, shownOffset), labels (valueLabels)
{
}

juce::String CtrlDXLabel::textOf (int dxValue) const
{
    return juce::isPositiveAndBelow (dxValue, labels.size()) ? labels[dxValue] : juce::String();
}

float CtrlDXLabel::getHostValueForText (const juce::String& text) const
{
    // A label must match in full, case included; other text is read as a number.
    const int label = labels.indexOf (text.trim());
    return label >= 0 ? hostvalue::clampUnit (static_cast<float> (label) / static_cast<float> (steps))
                      : CtrlDX::getHostValueForText (text);
}

juce::String CtrlDXOpMode::textOf (int dxValue) const
{
    return dxValue == 0 ? "RATIO" : "FIXED";
}

juce::String CtrlDXSwitch::textOf (int dxValue) const
{
    return dxValue == 0 ? "OFF" : "ON";
}

juce::String CtrlDXTranspose::textOf (int dxValue) const
{
    return juce::String (dxValue - 24);
}

juce::String CtrlDXBreakpoint::textOf (int dxValue) const
{
    static const char* const notes[12] = { "A", "A#", "B", "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#" };
    const int v = std::max (dxValue, 0);
    // Names start at A but octaves turn at C, three steps later, so 9 is added before dividing:
    // byte 2 gives B-1 and byte 3 gives C0.
    return juce::String (notes[v % 12]) + juce::String ((v + 9) / 12 - 1);
}
