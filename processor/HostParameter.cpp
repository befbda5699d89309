/*
 * Adapts one indexed parameter of the processor to JUCE's parameter class. Values, names and the
 * current text go through the processor's index-based calls, while text conversion asks the
 * parameter object directly.
 */
#include "HostParameter.h"

#include "VantuAudioProcessor.h"

// The step count is read once, here, so the parameter object must already be in the processor; a
// missing one counts as continuous.
HostParameter::HostParameter (VantuAudioProcessor& owner, int position, const juce::String& parameterName, float defaultHostValue)
    : juce::AudioProcessorParameterWithID (juce::ParameterID { parameterName }, parameterName),
      processor (owner),
      controlIndex (position),
      defaultValue (defaultHostValue),
      numValues (owner.getControl (position) != nullptr ? owner.getControl (position)->getNumValues() : 0)
{
}

float HostParameter::getValue() const
{
    return processor.getParameter (controlIndex);
}

void HostParameter::setValue (float newValue)
{
    processor.setParameter (controlIndex, newValue);
}

int HostParameter::getNumSteps() const
{
    return isDiscrete() ? numValues : juce::AudioProcessor::getDefaultNumParameterSteps();
}

bool HostParameter::isDiscrete() const
{
    // Counts of 0 and 1 are continuous; an on/off switch reports 2 and is discrete.
    return numValues > 1;
}

juce::String HostParameter::getName (int maximumStringLength) const
{
    return processor.getParameterName (controlIndex).substring (0, maximumStringLength);
}

// The current value reads as the parameter object shows it; any other value as it would.
juce::String HostParameter::getText (float normalisedValue, int maximumStringLength) const
{
    const Ctrl* c = processor.getControl (controlIndex);
    if (c == nullptr)
        return {};
    // The comparison is exact, so a value that differs in the last float bit is formatted from the
    // number passed in.
    const juce::String text = normalisedValue == c->getHostValue() ? c->getValueText() : c->getTextForHostValue (normalisedValue);
    return text.substring (0, maximumStringLength);
}

float HostParameter::getValueForText (const juce::String& text) const
{
    const Ctrl* c = processor.getControl (controlIndex);
    return c != nullptr ? c->getHostValueForText (text) : 0.0f;
}

juce::String HostParameter::getCurrentValueAsText() const
{
    return processor.getParameterText (controlIndex);
}
