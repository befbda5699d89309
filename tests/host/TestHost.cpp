/*
 * Carries a plug-in bundle from disk to a prepared instance, and takes a saved host state apart so
 * that tests can edit it. loadPrepared chains the description, the instance and prepare. For state
 * edits, splitHostState decodes the component out of the wrapper and joinHostState encodes a new
 * one into it, with withPluginDocument running both. Rendering and message pumping are passed on
 * to the shared support code.
 */
#include "TestHost.h"

#include "tests/support/MessagePump.h"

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
    // Copied out because the array deletes its descriptions on return; if the bundle holds several
    // types, the first one counts.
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
    // Only the first output bus changes: 1 gives mono, 2 gives stereo. The layout is set before
    // prepareToPlay so that the instance is prepared for the channels it will render.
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
    // Only asks about the layout and does not set it, so one instance can be tried with several
    // channel sets.
    return plugin.checkBusesLayoutSupported (layout);
}

std::unique_ptr<juce::AudioPluginInstance> loadPrepared (double sampleRate, int blockSize, int outputChannels)
{
    auto plugin = loadKovra (sampleRate, blockSize);
    // A null from loadKovra has already been reported, so it passes through without a second
    // failure.
    if (plugin != nullptr && ! prepare (*plugin, sampleRate, blockSize, outputChannels))
    {
        ADD_FAILURE() << "preparing with " << outputChannels << " output channels failed";
        return nullptr;
    }
    return plugin;
}

juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* p : plugin.getParameters())
        if (p->getName (100) == name)
            return p;
    ADD_FAILURE() << "no parameter " << name;
    return nullptr;
}

juce::AudioBuffer<float> render (juce::AudioPluginInstance& plugin, int numSamples, int blockSize,
                                 const std::vector<TimedMidi>& events, int outputChannels)
{
    return audiotest::renderInBlocks (plugin, outputChannels, numSamples, blockSize, events);
}

HostState splitHostState (const juce::MemoryBlock& hostState)
{
    HostState s;
    s.wrapper = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize()));
    // Decoding can stop at a bad character with the block partly filled, so a failure empties it
    // rather than leaving half a component.
    if (s.wrapper != nullptr)
        if (const auto* c = s.wrapper->getChildByName ("IComponent"))
            if (! s.component.fromBase64Encoding (c->getAllSubText()))
                s.component.reset();
    return s;
}

juce::MemoryBlock joinHostState (const juce::XmlElement& wrapper, const juce::MemoryBlock& component)
{
    // Edits a copy, so one wrapper can serve many components.
    juce::XmlElement w (wrapper);
    if (auto* c = w.getChildByName ("IComponent"))
    {
        // The old text must go first: getAllSubText joins the text nodes, so old and new would be
        // read back as one string.
        c->deleteAllChildElements();
        c->addTextElement (component.toBase64Encoding());
    }
    juce::MemoryBlock out;
    juce::AudioProcessor::copyXmlToBinary (w, out);
    return out;
}

std::unique_ptr<juce::XmlElement> pluginDocument (const juce::MemoryBlock& hostState)
{
    return documentOf (splitHostState (hostState).component);
}

juce::MemoryBlock withPluginDocument (const juce::MemoryBlock& hostState, const juce::XmlElement& document)
{
    const auto host = splitHostState (hostState);
    if (host.wrapper == nullptr)
        return {};
    return joinHostState (*host.wrapper, blockOf (document));
}

bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMs)
{
    return messagepump::pumpMessagesUntil (condition, timeoutMs);
}
} // namespace testhost
