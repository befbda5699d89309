#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstring>
#include <vector>

// Rendering a processor in host blocks and checking what came out: shared by the tests that
// construct the processor and those that load the built plug-in.
namespace audiotest
{
struct TimedMidi
{
    int sample;  // position from the start of the render
    juce::MidiMessage message;
};

// Renders numSamples in host blocks of blockSize, delivering each event in the block that
// holds its position. Returns the whole output.
inline juce::AudioBuffer<float> renderInBlocks (juce::AudioProcessor& processor, int channels, int numSamples,
                                                int blockSize, const std::vector<TimedMidi>& events)
{
    juce::AudioBuffer<float> out (channels, numSamples);
    juce::AudioBuffer<float> block (channels, blockSize);
    juce::MidiBuffer midi;
    for (int start = 0; start < numSamples; start += blockSize)
    {
        const int n = std::min (blockSize, numSamples - start);
        block.setSize (channels, n, false, false, true);
        block.clear();
        midi.clear();
        for (const auto& e : events)
            if (e.sample >= start && e.sample < start + n)
                midi.addEvent (e.message, e.sample - start);
        processor.processBlock (block, midi);
        for (int ch = 0; ch < channels; ++ch)
            out.copyFrom (ch, start, block, ch, 0, n);
    }
    return out;
}

// Index of the first sample of any channel that is not exactly 0, or -1.
inline int firstNonZeroSample (const juce::AudioBuffer<float>& buffer)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            if (buffer.getSample (ch, i) != 0.0f)
                return i;
    return -1;
}

// Whether every sample is finite.
inline bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (ch, i)))
                return false;
    return true;
}

// Root mean square of samples [start, start + count) over all channels.
inline double rms (const juce::AudioBuffer<float>& buffer, int start, int count)
{
    double sum = 0.0;
    int n = 0;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = start; i < start + count && i < buffer.getNumSamples(); ++i, ++n)
            sum += static_cast<double> (buffer.getSample (ch, i)) * buffer.getSample (ch, i);
    return n > 0 ? std::sqrt (sum / n) : 0.0;
}

// Whether two buffers hold the same samples, bit for bit.
inline bool bitIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * static_cast<size_t> (a.getNumSamples())) != 0)
            return false;
    return true;
}
} // namespace audiotest
