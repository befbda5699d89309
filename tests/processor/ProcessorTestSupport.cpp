#include "ProcessorTestSupport.h"

#include <cmath>
#include <cstring>

namespace kovratest
{
PreparedProcessor::PreparedProcessor (double sampleRate, int blockSize, int outputChannels)
    : processor (std::make_unique<VantuAudioProcessor>()), channels (outputChannels)
{
    auto layout = processor->getBusesLayout();
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::canonicalChannelSet (outputChannels);
    processor->setBusesLayout (layout);
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
}

juce::AudioBuffer<float> PreparedProcessor::render (int numSamples, int blockSize, const std::vector<TimedMidi>& events)
{
    juce::AudioBuffer<float> out (channels, numSamples);
    juce::AudioBuffer<float> buffer (channels, blockSize);
    juce::MidiBuffer midi;
    for (int start = 0; start < numSamples; start += blockSize)
    {
        const int n = std::min (blockSize, numSamples - start);
        buffer.setSize (channels, n, false, false, true);
        buffer.clear();
        midi.clear();
        for (const auto& e : events)
            if (e.sample >= start && e.sample < start + n)
                midi.addEvent (e.message, e.sample - start);
        processor->processBlock (buffer, midi);
        for (int ch = 0; ch < channels; ++ch)
            out.copyFrom (ch, start, buffer, ch, 0, n);
    }
    return out;
}

juce::AudioBuffer<float> PreparedProcessor::block (int n, const std::vector<TimedMidi>& events)
{
    juce::AudioBuffer<float> buffer (channels, n);
    buffer.clear();
    juce::MidiBuffer midi;
    for (const auto& e : events)
        midi.addEvent (e.message, e.sample);
    processor->processBlock (buffer, midi);
    return buffer;
}

juce::MidiMessage noteOn (int channel, int key, int velocity)
{
    return juce::MidiMessage::noteOn (channel, key, static_cast<juce::uint8> (velocity));
}

juce::MidiMessage noteOff (int channel, int key)
{
    return juce::MidiMessage::noteOff (channel, key);
}

juce::MidiMessage cc (int channel, int number, int value)
{
    return juce::MidiMessage::controllerEvent (channel, number, value);
}

std::vector<int> heldSlots (const VantuAudioProcessor& p)
{
    std::vector<int> slots;
    for (int s = 0; s < VantuAudioProcessor::kNumVoiceSlots; ++s)
        if (p.voiceSlots[s].keyHeld)
            slots.push_back (s);
    return slots;
}

std::vector<int> renderingSlots (const VantuAudioProcessor& p)
{
    std::vector<int> slots;
    for (int s = 0; s < VantuAudioProcessor::kNumVoiceSlots; ++s)
        if (p.voiceSlots[s].rendering)
            slots.push_back (s);
    return slots;
}

int firstNonZeroSample (const juce::AudioBuffer<float>& buffer)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            if (buffer.getSample (ch, i) != 0.0f)
                return i;
    return -1;
}

double rms (const juce::AudioBuffer<float>& buffer, int start, int count)
{
    double sum = 0.0;
    int n = 0;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = start; i < start + count && i < buffer.getNumSamples(); ++i, ++n)
            sum += static_cast<double> (buffer.getSample (ch, i)) * buffer.getSample (ch, i);
    return n > 0 ? std::sqrt (sum / n) : 0.0;
}

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (ch, i)))
                return false;
    return true;
}

bool bitIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * static_cast<size_t> (a.getNumSamples())) != 0)
            return false;
    return true;
}
} // namespace kovratest
