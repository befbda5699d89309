#include "ProcessorTestSupport.h"

#include "patches/Dx7InitVoice.h"
#include "engine/params/ExtendedParameters.h"
#include "processor/core/UserWaveTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace kovratest;

namespace
{
// Writes a slot's extensions as the library does and hands them to the audio thread.
void fillSlot (VantuAudioProcessor& p, int slot, int unison, const std::vector<uint8_t>& fmx, int16_t firstPoint = 1000)
{
    const std::lock_guard<std::mutex> lock (p.slotLock);
    p.slotExtendedParameters[slot][xparam::VUNI] = unison;
    p.slotExtendedParameters[slot][xparam::PWHL] = 100;  // stored with the slot, never installed
    p.slotExtendedParameters[slot][xparam::MWHL] = 50;
    p.slotUserWaves[slot][0] = firstPoint;
    p.slotFmxBytes[slot] = fmx;
    p.slotFmxBigEndian[slot] = false;
    p.slotsChangedLocked();
}

juce::MidiMessage programChange (int program)
{
    return juce::MidiMessage::programChange (1, program);
}

// Whether the newest held note plays FMX layers.
bool heldNotePlaysFmx (VantuAudioProcessor& p)
{
    const auto held = heldSlots (p);
    return ! held.empty() && p.voiceSlots[held.back()].voice->fmxActive;
}

std::vector<uint8_t> liveFmxBytes (VantuAudioProcessor& p)
{
    const std::lock_guard<std::mutex> lock (p.slotLock);
    return p.liveFmxBytes;
}

juce::String editProgramName (VantuAudioProcessor& p)
{
    const std::lock_guard<std::mutex> lock (p.slotLock);
    return p.editFmxProgram.name;
}
} // namespace

// A program change from the host or the editor and one from MIDI, on the audio thread,
// install the same slot: extended values and user wave, but never the wheels.
TEST (PatchSlots, SelectingCopiesTheSlotButNeverTheWheels)
{
    for (const bool fromMidi : { false, true })
    {
        PreparedProcessor p;
        fillSlot (*p.processor, 3, 4, {});
        p->setExtendedParameter (xparam::PWHL, 9000);
        p->setExtendedParameter (xparam::MWHL, 64);
        {
            const std::lock_guard<std::mutex> lock (p->slotLock);
            p->loadedPatchName = "LOADED";
        }
        p.block (64);
        p->userWaveDirty.store (0);
        const int before = p->changeCounter.load();

        if (fromMidi)
            p.block (64, { { 0, programChange (3) } });
        else
            p->setCurrentProgram (3);

        EXPECT_EQ (p->getCurrentProgram(), 3);
        EXPECT_EQ (p->getExtendedParameter (xparam::VUNI), 4) << fromMidi;
        EXPECT_EQ (p->getExtendedParameter (xparam::PWHL), 9000) << fromMidi;
        EXPECT_EQ (p->getExtendedParameter (xparam::MWHL), 64) << fromMidi;
        EXPECT_EQ (p->liveUserWave[0], 1000) << fromMidi;
        EXPECT_GT (p->changeCounter.load(), before);
        if (! fromMidi)
        {
            EXPECT_EQ (p->userWaveDirty.load(), 1);
        }
        p->serviceMessageThreadRequests();
        const std::lock_guard<std::mutex> lock (p->slotLock);
        EXPECT_TRUE (p->loadedPatchName.isEmpty()) << fromMidi;
    }
}

TEST (PatchSlots, TheFmxProgramFollowsTheSlot)
{
    PreparedProcessor p;
    const auto glass = fmxImage ("Glass");
    fillSlot (*p.processor, 5, 1, glass);
    fillSlot (*p.processor, 6, 1, {});

    p->setCurrentProgram (5);
    EXPECT_EQ (liveFmxBytes (*p.processor), glass);
    EXPECT_EQ (editProgramName (*p.processor), "Glass");
    p.block (64, { { 0, noteOn (1, 60) } });
    EXPECT_TRUE (heldNotePlaysFmx (*p.processor));

    // A DX slot removes the program; the edited copy keeps the last program.
    p->setCurrentProgram (6);
    EXPECT_TRUE (liveFmxBytes (*p.processor).empty());
    EXPECT_EQ (editProgramName (*p.processor), "Glass");
    p.block (64, { { 0, noteOn (1, 62) } });
    EXPECT_FALSE (heldNotePlaysFmx (*p.processor));
}

