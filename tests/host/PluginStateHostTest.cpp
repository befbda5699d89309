#include "TestHost.h"

#include "engine/fmx/FmxProgramFormat.h"
#include "patches/Dx7Cartridge.h"
#include "patches/Dx7InitVoice.h"
#include "engine/params/ExtendedParameters.h"
#include "patches/PatchFile.h"

#include <gtest/gtest.h>

#include <ctime>
#include <random>

// The plug-in's state as a host stores it, inside the wrapper of JUCE's hosting classes
// (testhost::HostState).
namespace
{
using Events = std::vector<testhost::TimedMidi>;

using testhost::encoded;
using testhost::parameterNamed;
using testhost::restore;
using testhost::stateOf;

// The names of the 32 programs as the plug-in gives them now: the texts of the program
// parameter.
juce::StringArray programNames (juce::AudioPluginInstance& plugin)
{
    juce::StringArray names;
    auto* program = parameterNamed (plugin, "Program");
    for (int i = 0; program != nullptr && i < 32; ++i)
        names.add (program->getText (static_cast<float> (i) / 31.0f, 100));
    return names;
}

// The host's own list of the names, which it reads again only when the plug-in tells it.
juce::StringArray hostProgramList (juce::AudioPluginInstance& plugin)
{
    juce::StringArray names;
    for (int i = 0; i < plugin.getNumPrograms(); ++i)
        names.add (plugin.getProgramName (i));
    return names;
}

// A sound no fresh instance has: distinct voices, long names, categories, extended values
// and FMX programs in the slots, given to the instance as a stored state.
void giveDistinctSlots (juce::AudioPluginInstance& plugin)
{
    const auto state = stateOf (plugin);
    ASSERT_NE (testhost::splitHostState (state).wrapper, nullptr);
    auto doc = testhost::pluginDocument (state);
    ASSERT_NE (doc, nullptr);

    CartridgeImage cartridge;
    uint8_t voice[dx7::kVoiceSize];
    writeInitVoice (voice);
    std::vector<xdsp::PatchRecord> records (32);
    for (int s = 0; s < 32; ++s)
    {
        voice[dx7::global::kAlgorithm] = static_cast<uint8_t> (s % 32);
        voice[dx7::global::kFeedback] = static_cast<uint8_t> (s % 8);
        voice[dx7::operatorOffset (4) + dx7::op::kOutputLevel] = static_cast<uint8_t> (50 + s);
        packVoice (cartridge, voice, s, "VOICE " + std::to_string (s), "111111");
        auto& r = records[static_cast<size_t> (s)];
        r.operatorMask = 63;
        r.name = "VOICE " + std::to_string (s);
        r.category = s % 2 == 0 ? "Keys" : "";
        r.extendedParameters[xparam::VUNI] = 1 + s % 4;
        r.extendedParameters[xparam::CHMX] = 3 * s;
        if (s % 4 == 1)
        {
            xdsp::FmxProgram program;
            program.name = "FMX " + std::to_string (s);
            r.fmxBytes = serializeFmxProgram (program);
        }
    }
    records[3].name = "GLASS HARP DELUXE";  // kept as its first 16 characters
    sealCartridge (cartridge);
    doc->getChildByName ("vantuBlob")->setAttribute ("base64:sysex", encoded ({ cartridge.bytes, cartridge.bytes + dx7::kCartridgeSize }));
    const auto bank = xdsp::writeBankFile (records.data(), 32, "Host Bank");
    doc->getChildByName ("kovra")->setAttribute ("bank", encoded (bank));

    restore (plugin, testhost::withPluginDocument (state, *doc));
}

// The program the plug-in itself holds, from its state (the host's program parameter shows
// what the host last asked for).
int pluginProgram (juce::AudioPluginInstance& plugin)
{
    const auto doc = testhost::pluginDocument (stateOf (plugin));
    return doc != nullptr ? doc->getIntAttribute ("currentProgram", -1) : -1;
}

// What a DAW's running message loop does between blocks: the plug-in tells the host what
// changed, and the host's copies of values come back to it, before the next block.
void settle (juce::AudioPluginInstance& plugin)
{
    testhost::render (plugin, 512, 512);
    testhost::pumpMessagesUntil ([] { return false; }, 100);
}

const Events kTune { { 0, juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (100)) },
                     { 900, juce::MidiMessage::noteOn (1, 64, static_cast<juce::uint8> (80)) },
                     { 5000, juce::MidiMessage::controllerEvent (1, 1, 70) },
                     { 12000, juce::MidiMessage::noteOff (1, 60) },
                     { 16000, juce::MidiMessage::noteOff (1, 64) } };

// An instance with the distinct slots, program 3 chosen by MIDI and a changed sound: voice
// bytes and extended values set as host parameters.
std::unique_ptr<juce::AudioPluginInstance> changedInstance()
{
    auto plugin = testhost::loadPrepared (48000.0, 512);
    if (plugin == nullptr)
        return nullptr;
    giveDistinctSlots (*plugin);
    settle (*plugin);
    testhost::render (*plugin, 512, 512, { { 0, juce::MidiMessage::programChange (1, 3) } });
    settle (*plugin);
    // Values the parameters hold exactly (a step of a DX parameter, a whole extended value),
    // so that the host's view of them is the instance's.
    for (const auto& [name, value] : { std::pair { "ALGORITHM", 9.0f / 31.0f }, std::pair { "FEEDBACK", 5.0f / 7.0f },
                                       std::pair { "OP2 OUTPUT LEVEL", 80.0f / 99.0f }, std::pair { "OP2 F COARSE", 3.0f / 31.0f },
                                       std::pair { "Unison Voices", 3.0f / 7.0f }, std::pair { "Chorus Mix", 30.0f / 100.0f },
                                       std::pair { "Delay Mix", 50.0f / 100.0f }, std::pair { "Cutoff", 0.8f } })
        if (auto* p = parameterNamed (*plugin, name))
            p->setValue (value);
    settle (*plugin);
    return plugin;
}
} // namespace

