/*
 * Feeds MIDI to a prepared processor and checks which voice slots, controls and parameter rows
 * change. Messages mostly travel inside short audio blocks at a sample position, while the
 * malformed ones go straight to the dispatcher and the on-screen keys enter through the keyboard
 * state. The assertions read the processor's own fields after a block has run, because queued
 * input has no effect before that. Each test starts with a new processor, but state carries over
 * from block to block within a test, so the order of the blocks matters.
 */
#include "ProcessorTestSupport.h"

#include "engine/params/ExtendedParameters.h"

#include <gtest/gtest.h>

using namespace kovratest;

TEST (MidiDispatch, VelocityZeroIsANoteOff)
{
    PreparedProcessor p;
    p.block (64, { { 0, noteOn (1, 60) } });
    ASSERT_EQ (heldSlots (*p.processor).size(), 1u);
    // Built from raw bytes so that the status stays 0x90, note-on for channel 1, and only the zero
    // velocity marks the release.
    p.block (64, { { 0, juce::MidiMessage (0x90, 60, 0) } });
    EXPECT_TRUE (heldSlots (*p.processor).empty());
}

TEST (MidiDispatch, ProgramChangeSelectsTheProgramModulo32)
{
    PreparedProcessor p;
    // A voice that differs from the initial voice in slot 3.
    uint8_t voice[dx7::kVoiceSize];
    // Unpacking slot 3 first keeps its other voice values, so the algorithm is the only voice
    // parameter that tells it apart.
    unpackVoice (p->cartridge, voice, 3);
    voice[dx7::global::kAlgorithm] = 17;
    packVoice (p->cartridge, voice, 3, "SLOT FOUR", "111111");
    // Program 35 wraps to 35 - 32 = 3. The note starts at sample 0 so that a voice is held when
    // the change arrives at sample 30; without it the check for a reset would pass trivially.
    p.block (64, { { 0, noteOn (1, 60) }, { 30, juce::MidiMessage::programChange (1, 35) } });
    EXPECT_EQ (p->getCurrentProgram(), 3);
    EXPECT_EQ (p->currentVoice[dx7::global::kAlgorithm], 17);
    EXPECT_EQ (p->getEffectiveVoice()[dx7::global::kAlgorithm], 17) << "notes after it start from the new voice";
    EXPECT_TRUE (heldSlots (*p.processor).empty()) << "the program change resets the voices";
    EXPECT_TRUE (p->uiRefreshFlag.load());
}

TEST (MidiDispatch, ControllersReachTheControlRecord)
{
    PreparedProcessor p;
    p.block (64, { { 0, cc (1, 1, 100) }, { 0, cc (1, 2, 20) }, { 0, cc (1, 4, 30) }, { 0, cc (1, 5, 40) },
                   { 0, cc (1, 65, 64) }, { 0, juce::MidiMessage::channelPressureChange (1, 50) },
                   { 0, juce::MidiMessage::pitchWheel (1, 1000) } });
    // A reference, not a copy, so the checks after the second block see the values that block
    // wrote.
    auto& c = p->synthControls;
    EXPECT_EQ (c.modWheelValue, 100);
    EXPECT_EQ (p->getExtendedParameter (xparam::MWHL), 100);
    EXPECT_EQ (c.breathValue, 20);
    EXPECT_EQ (c.footValue, 30);
    EXPECT_EQ (c.portamentoTime, 40);
    EXPECT_TRUE (c.portamentoOn);
    EXPECT_EQ (c.aftertouchValue, 50);
    EXPECT_EQ (c.pitchBend, 1000);
    EXPECT_EQ (p->getExtendedParameter (xparam::PWHL), 1000);

    // The wheel rows written by the host move the controls at the next block.
    p->setExtendedParameter (xparam::PWHL, 9000);
    p->setExtendedParameter (xparam::MWHL, 7);
    p.block (64);
    EXPECT_EQ (c.pitchBend, 9000);
    EXPECT_EQ (c.modWheelValue, 7);
}

TEST (MidiDispatch, UnhandledControllersAreRecordedForLearning)
{
    PreparedProcessor p;
    p.block (64, { { 0, cc (2, 7, 10) } });
    // The code is channel * 256 + controller: 2 * 256 + 7 = 519.
    EXPECT_EQ (p->lastCcCode.load(), 519);
    p.block (64, { { 0, cc (1, 74, 10) } });
    EXPECT_EQ (p->lastCcCode.load(), (1 << 8) | 74);
    // Had this been recorded, the code would be 2 * 256 + 74 = 586 instead of the 330 left by
    // channel 1.
    p.block (64, { { 0, cc (2, 74, 10) } });  // an MPE member channel's timbre: ignored
    EXPECT_EQ (p->lastCcCode.load(), (1 << 8) | 74);
    p.block (64, { { 0, cc (1, 1, 10) }, { 0, cc (1, 64, 0) } });  // handled, not recorded
    EXPECT_EQ (p->lastCcCode.load(), (1 << 8) | 74);
}

