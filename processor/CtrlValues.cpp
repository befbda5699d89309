/*
 * Each class maps the host's 0..1 float to one processor value and back. Setters write straight to
 * the processor and getters read it again, so the host sees what was stored rather than what it
 * sent. The text for a value not yet set takes the same conversion without writing anything.
 * Widgets are refreshed with dontSendNotification, otherwise a refresh would come back as a user
 * edit.
 */
#include "CtrlValues.h"

#include "VantuAudioProcessor.h"
#include "processor/core/HostValues.h"

CtrlFloat::CtrlFloat (const juce::String& parameterName, RelaxedAtomic<float>* value) : Ctrl (parameterName), target (value) {}

void CtrlFloat::setHostValue (float x)
{
    target->store (x);
}

float CtrlFloat::getHostValue() const
{
    return target->load();
}

juce::String CtrlFloat::getValueText() const
{
    return juce::String (target->load());
}

juce::String CtrlFloat::getTextForHostValue (float x) const
{
    return juce::String (x);
}

void CtrlFloat::refreshWidgets()
{
    if (slider != nullptr)
        slider->setValue (target->load(), juce::dontSendNotification);
}

//==============================================================================

CtrlTune::CtrlTune (const juce::String& parameterName, VantuAudioProcessor* tuneOwner) : Ctrl (parameterName), owner (tuneOwner) {}

void CtrlTune::setHostValue (float x)
{
    owner->synthControls.masterTune = hostvalue::masterTuneFor (x);
}

float CtrlTune::getHostValue() const
{
    return hostvalue::tuneHostValue (owner->synthControls.masterTune);
}

juce::String CtrlTune::getValueText() const
{
    // Stretches 0..1 to -1..1 for display: host value 0.5 reads 0 and 0.75 reads 0.5.
    return juce::String (2.0f * getHostValue() - 1.0f);
}

juce::String CtrlTune::getTextForHostValue (float x) const
{
    // Converts x to a master tune and back first, so the text is the one getValueText would give
    // after setting x.
    return juce::String (2.0f * hostvalue::tuneHostValue (hostvalue::masterTuneFor (x)) - 1.0f);
}

void CtrlTune::refreshWidgets()
{
    if (slider != nullptr)
        slider->setValue (getHostValue(), juce::dontSendNotification);
}

//==============================================================================

CtrlMonoPoly::CtrlMonoPoly (const juce::String& parameterName, VantuAudioProcessor* modeOwner) : Ctrl (parameterName), owner (modeOwner) {}

void CtrlMonoPoly::setHostValue (float x)
{
    // An exact comparison, the same as in getTextForHostValue: 0.99 sets poly and also reads POLY.
    const bool mono = x == 1.0f;
    if (mono != owner->isMonoMode())
        owner->setVoiceMode (mono);
}

float CtrlMonoPoly::getHostValue() const
{
    return owner->isMonoMode() ? 1.0f : 0.0f;
}

juce::String CtrlMonoPoly::getValueText() const
{
    return owner->isMonoMode() ? "MONO" : "POLY";
}

juce::String CtrlMonoPoly::getTextForHostValue (float x) const
{
    return x == 1.0f ? "MONO" : "POLY";
}

void CtrlMonoPoly::refreshWidgets()
{
    if (button != nullptr)
        button->setToggleState (owner->isMonoMode(), juce::dontSendNotification);
}

//==============================================================================

CtrlOpSwitch::CtrlOpSwitch (const juce::String& parameterName, RelaxedAtomic<char>* character)
    : Ctrl (parameterName), switchChar (character)
{
}

// Any value but 0 switches on, NaN included.
void CtrlOpSwitch::setHostValue (float x)
{
    // The character must be stored before the mask write below, which passes -1 and no switch
    // state of its own.
    switchChar->store (x == 0.0f ? '0' : '1');
    updateStatusText();
    if (processor != nullptr)
        processor->writeVoiceByte (dx7::kOperatorMaskByte, -1);
}

float CtrlOpSwitch::getHostValue() const
{
    // Only '0' is off; any other character counts as on, here as in the text and the button.
    return switchChar->load() == '0' ? 0.0f : 1.0f;
}

juce::String CtrlOpSwitch::textOf (bool on) const
{
    return name + (on ? " ON" : " OFF");
}

juce::String CtrlOpSwitch::getValueText() const
{
    return textOf (switchChar->load() != '0');
}

juce::String CtrlOpSwitch::getTextForHostValue (float x) const
{
    return textOf (x != 0.0f);
}

void CtrlOpSwitch::refreshWidgets()
{
    if (button != nullptr)
        button->setToggleState (switchChar->load() != '0', juce::dontSendNotification);
}

void CtrlOpSwitch::updateStatusText()
{
    // Without a processor the switch still changes, it just shows no status.
    if (processor != nullptr)
        processor->showParameterStatus (*this, false);
}