// On the audio thread the slot's program is taken at once, parsed in advance: a note later
// in the same block plays it. The live bytes follow on the message thread.
TEST (PatchSlots, AMidiProgramChangePlaysTheSlotsProgramAtOnce)
{
    PreparedProcessor p;
    const auto glass = fmxImage ("Glass");
    fillSlot (*p.processor, 5, 1, glass);
    fillSlot (*p.processor, 6, 1, {});

    p.block (256, { { 0, programChange (5) }, { 100, noteOn (1, 60) } });
    EXPECT_TRUE (heldNotePlaysFmx (*p.processor));
    EXPECT_TRUE (liveFmxBytes (*p.processor).empty());
    p->serviceMessageThreadRequests();
    EXPECT_EQ (liveFmxBytes (*p.processor), glass);
    EXPECT_EQ (editProgramName (*p.processor), "Glass");

    p.block (256, { { 0, programChange (6) }, { 100, noteOn (1, 64) } });
    EXPECT_FALSE (heldNotePlaysFmx (*p.processor));
    p->serviceMessageThreadRequests();
    EXPECT_TRUE (liveFmxBytes (*p.processor).empty());
}

// Bytes that do not parse play as a DX sound, but stay in the live sound for a later store.
TEST (PatchSlots, UnparsableFmxBytesPlayAsDxAndAreKept)
{
    PreparedProcessor p;
    fillSlot (*p.processor, 1, 1, fmxImage ("Before"));
    p->setCurrentProgram (1);
    const std::vector<uint8_t> junk { 1, 2, 3, 4, 5 };
    fillSlot (*p.processor, 2, 1, junk);
    p->setCurrentProgram (2);
    EXPECT_EQ (liveFmxBytes (*p.processor), junk);
    EXPECT_EQ (editProgramName (*p.processor), "Before");
    p.block (64, { { 0, noteOn (1, 60) } });
    EXPECT_FALSE (heldNotePlaysFmx (*p.processor));
}

TEST (PatchSlots, ProgramIndicesAreClamped)
{
    VantuAudioProcessor p;
    fillSlot (p, 31, 7, {});
    fillSlot (p, 0, 2, {});
    p.setCurrentProgram (40);
    EXPECT_EQ (p.getCurrentProgram(), 31);
    EXPECT_EQ (p.getExtendedParameter (xparam::VUNI), 7);
    p.setCurrentProgram (-1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getExtendedParameter (xparam::VUNI), 2);
}

TEST (PatchSlots, ResettingTheExtrasKeepsTheCartridgeNames)
{
    VantuAudioProcessor p;
    fillSlot (p, 4, 3, fmxImage ("X"));
    {
        const std::lock_guard<std::mutex> lock (p.slotLock);
        p.slotLongNames[4] = "A LONGER NAME";
        p.slotCategories[4] = "Bass";
        p.slotFmxBigEndian[4] = true;
    }
    const juce::StringArray names = p.slotShortNames;
    p.resetSlotExtras();

    int32_t defaults[xparam::kNumRows];
    resetExtendedParameters (defaults);
    int16_t sine[userwave::kPoints];
    userwave::fillSineUserWave (sine);
    EXPECT_EQ (sine[96], -32768);
    sine[96] = -32767;  // kept within the patch files' full scale
    const std::lock_guard<std::mutex> lock (p.slotLock);
    for (int s = 0; s < VantuAudioProcessor::kNumSlots; ++s)
    {
        EXPECT_TRUE (std::equal (defaults, defaults + xparam::kNumRows, p.slotExtendedParameters[s])) << s;
        EXPECT_TRUE (std::equal (sine, sine + userwave::kPoints, p.slotUserWaves[s])) << s;
        EXPECT_TRUE (p.slotFmxBytes[s].empty());
        EXPECT_FALSE (p.slotFmxBigEndian[s]);
        EXPECT_TRUE (p.slotLongNames[s].isEmpty());
        EXPECT_TRUE (p.slotCategories[s].isEmpty());
    }
    EXPECT_EQ (p.slotShortNames, names);
}

