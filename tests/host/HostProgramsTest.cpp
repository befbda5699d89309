#include "TestHost.h"
#include "tests/support/SysexTestData.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Bytes = std::vector<juce::uint8>;

using audiotest::bulkDumpOf;
using audiotest::numberedCartridge;
using audiotest::singleVoiceDump;
using audiotest::sysex;

struct Host
{
    std::unique_ptr<juce::AudioPluginInstance> plugin = testhost::loadPrepared (48000.0, 256);
    juce::AudioProcessorParameter* program = plugin != nullptr ? testhost::parameterNamed (*plugin, "Program") : nullptr;

    // The program's name as the host's program parameter shows it now.
    juce::String programName (int index) const
    {
        return program->getText (static_cast<float> (index) / 31.0f, 100);
    }

    void send (const Bytes& message) { testhost::render (*plugin, 256, 256, { { 10, sysex (message) } }); }

    void selectProgram (int index)
    {
        plugin->setCurrentProgram (index);
        testhost::render (*plugin, 256, 256);
        EXPECT_TRUE (testhost::pumpMessagesUntil ([this, index] { return plugin->getCurrentProgram() == index; }));
    }

    juce::String textOf (int parameter) { return plugin->getParameters()[parameter]->getCurrentValueAsText(); }
};
} // namespace

TEST (HostPrograms, ThirtyTwoProgramsNamedAfterTheSlots)
{
    Host host;
    ASSERT_NE (host.plugin, nullptr);
    ASSERT_NE (host.program, nullptr);
    EXPECT_EQ (host.plugin->getNumPrograms(), 32);
    EXPECT_EQ (host.plugin->getProgramName (0), "INIT VOICE");
    EXPECT_EQ (host.programName (31), "INIT VOICE");
}

// Program numbers past the list select the last program. (JUCE's host reads its own copy of
// the unclamped number back, so the selection shows in the sound: the voice of slot 31.)
TEST (HostPrograms, ProgramFortySelectsTheLast)
{
    Host host;
    ASSERT_NE (host.plugin, nullptr);
    host.send (bulkDumpOf (numberedCartridge()));
    // The host's own list is the last to follow (it is refilled when the plug-in tells it the
    // names changed); a host choosing a program while it refills its list chooses nothing.
    ASSERT_TRUE (testhost::pumpMessagesUntil ([&] { return host.plugin->getProgramName (31) == "VOICE 31"; }));
    host.plugin->setCurrentProgram (40);
    testhost::render (*host.plugin, 256, 256);
    EXPECT_TRUE (testhost::pumpMessagesUntil ([&] { return host.textOf (5) == "32"; })) << host.textOf (5);
    host.selectProgram (12);
    EXPECT_TRUE (testhost::pumpMessagesUntil ([&] { return host.textOf (5) == "13"; })) << host.textOf (5);
}

// A cartridge sent as host MIDI becomes the 32 programs, and program 0 is selected. The host
// is told, so its own list of program names (read once at load otherwise) follows.
TEST (HostSysex, CartridgeBecomesThePrograms)
{
    Host host;
    ASSERT_NE (host.plugin, nullptr);
    ASSERT_NE (host.program, nullptr);
    EXPECT_EQ (host.plugin->getProgramName (31), "INIT VOICE");
    host.selectProgram (5);
    host.send (bulkDumpOf (numberedCartridge()));
    EXPECT_TRUE (testhost::pumpMessagesUntil ([&] { return host.plugin->getProgramName (31) == "VOICE 31"; }));
    for (int i = 0; i < 32; ++i)
    {
        EXPECT_EQ (host.plugin->getProgramName (i), juce::String::formatted ("VOICE %02d", i));
        EXPECT_EQ (host.programName (i), juce::String::formatted ("VOICE %02d", i));
    }
    EXPECT_TRUE (testhost::pumpMessagesUntil ([&] { return host.plugin->getCurrentProgram() == 0; }));
    EXPECT_TRUE (testhost::pumpMessagesUntil ([&] { return host.textOf (5) == "1"; })) << host.textOf (5);
    // One more block lets the host and the plug-in agree on the program before the next choice
    // (this host renders on its message thread, so its program copy returns through it).
    testhost::render (*host.plugin, 256, 256);
    testhost::pumpMessagesUntil ([] { return false; }, 100);
    host.selectProgram (12);
    EXPECT_TRUE (testhost::pumpMessagesUntil ([&] { return host.textOf (5) == "13"; })) << host.textOf (5);
}

TEST (HostSysex, DamagedCartridgeIsNotInstalled)
{
    Host host;
    ASSERT_NE (host.plugin, nullptr);
    auto dump = bulkDumpOf (numberedCartridge());
    dump[4102] ^= 1;
    host.send (dump);
    testhost::pumpMessagesUntil ([] { return false; }, 200);
    EXPECT_EQ (host.programName (3), "INIT VOICE");
}

TEST (HostSysex, SingleVoiceDumpsAndParameterChanges)
{
    Host host;
    ASSERT_NE (host.plugin, nullptr);
    host.send (singleVoiceDump (20, 162));
    testhost::pumpMessagesUntil ([] { return false; }, 200);
    EXPECT_EQ (host.textOf (5), "1") << "162 bytes are ignored";

    host.send (singleVoiceDump (20, 163));
    EXPECT_TRUE (testhost::pumpMessagesUntil ([&] { return host.textOf (5) == "21"; })) << host.textOf (5);

    // Operators 6 and 4 on, the others off.
    host.send ({ 0xF0, 0x43, 0x10, 0x01, 0x1B, 0x05, 0xF7 });
    // The plug-in reports the six switches one by one beside the block that changes them,
    // so the host's copies agree only once the last report is in.
    const int switches[6] = { 155, 133, 111, 89, 67, 45 };  // OP6 .. OP1
    const auto seen = [&] {
        juce::String s;
        for (int index : switches)
            s += host.plugin->getParameters()[index]->getValue() != 0.0f ? "1" : "0";
        return s;
    };
    EXPECT_TRUE (testhost::pumpMessagesUntil ([&] { return seen() == "101000"; })) << seen();
    EXPECT_EQ (host.textOf (switches[0]), "OP6 SWITCH ON");
    EXPECT_EQ (host.textOf (switches[1]), "OP5 SWITCH OFF");
}
