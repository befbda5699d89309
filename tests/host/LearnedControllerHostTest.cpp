#include "TestHost.h"

#include "tests/support/ParameterGestures.h"

#include <gtest/gtest.h>

// A controller learned for ALGORITHM (stored in the state, as a project brings it back):
// the controller in the host's MIDI moves the parameter, and the host records the move as
// one gesture.
TEST (HostLearnedControllers, ALearnedControllerMovesItsParameterAsOneGesture)
{
    auto plugin = testhost::loadPrepared (48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    auto* algorithm = testhost::parameterNamed (*plugin, "ALGORITHM");
    ASSERT_NE (algorithm, nullptr);

    const auto state = testhost::stateOf (*plugin);
    auto document = testhost::pluginDocument (state);
    ASSERT_NE (document, nullptr);
    auto* mapping = document->getChildByName ("midiCC")->createNewChildElement ("mapping");
    mapping->setAttribute ("cc", (2 << 8) | 20);
    mapping->setAttribute ("target", "ALGORITHM");
    testhost::restore (*plugin, testhost::withPluginDocument (state, *document));
    testhost::pumpMessagesUntil ([] { return false; }, 100);
    ASSERT_LT (algorithm->getValue(), 1.0f);

    audiotest::GestureCounter gestures;
    algorithm->addListener (&gestures);
    testhost::render (*plugin, 512, 512, { { 0, juce::MidiMessage::controllerEvent (2, 20, 127) } });
    EXPECT_TRUE (testhost::pumpMessagesUntil ([&gestures] { return gestures.ends > 0; }));
    algorithm->removeListener (&gestures);

    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_FALSE (gestures.values.empty());
    EXPECT_EQ (algorithm->getValue(), 1.0f);
    EXPECT_EQ (algorithm->getCurrentValueAsText(), "32");
}
