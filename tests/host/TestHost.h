#pragma once

#include "tests/support/AudioRendering.h"
#include "tests/support/StateBlobs.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

// Loads the built Kovra.vst3 bundle through JUCE's VST 3 hosting classes, as a DAW does.
// Every call runs on the test's main thread, which is JUCE's message thread.
namespace testhost
{
// Absolute path of the bundle under test.
juce::String bundlePath();

// The bundle's plug-in description, as a host's scan reads it.
juce::PluginDescription describeKovra();

// A fresh instance; fails the calling test (and returns null) when the bundle does not load.
std::unique_ptr<juce::AudioPluginInstance> loadKovra (double sampleRate = 48000.0, int blockSize = 512);

// Enables the main output with the given channel count and prepares the instance.
bool prepare (juce::AudioPluginInstance& plugin, double sampleRate, int blockSize, int outputChannels = 2);

// Whether the instance accepts a main output of the given channel set (and no input).
bool acceptsOutput (juce::AudioPluginInstance& plugin, const juce::AudioChannelSet& output);

// A fresh instance, prepared: fails the calling test (and returns null) when it cannot be.
std::unique_ptr<juce::AudioPluginInstance> loadPrepared (double sampleRate, int blockSize, int outputChannels = 2);

// The instance's parameter whose name (as the host reads it) is `name`; fails the calling
// test (and returns null) when there is none.
juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name);

using audiotest::TimedMidi;

// Renders numSamples in host blocks of blockSize, delivering each event in the block that
// holds its position. Returns the whole output.
juce::AudioBuffer<float> render (juce::AudioPluginInstance& plugin, int numSamples, int blockSize,
                                 const std::vector<TimedMidi>& events = {}, int outputChannels = 2);

using audiotest::allFinite;
using audiotest::bitIdentical;
using audiotest::firstNonZeroSample;
using audiotest::rms;

using audiotest::blockOf;
using audiotest::documentOf;
using audiotest::encoded;
using audiotest::restore;
using audiotest::stateOf;

// A host's stored state: JUCE's hosting classes wrap the component's state (the plug-in's own
// chunk, then JUCE's private data) base64-coded in the "IComponent" element of an XML
// document of their own, beside the controller's state.
struct HostState
{
    std::unique_ptr<juce::XmlElement> wrapper;  // null when the state is not that document
    juce::MemoryBlock component;                // empty when there is no IComponent or it is not base64
};

HostState splitHostState (const juce::MemoryBlock& hostState);

// The wrapper with its IComponent element holding the given component bytes instead.
juce::MemoryBlock joinHostState (const juce::XmlElement& wrapper, const juce::MemoryBlock& component);

// The plug-in's own document inside a host's state, or null; and the host's state with that
// document replaced (empty when the state has no wrapper).
std::unique_ptr<juce::XmlElement> pluginDocument (const juce::MemoryBlock& hostState);
juce::MemoryBlock withPluginDocument (const juce::MemoryBlock& hostState, const juce::XmlElement& document);

// Runs the message loop (the host's and, through it, the plug-in's timers and messages) until
// the condition holds or the time is up; returns the condition.
bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMs = 3000);
} // namespace testhost
