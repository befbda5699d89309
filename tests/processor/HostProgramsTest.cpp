#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace kovratest;

TEST (HostParameters, IndicesOutsideTheListAreHarmless)
{
    VantuAudioProcessor p;
    const auto before = juce::MemoryBlock (p.currentVoice, sizeof p.currentVoice);
    EXPECT_EQ (p.getParameter (315), 0.0f);
    EXPECT_EQ (p.getParameter (-1), 0.0f);
    EXPECT_EQ (p.getParameterName (400), "");
    EXPECT_EQ (p.getParameterText (315), "");
    EXPECT_EQ (p.getParameterID (-5), "");
    p.uiRefreshFlag = false;
    p.setParameter (-1, 0.5f);
    p.setParameter (315, 0.5f);
    EXPECT_FALSE (p.uiRefreshFlag.load());
    EXPECT_EQ (juce::MemoryBlock (p.currentVoice, sizeof p.currentVoice), before);

    // Every host write raises the editor's refresh flag.
    p.setParameter (0, 0.5f);
    EXPECT_TRUE (p.uiRefreshFlag.load());
    EXPECT_EQ (p.getParameterText (14), "0");  // TRANSPOSE at its neutral value
}

TEST (HostPrograms, ThirtyTwoProgramsNamedAfterTheSlots)
{
    VantuAudioProcessor p;
    EXPECT_EQ (p.getNumPrograms(), 32);
    CartridgeImage cart = p.cartridge;
    uint8_t voice[dx7::kVoiceSize];
    unpackVoice (cart, voice, 31);
    voice[dx7::global::kAlgorithm] = 21;
    packVoice (cart, voice, 31, "LAST ONE", "111111");
    p.installCartridge (cart);
    EXPECT_EQ (p.getProgramName (31), "LAST ONE");
    EXPECT_EQ (p.getProgramName (40), p.getProgramName (31));
    EXPECT_EQ (p.getProgramName (-1), "");
    p.changeProgramName (31, "RENAMED");
    EXPECT_EQ (p.getProgramName (31), "LAST ONE");

    p.setCurrentProgram (40);
    EXPECT_EQ (p.getCurrentProgram(), 31);
    EXPECT_EQ (p.currentVoice[dx7::global::kAlgorithm], 21);
    p.setCurrentProgram (-3);
    EXPECT_EQ (p.getCurrentProgram(), 0);
}

TEST (HostPrograms, SelectingAProgramLoadsItsVoiceWithAllOperatorsOn)
{
    PreparedProcessor p;
    p->setParameter (24 + 21, 0.0f);  // OP1 off
    p.block (64, { { 0, noteOn (1, 60) } });
    p->setCurrentProgram (2);
    char switches[7];
    p->synthControls.copyOperatorSwitches (switches);
    EXPECT_STREQ (switches, "111111");
    p.block (64);
    EXPECT_TRUE (heldSlots (*p.processor).empty());
    EXPECT_EQ (p->getCurrentProgram(), 2);
}

// After a state restore the host's program change does not replace the restored sound; once
// the guard is cleared (the library, MIDI, a file) it does.
TEST (HostPrograms, GuardAfterARestore)
{
    VantuAudioProcessor p;
    p.programChangeGuardTime = static_cast<int32_t> (std::time (nullptr));
    p.setCurrentProgram (5);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    p.programChangeGuardTime = 0;
    p.setCurrentProgram (5);
    EXPECT_EQ (p.getCurrentProgram(), 5);
    p.programChangeGuardTime = 2147483647;  // whatever a state held
    p.setCurrentProgram (6);
    EXPECT_EQ (p.getCurrentProgram(), 5);
}

// Values changed inside the plug-in reach the host's listeners; the host's copy handed back
// before the next block does not undo a newer change.
TEST (HostParameters, InsideChangesAreReportedAndTheirEchoIsNotApplied)
{
    PreparedProcessor p;
    struct Values final : juce::AudioProcessorParameter::Listener
    {
        std::vector<float> seen;
        void parameterValueChanged (int, float v) override { seen.push_back (v); }
        void parameterGestureChanged (int, bool) override {}
    } values;
    auto* algorithm = p->getParameters()[5];
    p->refreshHostAndEditor();
    algorithm->addListener (&values);
    p->refreshHostAndEditor();
    EXPECT_TRUE (values.seen.empty()) << "nothing changed since";

    p->currentVoice[dx7::global::kAlgorithm] = 7;
    p->refreshHostAndEditor();
    ASSERT_EQ (values.seen.size(), 1u);
    EXPECT_FLOAT_EQ (values.seen[0], 7.0f / 31.0f);

    p->currentVoice[dx7::global::kAlgorithm] = 9;  // a newer change, before any block
    p->setParameter (5, values.seen[0]);
    EXPECT_EQ (p->currentVoice[dx7::global::kAlgorithm], 9);
    // The report may have been read while a block started, so the copy handed back with
    // the parameter changes of the block after is an echo too.
    p.block (64);
    p->setParameter (5, values.seen[0]);
    EXPECT_EQ (p->currentVoice[dx7::global::kAlgorithm], 9);
    p.block (64);
    p->setParameter (5, values.seen[0]);  // two blocks on it is the host's own write
    EXPECT_EQ (p->currentVoice[dx7::global::kAlgorithm], 7);
    algorithm->removeListener (&values);
}
