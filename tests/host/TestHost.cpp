#include "TestHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace juce
{
// The message loop's own step (Linux), which JUCE declares only for its dispatch loops.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace testhost
{
juce::String bundlePath()
{
    return KOVRA_VST3_BUNDLE;
}

juce::PluginDescription describeKovra()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundlePath());
    if (found.isEmpty())
    {
        ADD_FAILURE() << "no plug-in found in " << bundlePath();
        return {};
    }
    return *found[0];
}

std::unique_ptr<juce::AudioPluginInstance> loadKovra (double sampleRate, int blockSize)
{
    juce::VST3PluginFormat format;
    juce::String error;
    auto plugin = format.createInstanceFromDescription (describeKovra(), sampleRate, blockSize, error);
    if (plugin == nullptr)
        ADD_FAILURE() << "loading " << bundlePath() << " failed: " << error;
    return plugin;
}

bool prepare (juce::AudioPluginInstance& plugin, double sampleRate, int blockSize, int outputChannels)
{
    auto layout = plugin.getBusesLayout();
    if (layout.outputBuses.isEmpty())
        return false;
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::canonicalChannelSet (outputChannels);
    if (! plugin.setBusesLayout (layout))
        return false;
    plugin.setRateAndBufferSizeDetails (sampleRate, blockSize);
    plugin.prepareToPlay (sampleRate, blockSize);
    return true;
}

bool acceptsOutput (juce::AudioPluginInstance& plugin, const juce::AudioChannelSet& output)
{
    auto layout = plugin.getBusesLayout();
    if (layout.outputBuses.isEmpty())
        return false;
    layout.outputBuses.getReference (0) = output;
    return plugin.checkBusesLayoutSupported (layout);
}

std::unique_ptr<juce::AudioPluginInstance> loadPrepared (double sampleRate, int blockSize, int outputChannels)
{
    auto plugin = loadKovra (sampleRate, blockSize);
    if (plugin != nullptr && ! prepare (*plugin, sampleRate, blockSize, outputChannels))
    {
        ADD_FAILURE() << "preparing with " << outputChannels << " output channels failed";
        return nullptr;
    }
    return plugin;
}

juce::AudioBuffer<float> render (juce::AudioPluginInstance& plugin, int numSamples, int blockSize,
                                 const std::vector<TimedMidi>& events, int outputChannels)
{
    juce::AudioBuffer<float> out (outputChannels, numSamples);
    juce::AudioBuffer<float> block (outputChannels, blockSize);
    juce::MidiBuffer midi;
    for (int start = 0; start < numSamples; start += blockSize)
    {
        const int n = std::min (blockSize, numSamples - start);
        block.setSize (outputChannels, n, false, false, true);
        block.clear();
        midi.clear();
        for (const auto& e : events)
            if (e.sample >= start && e.sample < start + n)
                midi.addEvent (e.message, e.sample - start);
        plugin.processBlock (block, midi);
        for (int ch = 0; ch < outputChannels; ++ch)
            out.copyFrom (ch, start, block, ch, 0, n);
    }
    return out;
}
int firstNonZeroSample (const juce::AudioBuffer<float>& buffer)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            if (buffer.getSample (ch, i) != 0.0f)
                return i;
    return -1;
}

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (ch, i)))
                return false;
    return true;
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

bool bitIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * static_cast<size_t> (a.getNumSamples())) != 0)
            return false;
    return true;
}

bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    return true;
}
} // namespace testhost
