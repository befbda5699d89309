/*
 * Checks what a host learns about the built plug-in, first from the bundle's description and then
 * from loaded instances: names, bus layouts, MIDI input, tail, editor and latency. Each test loads
 * its own instances through testhost, so no instance passes from one test to another.
 */
#include "TestHost.h"

#include <gtest/gtest.h>

TEST (HostIdentity, BundleDescribesAStereoSynth)
{
    const auto desc = testhost::describeKovra();
    EXPECT_EQ (desc.name, "Kovra");
    EXPECT_EQ (desc.version, "1.0.0");
    EXPECT_EQ (desc.pluginFormatName, "VST3");
    EXPECT_TRUE (desc.isInstrument);
    EXPECT_EQ (desc.numInputChannels, 0);
    EXPECT_EQ (desc.numOutputChannels, 2);
}

TEST (HostIdentity, InstanceReportsNameTailAndBuses)
{
    auto plugin = testhost::loadKovra();
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (plugin->getName(), "Kovra");
    EXPECT_EQ (plugin->getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 0);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);
    EXPECT_TRUE (plugin->hasEditor());
}

TEST (HostIdentity, StereoAndMonoOutputsAreAcceptedSurroundIsNot)
{
    auto plugin = testhost::loadKovra();
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (plugin->getBusCount (true), 0);
    EXPECT_TRUE (testhost::acceptsOutput (*plugin, juce::AudioChannelSet::stereo()));
    EXPECT_TRUE (testhost::acceptsOutput (*plugin, juce::AudioChannelSet::mono()));
    EXPECT_FALSE (testhost::acceptsOutput (*plugin, juce::AudioChannelSet::create5point1()));
}

TEST (HostIdentity, ReportsThirtyTwoSamplesOfLatency)
{
    // A fresh instance per channel count, so the stereo pass cannot inherit the mono layout; the
    // channel check at the end shows that the requested layout was in force when the latency was
    // read.
    for (int channels : { 1, 2 })
    {
        auto plugin = testhost::loadPrepared (48000.0, 512, channels);
        ASSERT_NE (plugin, nullptr);
        EXPECT_EQ (plugin->getLatencySamples(), 32) << channels << " channels";
        EXPECT_EQ (plugin->getTotalNumOutputChannels(), channels);
    }
}
