#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The one object per plug-in instance. JUCE's client obtains it from createPluginFilter and
// owns it; the host's audio thread calls processBlock, state calls come on the host's
// chosen thread, everything else runs on the message thread.
class VantuAudioProcessor : public juce::AudioProcessor
{
public:
    VantuAudioProcessor();
    ~VantuAudioProcessor() override;

    const juce::String getName() const override { return "Kovra"; }

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantuAudioProcessor)
};
