#include "VantuAudioProcessor.h"

VantuAudioProcessor::VantuAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("output", juce::AudioChannelSet::stereo(), true))
{
}

VantuAudioProcessor::~VantuAudioProcessor() = default;

void VantuAudioProcessor::prepareToPlay (double, int) {}

void VantuAudioProcessor::releaseResources() {}

void VantuAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    buffer.clear();
}

juce::AudioProcessorEditor* VantuAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

bool VantuAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& out = layouts.getMainOutputChannelSet();
    return out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VantuAudioProcessor();
}
