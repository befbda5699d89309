#include "TestHost.h"

#include "../processor/PitchMeter.h"
#include "tests/support/TuningTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <utility>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr double kMiddleC = 261.6255653005986;

using audiotest::mixedCents;
using audiotest::mixedScale;

// The state of a fresh instance, with the tuning element set to the texts (none for null).
juce::MemoryBlock freshStateWithTuning (const char* scale, const char* mapping)
{
    auto source = testhost::loadKovra (kRate, kBlock);
    if (source == nullptr)
    {
        ADD_FAILURE() << "the plug-in did not load";
        return {};
    }
    const auto state = testhost::stateOf (*source);
    auto document = testhost::pluginDocument (state);
    if (document == nullptr)
    {
        ADD_FAILURE() << "no plug-in document in the host's state";
        return state;
    }
    if (auto* old = document->getChildByName ("vantuTuning"))
        document->removeChildElement (old, true);
    if (scale != nullptr)
    {
        auto* tuning = document->createNewChildElement ("vantuTuning");
        tuning->createNewChildElement ("scl")->addTextElement (scale);
        tuning->createNewChildElement ("kbm")->addTextElement (mapping != nullptr ? mapping : "");
    }
    return testhost::withPluginDocument (state, *document);
}

// Plays one key alone for 0.4 s, then 0.1 s of release.
juce::AudioBuffer<float> playKey (juce::AudioPluginInstance& plugin, int key)
{
    return testhost::render (plugin, 24000, kBlock,
                             { { 0, juce::MidiMessage::noteOn (1, key, static_cast<juce::uint8> (100)) },
                               { 19200, juce::MidiMessage::noteOff (1, key) } });
}

double frequencyOf (const juce::AudioBuffer<float>& played)
{
    return kovratest::measureFrequency (played.getReadPointer (0) + 2400, 16800, kRate);
}

// The voices' slow random drift moves a note by up to about 1.2 cents.
constexpr double kDriftCents = 1.5;
} // namespace

// A state that carries a scale plays it in a fresh instance, restored before or after the
// host prepares it: key 60 + j sounds at middle C times degree j of the scale.
TEST (HostTuningState, RestoredScalePlaysItsPitches)
{
    const auto state = freshStateWithTuning (mixedScale.c_str(), nullptr);
    for (const bool restoreFirst : { true, false })
    {
        auto plugin = testhost::loadKovra (kRate, kBlock);
        ASSERT_NE (plugin, nullptr);
        if (restoreFirst)
            testhost::restore (*plugin, state);
        ASSERT_TRUE (testhost::prepare (*plugin, kRate, kBlock));
        if (! restoreFirst)
            testhost::restore (*plugin, state);
        for (int j = 0; j <= 5; ++j)
        {
            const double expected = kMiddleC * std::pow (2.0, mixedCents[j] / 1200.0);
            EXPECT_NEAR (kovratest::centsBetween (expected, frequencyOf (playKey (*plugin, 60 + j))), 0.0, kDriftCents)
                << "degree " << j << (restoreFirst ? ", restored before preparing" : ", restored while prepared");
        }
    }
}

// Saving the restored instance and restoring that into another gives the same sound for
// every key, and the saved state carries the scale text.
TEST (HostTuningState, SaveAndRestoreAgainKeepsEveryPitch)
{
    const auto first = freshStateWithTuning (mixedScale.c_str(), nullptr);
    auto restored = testhost::loadKovra (kRate, kBlock);
    ASSERT_NE (restored, nullptr);
    testhost::restore (*restored, first);
    const auto second = testhost::stateOf (*restored);

    const auto document = testhost::pluginDocument (second);
    ASSERT_NE (document, nullptr);
    const auto* tuning = document->getChildByName ("vantuTuning");
    ASSERT_NE (tuning, nullptr);
    ASSERT_NE (tuning->getChildByName ("scl"), nullptr);
    EXPECT_EQ (tuning->getChildByName ("scl")->getAllSubText(), mixedScale.c_str());
    ASSERT_NE (tuning->getChildByName ("kbm"), nullptr);
    EXPECT_EQ (tuning->getChildByName ("kbm")->getAllSubText(), "");

    auto again = testhost::loadKovra (kRate, kBlock);
    ASSERT_NE (again, nullptr);
    testhost::restore (*again, second);
    ASSERT_TRUE (testhost::prepare (*restored, kRate, kBlock));
    ASSERT_TRUE (testhost::prepare (*again, kRate, kBlock));
    for (int key = 0; key < 128; ++key)
    {
        const auto a = playKey (*restored, key);
        const auto b = playKey (*again, key);
        ASSERT_TRUE (testhost::bitIdentical (a, b)) << "key " << key;
        // Keys 0..127 span degrees -60..67 of the scale, 12 periods below middle C to 13
        // above; those from 50 Hz to 8 kHz are measured.
        const int j = key - 60;
        const int period = (j >= 0 ? j : j - 4) / 5;
        const double cents = 1200.0 * period + mixedCents[j - 5 * period];
        const double expected = kMiddleC * std::pow (2.0, cents / 1200.0);
        if (expected > 50.0 && expected < 8000.0)
        {
            EXPECT_NEAR (kovratest::centsBetween (expected, frequencyOf (a)), 0.0, kDriftCents) << "key " << key;
        }
    }
}

