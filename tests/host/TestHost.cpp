#include "TestHost.h"

#include <gtest/gtest.h>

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
} // namespace testhost
