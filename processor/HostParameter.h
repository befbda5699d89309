#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class VantuAudioProcessor;

// What JUCE's plug-in clients see of one of the 315 parameters: an automatable value from 0
// to 1, continuous or of as many steps as it has values, whose identifier and name are the parameter's name and whose default is
// its value in the sound a fresh instance starts from. It forwards to the processor's
// index-based parameter interface, so the host, the editor and learned controllers all reach
// the sound through the same path. Any thread, as the host calls.
class HostParameter final : public juce::AudioProcessorParameterWithID
{
public:
    HostParameter (VantuAudioProcessor& owner, int position, const juce::String& parameterName, float defaultHostValue);

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override { return defaultValue; }
    int getNumSteps() const override;
    bool isDiscrete() const override;
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override { return {}; }
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;
    juce::String getCurrentValueAsText() const override;

private:
    VantuAudioProcessor& processor;
    const int controlIndex;
    const float defaultValue;
    const int numValues;  // of the parameter object; 0 when continuous
};
