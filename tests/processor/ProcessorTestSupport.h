#pragma once

#include "processor/VantuAudioProcessor.h"

#include <memory>
#include <vector>

namespace kovratest
{
struct TimedMidi
{
    int sample;  // from the start of the render
    juce::MidiMessage message;
};

// A processor built and prepared as a host would, with helpers to render it.
struct PreparedProcessor
{
    explicit PreparedProcessor (double sampleRate = 48000.0, int blockSize = 512, int outputChannels = 2);

    // Renders numSamples in host blocks of blockSize; each event goes into the block that
    // holds its position. Returns the whole output.
    juce::AudioBuffer<float> render (int numSamples, int blockSize, const std::vector<TimedMidi>& events = {});

    // One block of n samples with the given events (positions within the block).
    juce::AudioBuffer<float> block (int n, const std::vector<TimedMidi>& events = {});

    std::unique_ptr<VantuAudioProcessor> processor;
    int channels;

    VantuAudioProcessor* operator->() { return processor.get(); }
};

juce::MidiMessage noteOn (int channel, int key, int velocity = 100);
juce::MidiMessage noteOff (int channel, int key);
juce::MidiMessage cc (int channel, int number, int value);

// Slots whose key is held / that render.
std::vector<int> heldSlots (const VantuAudioProcessor& p);
std::vector<int> renderingSlots (const VantuAudioProcessor& p);

int firstNonZeroSample (const juce::AudioBuffer<float>& buffer);
double rms (const juce::AudioBuffer<float>& buffer, int start, int count);
bool allFinite (const juce::AudioBuffer<float>& buffer);
bool bitIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b);
} // namespace kovratest