// A state without the tuning element brings the standard tuning back to an instance that
// plays a scale: a project saved without one sounds as it was saved.
TEST (HostTuningState, StateWithoutTuningRestoresTheStandardTuning)
{
    const auto scaled = freshStateWithTuning (mixedScale.c_str(), nullptr);
    const auto plain = freshStateWithTuning (nullptr, nullptr);
    auto plugin = testhost::loadPrepared (kRate, kBlock);
    ASSERT_NE (plugin, nullptr);
    testhost::restore (*plugin, scaled);
    EXPECT_NEAR (kovratest::centsBetween (kMiddleC, frequencyOf (playKey (*plugin, 61))), 150.0, kDriftCents);

    testhost::restore (*plugin, plain);
    EXPECT_NEAR (kovratest::centsBetween (kMiddleC, frequencyOf (playKey (*plugin, 61))), 100.0, kDriftCents);
    const auto document = testhost::pluginDocument (testhost::stateOf (*plugin));
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getChildByName ("vantuTuning"), nullptr);
}

// A project whose tuning text does not parse, restored by a host without a display: the
// instance lives, plays the tuning in force and keeps its texts, and shows nothing (a window
// of its own would need the display the host has not got).
TEST (HostTuningState, MalformedTuningTextsInAProjectChangeNothing)
{
    ASSERT_EQ (std::getenv ("DISPLAY"), nullptr);
    const auto scaled = freshStateWithTuning (mixedScale.c_str(), nullptr);
    const char* const badScale = "d\nx\n";
    const char* const badMapping = "12\n0\n127\n60 ! middle\n";
    const std::pair<const char*, const char*> projects[] = { { badScale, "" }, { "", badMapping }, { badScale, badMapping } };
    for (const auto& [scale, mapping] : projects)
    {
        const auto broken = freshStateWithTuning (scale, mapping);
        auto plugin = testhost::loadPrepared (kRate, kBlock);
        ASSERT_NE (plugin, nullptr);
        EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0);

        testhost::restore (*plugin, broken);
        testhost::pumpMessagesUntil ([] { return false; }, 100);  // what the instance posted
        EXPECT_NEAR (kovratest::centsBetween (440.0, frequencyOf (playKey (*plugin, 69))), 0.0, kDriftCents);
        auto document = testhost::pluginDocument (testhost::stateOf (*plugin));
        ASSERT_NE (document, nullptr);
        EXPECT_EQ (document->getChildByName ("vantuTuning"), nullptr);

        // Over a scale in force, the scale stays.
        testhost::restore (*plugin, scaled);
        testhost::restore (*plugin, broken);
        testhost::pumpMessagesUntil ([] { return false; }, 100);
        EXPECT_NEAR (kovratest::centsBetween (kMiddleC, frequencyOf (playKey (*plugin, 61))), 150.0, kDriftCents);
        document = testhost::pluginDocument (testhost::stateOf (*plugin));
        ASSERT_NE (document, nullptr);
        const auto* tuning = document->getChildByName ("vantuTuning");
        ASSERT_NE (tuning, nullptr);
        EXPECT_EQ (tuning->getChildByName ("scl")->getAllSubText(), mixedScale.c_str());
        EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0);
    }
}