// A project saved with a changed sound and reopened in a fresh instance: the same program
// names, parameter values and current program, and the same audio for the same MIDI, sample
// for sample.
TEST (HostPluginState, AProjectReopensWithTheSameSound)
{
    auto a = changedInstance();
    ASSERT_NE (a, nullptr);
    const auto saved = stateOf (*a);

    auto b = testhost::loadPrepared (48000.0, 512);
    ASSERT_NE (b, nullptr);
    restore (*b, saved);
    for (int block = 0; block < 4; ++block)  // as many blocks as the saved instance ran
        settle (*b);

    const auto namesA = programNames (*a);
    EXPECT_EQ (namesA[3], "GLASS HARP DELUX");
    EXPECT_EQ (namesA[4], "VOICE 4");
    EXPECT_EQ (programNames (*b), namesA);
    EXPECT_TRUE (testhost::pumpMessagesUntil ([&] { return hostProgramList (*b) == namesA; })) << hostProgramList (*b).joinIntoString ("|");
    EXPECT_EQ (a->getCurrentProgram(), 3);
    EXPECT_EQ (b->getCurrentProgram(), 3);
    EXPECT_EQ (pluginProgram (*b), 3);

    const auto& paramsA = a->getParameters();
    const auto& paramsB = b->getParameters();
    ASSERT_EQ (paramsA.size(), paramsB.size());
    int changed = 0;
    for (int i = 0; i < paramsA.size(); ++i)
    {
        EXPECT_EQ (paramsA[i]->getValue(), paramsB[i]->getValue()) << paramsA[i]->getName (100);
        changed += paramsA[i]->getValue() != paramsA[i]->getDefaultValue() ? 1 : 0;
    }
    EXPECT_GT (changed, 7);

    const auto outA = testhost::render (*a, 24000, 512, kTune);
    const auto outB = testhost::render (*b, 24000, 512, kTune);
    EXPECT_GT (testhost::rms (outA, 0, 24000), 1.0e-4);
    EXPECT_TRUE (testhost::bitIdentical (outA, outB));
}

// Damaged states reach the plug-in through the host and change nothing: the instance keeps
// its sound and plays on.
TEST (HostPluginState, GarbageAndTruncatedStatesLeaveTheSoundIntact)
{
    auto plugin = changedInstance();
    ASSERT_NE (plugin, nullptr);
    const auto saved = stateOf (*plugin);
    const auto host = testhost::splitHostState (saved);
    ASSERT_NE (host.wrapper, nullptr);

    std::vector<juce::MemoryBlock> components;
    std::mt19937 random (5);
    for (int n : { 3, 9, 64, 4000 })
    {
        juce::MemoryBlock m (static_cast<size_t> (n));
        for (size_t i = 0; i < m.getSize(); ++i)
            m[i] = static_cast<char> (random());
        components.push_back (m);
    }
    for (const size_t cut : { size_t (8), size_t (100), host.component.getSize() / 4, host.component.getSize() / 2,
                              host.component.getSize() - 200 })
        components.emplace_back (host.component.getData(), cut);
    juce::MemoryBlock flipped (host.component);
    for (size_t i = 8; i < flipped.getSize(); i += 97)
        flipped[i] = static_cast<char> (flipped[i] ^ 0x5A);
    components.push_back (flipped);

    for (size_t i = 0; i < components.size(); ++i)
    {
        restore (*plugin, testhost::joinHostState (*host.wrapper, components[i]));
        ASSERT_EQ (testhost::splitHostState (stateOf (*plugin)).component, host.component) << "state " << i;
    }
    const auto out = testhost::render (*plugin, 24000, 512, kTune);
    EXPECT_TRUE (testhost::allFinite (out));
    EXPECT_GT (testhost::rms (out, 0, 24000), 1.0e-4);
}

// Right after a restore the host's program change, which hosts send when they reopen a
// project, does not replace the restored sound; from the restore's second plus two (by the
// clock in whole seconds) it does. A MIDI program change is always honoured.
TEST (HostPluginState, AHostProgramChangeWithinTwoSecondsOfARestoreIsIgnored)
{
    auto a = changedInstance();
    ASSERT_NE (a, nullptr);
    const auto saved = stateOf (*a);

    auto b = testhost::loadPrepared (48000.0, 512);
    ASSERT_NE (b, nullptr);
    restore (*b, saved);
    const auto restoredAt = std::time (nullptr);
    settle (*b);
    b->setCurrentProgram (0);
    settle (*b);
    EXPECT_EQ (pluginProgram (*b), 3);
    EXPECT_EQ (testhost::splitHostState (stateOf (*b)).component, testhost::splitHostState (saved).component);

    // From the restore's second plus two the guard is over.
    while (std::time (nullptr) < restoredAt + 2)
        settle (*b);
    b->setCurrentProgram (5);
    settle (*b);
    EXPECT_EQ (pluginProgram (*b), 5);
    EXPECT_EQ (programNames (*b)[5], "VOICE 5");

    testhost::render (*b, 512, 512, { { 0, juce::MidiMessage::programChange (1, 6) } });
    settle (*b);
    EXPECT_EQ (pluginProgram (*b), 6);
    EXPECT_EQ (b->getCurrentProgram(), 6);
    EXPECT_EQ (programNames (*b)[6], "VOICE 6");
}