TEST (PatchSlots, ProgramNamesPreferTheLongName)
{
    VantuAudioProcessor p;
    installInitVoiceBank (p);
    {
        const std::lock_guard<std::mutex> lock (p.slotLock);
        p.slotLongNames[31] = "ELEVEN CHARS+";
    }
    EXPECT_EQ (p.getProgramName (31), "ELEVEN CHARS+");
    EXPECT_EQ (p.getProgramName (40), "ELEVEN CHARS+");
    EXPECT_EQ (p.getProgramName (0), "INIT VOICE");
    EXPECT_EQ (p.getProgramName (-1), "");
}

// A cartridge that arrives on another thread (SysEx, a host's state thread) resets the
// slots' extensions before the audio thread's next program change reads them, even though
// the message thread has not yet rebuilt the slots.
TEST (PatchSlots, ACartridgeFromAnotherThreadResetsTheSlotsForTheNextProgramChange)
{
    PreparedProcessor p;
    fillSlot (*p.processor, 2, 5, fmxImage ("Old"));
    CartridgeImage image;
    uint8_t voice[dx7::kVoiceSize];
    writeInitVoice (voice);
    for (int s = 0; s < 32; ++s)
        packVoice (image, voice, s, "NEW " + std::to_string (s), "111111");
    std::thread other ([&] { p->installCartridge (image); });
    other.join();

    p.block (256, { { 0, programChange (2) }, { 10, noteOn (1, 60) } });
    EXPECT_EQ (p->getExtendedParameter (xparam::VUNI), 1);
    EXPECT_FALSE (heldNotePlaysFmx (*p.processor));

    p->serviceMessageThreadRequests();
    EXPECT_EQ (p->getProgramName (2), "NEW 2");
    EXPECT_TRUE (liveFmxBytes (*p.processor).empty());
    const std::lock_guard<std::mutex> lock (p->slotLock);
    EXPECT_TRUE (p->slotFmxBytes[2].empty());
    EXPECT_EQ (p->slotExtendedParameters[2][xparam::VUNI], 1);
}

// What the audio thread leaves for the message thread (the reset after a SysEx cartridge,
// the live FMX program after a MIDI program change) is applied before any writer of the
// slots, never after: otherwise the timer's later pass would undo what a library load wrote
// into the slots after the writer, or drop the live program the audio thread chose.
TEST (PatchSlots, WhatTheAudioThreadLeftNeverUndoesALaterSlotWrite)
{
    enum class Writer { messageThreadCartridge, resetExtras };
    for (const Writer writer : { Writer::messageThreadCartridge, Writer::resetExtras })
    {
        const auto runWriter = [writer] (PreparedProcessor& p) {
            if (writer == Writer::messageThreadCartridge)
                p->installCartridge (numberedCartridge());
            else
                p->resetSlotExtras();
        };
        const auto glass = fmxImage ("Glass");
        {
            // A cartridge from SysEx, then a library load before the timer's pass: the
            // writer, then a slot written as the library writes it.
            PreparedProcessor p;
            const auto dump = bulkDumpOf (numberedCartridge());
            p.block (64, { { 0, juce::MidiMessage (dump.data(), static_cast<int> (dump.size())) } });
            runWriter (p);
            fillSlot (*p.processor, 4, 5, glass);
            {
                const std::lock_guard<std::mutex> lock (p->slotLock);
                p->slotLongNames[4] = "A LONGER NAME";
            }
            p->serviceMessageThreadRequests();
            const std::lock_guard<std::mutex> lock (p->slotLock);
            EXPECT_EQ (p->slotExtendedParameters[4][xparam::VUNI], 5) << static_cast<int> (writer);
            EXPECT_EQ (p->slotFmxBytes[4], glass) << static_cast<int> (writer);
            EXPECT_EQ (p->slotLongNames[4], "A LONGER NAME") << static_cast<int> (writer);
            EXPECT_EQ (p->slotShortNames[4], "VOICE 04  ");
        }
        {
            // A MIDI program change to an FMX slot, then a writer that resets the slots: the
            // live sound keeps the program the audio thread chose.
            PreparedProcessor p;
            fillSlot (*p.processor, 3, 1, glass);
            p.block (64, { { 0, programChange (3) } });
            runWriter (p);
            p->serviceMessageThreadRequests();
            EXPECT_EQ (liveFmxBytes (*p.processor), glass) << static_cast<int> (writer);
            p.block (64, { { 0, noteOn (1, 60) } });
            EXPECT_TRUE (heldNotePlaysFmx (*p.processor)) << static_cast<int> (writer);
        }
    }
}