TEST (MidiDispatch, MpeBendMovesOnlyTheFirstHeldNoteOfItsChannel)
{
    PreparedProcessor p;
    // The channel 3 note comes first and takes slot 0, the channel 1 note slot 1. 8192 is the
    // centre of the 14-bit wheel range, so slot 1 and the global bend remain unbent below.
    p.block (64, { { 0, noteOn (3, 60) }, { 0, noteOn (1, 67) } });
    p.block (64, { { 0, juce::MidiMessage::pitchWheel (3, 12000) } });
    EXPECT_EQ (p->voiceSlots[0].slotPitchBend, 12000);
    EXPECT_EQ (p->voiceSlots[1].slotPitchBend, 8192);
    EXPECT_EQ (p->synthControls.pitchBend, 8192) << "the global bend stays";
    EXPECT_EQ (p->getExtendedParameter (xparam::PWHL), 8192);

    // Channel 1 bends globally even while MPE is on, unlike channel 3 above.
    p.block (64, { { 0, juce::MidiMessage::pitchWheel (1, 100) } });
    EXPECT_EQ (p->synthControls.pitchBend, 100);
    EXPECT_EQ (p->getExtendedParameter (xparam::PWHL), 100);

    // Pressure on a member channel is ignored.
    p.block (64, { { 0, juce::MidiMessage::channelPressureChange (3, 90) } });
    EXPECT_EQ (p->synthControls.aftertouchValue, 0);
}

TEST (MidiDispatch, TwoHeldNotesOnOneChannelSwitchMpeOff)
{
    PreparedProcessor p;
    ASSERT_TRUE (p->synthControls.mpeEnabled);
    p.block (64, { { 0, noteOn (3, 60) }, { 0, noteOn (3, 64) } });
    EXPECT_FALSE (p->synthControls.mpeEnabled);
    p.block (64, { { 0, juce::MidiMessage::pitchWheel (3, 12000) } });
    EXPECT_EQ (p->synthControls.pitchBend, 12000) << "now a global bend";
}

TEST (MidiDispatch, SustainHoldsAndReleases)
{
    PreparedProcessor p;
    // 64 is the lowest pedal value that counts as down.
    p.block (64, { { 0, cc (1, 64, 64) }, { 0, noteOn (1, 60) } });
    p.block (64, { { 0, noteOff (1, 60) } });
    EXPECT_TRUE (p->voiceSlots[0].pedalHeld);
    EXPECT_TRUE (p->voiceSlots[0].voice->isSounding());
    p.block (64, { { 0, cc (1, 64, 0) } });
    EXPECT_FALSE (p->voiceSlots[0].pedalHeld);
    // Lifting the pedal only starts the release, so the slot needs these samples to fade out
    // before it stops rendering.
    p.block (48000);
    EXPECT_FALSE (p->voiceSlots[0].rendering);
}

TEST (MidiDispatch, AllSoundOffSilencesAtOnce)
{
    PreparedProcessor p;
    p.block (512, { { 0, noteOn (1, 60) }, { 0, noteOn (1, 64) } });
    p.block (64, { { 0, cc (1, 120, 0) } });
    // Checked after just 64 samples: unlike a pedal release, no fading tail may remain.
    EXPECT_TRUE (renderingSlots (*p.processor).empty());
    EXPECT_EQ (p->voiceSlots[0].note, -1);
}

TEST (MidiDispatch, MalformedBytesAreIgnored)
{
    PreparedProcessor p;
    // 0x40 lacks the status bit and 0xF8 is a one-byte clock message. The note from the first
    // entry must also survive everything sent after it.
    const uint8_t cases[][3] = { { 0x90, 0x80 | 60, 0xFF }, { 0x40, 0x10, 0x10 }, { 0xF8, 0, 0 }, { 0xB0, 0xFF, 0xFF } };
    for (const auto& c : cases)
        p->dispatchMidiMessage (c, 3);
    const uint8_t shortNote[2] = { 0x90, 60 };
    p->dispatchMidiMessage (shortNote, 2);
    p->dispatchMidiMessage (nullptr, 3);
    // 0x90 with bit 7 in its data bytes reads as key 60, velocity 127.
    EXPECT_EQ (heldSlots (*p.processor).size(), 1u);
}

// The on-screen keyboard plays through a lock-free queue; all sound off resets its state on
// the message thread, where its lock belongs.
TEST (MidiDispatch, OnScreenKeyboardNotesAndTheirReset)
{
    PreparedProcessor p;
    p->onScreenKeyboardState.noteOn (1, 62, 0.8f);
    EXPECT_TRUE (heldSlots (*p.processor).empty());
    p.block (64);
    ASSERT_EQ (heldSlots (*p.processor).size(), 1u);
    EXPECT_EQ (p->voiceSlots[0].note, 62);
    // 0.8 * 127 = 101.6, which rounds to 102.
    EXPECT_EQ (p->voiceSlots[0].velocity, 102);

    p.block (64, { { 0, cc (1, 120, 0) } });
    EXPECT_TRUE (heldSlots (*p.processor).empty());
    // The audio block has dropped the voice, yet the key still shows as down until the message
    // thread services the request.
    EXPECT_TRUE (p->onScreenKeyboardState.isNoteOn (1, 62));
    p->serviceMessageThreadRequests();
    EXPECT_FALSE (p->onScreenKeyboardState.isNoteOn (1, 62));

    // Both events are queued before any block runs. The voices were silenced earlier, so the count
    // of 1 below can only come from this note, still in its release.
    p->onScreenKeyboardState.noteOn (1, 64, 1.0f);
    p->onScreenKeyboardState.noteOff (1, 64, 0.0f);
    p.block (64);
    EXPECT_TRUE (heldSlots (*p.processor).empty());
    EXPECT_EQ (p->activeVoiceCount.load(), 1) << "played, and released in the same block";
}
