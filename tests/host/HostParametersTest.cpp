#include "TestHost.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
constexpr int kNumOwnParameters = 315;

// The VST 3 ID of a parameter whose identifier is `name`: JUCE's string hash with the top
// bit cleared.
juce::uint32 expectedId (const juce::String& name)
{
    return static_cast<juce::uint32> (name.hashCode()) & 0x7fffffffu;
}
} // namespace

TEST (HostParameters, TheHostSeesTheParametersInOrder)
{
    auto plugin = testhost::loadKovra();
    ASSERT_NE (plugin, nullptr);
    const auto& params = plugin->getParameters();
    ASSERT_GT (params.size(), kNumOwnParameters);
    EXPECT_EQ (params[kNumOwnParameters]->getName (100), "Bypass") << "the wrapper's own follow ours";

    const std::pair<int, const char*> expected[] = {
        { 0, "Cutoff" }, { 4, "MASTER TUNE ADJ" }, { 5, "ALGORITHM" }, { 23, "PITCH EG LEVEL 4" },
        { 24, "OP1 EG RATE 1" }, { 155, "OP6 SWITCH" }, { 156, "OP1 Wave" }, { 287, "Limiter" },
        { 313, "Pitch Wheel" }, { 314, "Mod Wheel" },
    };
    for (const auto& [index, name] : expected)
        EXPECT_EQ (params[index]->getName (100), name) << index;

    std::set<juce::String> names;
    for (int i = 0; i < kNumOwnParameters; ++i)
    {
        names.insert (params[i]->getName (100));
        EXPECT_TRUE (params[i]->isAutomatable()) << i;
        EXPECT_EQ (params[i]->isDiscrete(), i != 0 && i != 1 && i != 2 && i != 4) << i;
    }
    EXPECT_EQ (names.size(), static_cast<size_t> (kNumOwnParameters));
}

// The IDs a host stores in its projects: the hash of each name, the same in every build, all
// different from each other and from the IDs of the wrapper's own parameters.
TEST (HostParameters, Vst3IdsAreStableAndDistinct)
{
    auto plugin = testhost::loadKovra();
    ASSERT_NE (plugin, nullptr);
    std::set<juce::String> ours;
    for (int i = 0; i < kNumOwnParameters; ++i)
    {
        auto* p = plugin->getHostedParameter (i);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), juce::String (expectedId (p->getName (100)))) << i;
        ours.insert (p->getParameterID());
    }
    EXPECT_EQ (ours.size(), static_cast<size_t> (kNumOwnParameters));
    for (int i = kNumOwnParameters; i < plugin->getParameters().size(); ++i)
        EXPECT_EQ (ours.count (plugin->getHostedParameter (i)->getParameterID()), 0u) << plugin->getParameters()[i]->getName (100);

    // Pinned, so that a change of the hash or of the ID scheme cannot pass unnoticed.
    EXPECT_EQ (plugin->getHostedParameter (0)->getParameterID(), "2029770765");
    EXPECT_EQ (plugin->getHostedParameter (24)->getParameterID(), "2101108863");
    EXPECT_EQ (plugin->getHostedParameter (314)->getParameterID(), "146594941");
}

TEST (HostParameters, ValuesAndTextsThroughTheHost)
{
    auto plugin = testhost::loadPrepared (48000.0, 256);
    ASSERT_NE (plugin, nullptr);
    auto* algorithm = plugin->getParameters()[5];
    algorithm->setValue (0.5f);
    testhost::render (*plugin, 256, 256);
    EXPECT_EQ (algorithm->getCurrentValueAsText(), "17");

    auto* detune = testhost::parameterNamed (*plugin, "OP1 OSC DETUNE");
    ASSERT_NE (detune, nullptr);
    for (const auto& [x, text] : { std::pair { 0.0f, "-7" }, std::pair { 0.5f, "0" }, std::pair { 1.0f, "7" } })
    {
        detune->setValue (x);
        testhost::render (*plugin, 256, 256);
        EXPECT_EQ (detune->getCurrentValueAsText(), text) << x;
    }
    EXPECT_EQ (testhost::parameterNamed (*plugin, "TRANSPOSE")->getCurrentValueAsText(), "0");
    EXPECT_EQ (testhost::parameterNamed (*plugin, "OP2 SWITCH")->getCurrentValueAsText(), "OP2 SWITCH ON");
}

// A host's "reset to default" gives back the sound a fresh instance starts from: the DX7
// initial voice, the extended table's defaults and the processor's own start values.
TEST (HostParameters, EachDefaultIsTheValueOfAFreshInstance)
{
    auto plugin = testhost::loadKovra();
    ASSERT_NE (plugin, nullptr);
    const auto& params = plugin->getParameters();
    for (int i = 0; i < kNumOwnParameters; ++i)
        EXPECT_EQ (params[i]->getDefaultValue(), params[i]->getValue()) << params[i]->getName (100);

    const std::pair<const char*, float> pinned[] = {
        { "Cutoff", 1.0f }, { "Resonance", 0.0f }, { "Output", 1.0f }, { "MonoMode", 0.0f },
        { "MASTER TUNE ADJ", 0.5f }, { "ALGORITHM", 0.0f }, { "TRANSPOSE", 0.5f },
        { "OP1 OUTPUT LEVEL", 1.0f }, { "OP2 OUTPUT LEVEL", 0.0f }, { "OP1 F COARSE", 1.0f / 31.0f },
        { "OP6 SWITCH", 1.0f }, { "Limiter", 1.0f }, { "Pitch Wheel", 8192.0f / 16383.0f },
    };
    for (const auto& [name, value] : pinned)
    {
        auto* p = testhost::parameterNamed (*plugin, name);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getDefaultValue(), value) << name;
    }
}

// A host sees the steps of every parameter that has them (VST 3 step counts), and its value
// k / steps plays and reads as value k.
TEST (HostParameters, DiscreteParametersShowTheirSteps)
{
    auto plugin = testhost::loadPrepared (48000.0, 256);
    ASSERT_NE (plugin, nullptr);
    const std::pair<const char*, int> steps[] = {
        { "MonoMode", 2 }, { "ALGORITHM", 32 }, { "LFO WAVE", 6 }, { "OP1 MODE", 2 }, { "OP2 L KEY SCALE", 4 },
        { "OP3 SWITCH", 2 }, { "OP1 Wave", 27 }, { "Limiter", 2 }, { "Pitch Wheel", 16384 },
    };
    for (const auto& [name, count] : steps)
    {
        auto* p = testhost::parameterNamed (*plugin, name);
        ASSERT_NE (p, nullptr);
        EXPECT_TRUE (p->isDiscrete()) << name;
        EXPECT_EQ (p->getNumSteps(), count) << name;
    }
    for (const char* name : { "Cutoff", "MASTER TUNE ADJ" })
        EXPECT_FALSE (testhost::parameterNamed (*plugin, name)->isDiscrete()) << name;

    auto* algorithm = testhost::parameterNamed (*plugin, "ALGORITHM");
    for (int k = 0; k <= 31; ++k)
    {
        algorithm->setValue (static_cast<float> (k) / 31.0f);
        testhost::render (*plugin, 64, 64);
        EXPECT_EQ (algorithm->getCurrentValueAsText(), juce::String (k + 1)) << k;
    }
}