// Programs that nothing plays any more are freed, however often they are replaced: what
// stays is at most the program each voice last played (a voice keeps it until its next
// note) and the ones in use.
TEST (PatchSlots, ReplacedProgramsAreFreed)
{
    PreparedProcessor p (48000.0, 128);
    for (int round = 0; round < 100; ++round)
    {
        fillSlot (*p.processor, round % 4, 1, fmxImage ("S" + std::to_string (round)));
        p->installFmxProgram (fmxImage ("L" + std::to_string (round)), false);
        p.block (128, { { 0, juce::MidiMessage::programChange (1, round % 4) }, { 10, noteOn (1, 60 + round % 12) } });
        p->setCurrentProgram ((round + 1) % 4);
        p.block (128);
        p->serviceMessageThreadRequests();
    }
    p->resetAllVoices();
    p.block (128);
    p.block (128);
    p->resetSlotExtras();
    p->installFmxProgram ({}, false);
    p.block (128);
    p->serviceMessageThreadRequests();
    EXPECT_LE (p->retainedFmxPrograms(), static_cast<size_t> (VantuAudioProcessor::kNumVoiceSlots));
}

// MIDI program changes between FMX and DX slots on an audio thread while the message thread
// reads the names and the live program and changes slots and the live program: every
// program a voice plays outlives it (the sanitizer build checks the frees).
TEST (PatchSlots, AudioThreadProgramChangesWhileTheMessageThreadWorks)
{
    PreparedProcessor p (48000.0, 128);
    for (int s = 0; s < 8; ++s)
        fillSlot (*p.processor, s, 1 + s % 4, s % 2 == 0 ? fmxImage ("P" + std::to_string (s)) : std::vector<uint8_t> {});

    std::atomic<bool> stop { false };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 128);
        juce::MidiBuffer midi;
        for (int b = 0; ! stop.load(); ++b)
        {
            midi.clear();
            midi.addEvent (programChange (b % 8), 0);
            midi.addEvent (noteOn (1, 48 + b % 24), 10);
            midi.addEvent (noteOff (1, 48 + (b + 12) % 24), 60);
            p->processBlock (buffer, midi);
        }
    });

    for (int i = 0; i < 1000; ++i)
    {
        EXPECT_FALSE (p->getSlotName (i % 32).isEmpty());
        EXPECT_LE (liveFmxBytes (*p.processor).size(), 100000u);
        p->serviceMessageThreadRequests();
        if (i % 3 == 0)
            p->installFmxProgram (fmxImage ("Live"), false);
        if (i % 5 == 0)
            fillSlot (*p.processor, i % 8, 2, i % 2 == 0 ? fmxImage ("Q") : std::vector<uint8_t> {});
        if (i % 50 == 0)
            p->resetSlotExtras();
        std::this_thread::yield();
    }
    stop = true;
    audio.join();
    p->serviceMessageThreadRequests();
}
