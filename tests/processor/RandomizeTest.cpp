#include "ProcessorTestSupport.h"

#include "engine/fmx/FmxProgramFormat.h"
#include "engine/params/Dx7VoiceLayout.h"
#include "engine/params/ExtendedParameters.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace kovratest;

namespace
{
// Everything randomize may not touch, and the DX voice and wave rows it may.
struct LiveSound
{
    std::array<uint8_t, dx7::kCurrentVoiceSize> voice {};
    std::vector<int32_t> rows;
    std::vector<int16_t> userWave;
    std::string switches;
    std::vector<uint8_t> cartridge, liveFmx;
    std::vector<int32_t> slotRows;
    std::vector<std::vector<uint8_t>> slotFmx;
    juce::String loadedName;
    int changes = 0;

    explicit LiveSound (VantuAudioProcessor& p)
    {
        std::copy (p.currentVoice, p.currentVoice + dx7::kCurrentVoiceSize, voice.begin());
        rows.assign (p.liveExtendedParameters, p.liveExtendedParameters + xparam::kNumRows);
        userWave.assign (p.liveUserWave, p.liveUserWave + userwave::kPoints);
        char s[7];
        p.synthControls.copyOperatorSwitches (s);
        switches = s;
        cartridge.assign (p.cartridge.bytes, p.cartridge.bytes + dx7::kCartridgeSize);
        const std::lock_guard<std::mutex> lock (p.slotLock);
        liveFmx = p.liveFmxBytes;
        slotRows.assign (&p.slotExtendedParameters[0][0], &p.slotExtendedParameters[0][0] + 32 * xparam::kNumRows);
        slotFmx.assign (p.slotFmxBytes, p.slotFmxBytes + 32);
        loadedName = p.loadedPatchName;
        changes = p.changeCounter.load();
    }

    std::vector<int> block (int k) const
    {
        return { voice.begin() + dx7::operatorOffset (k), voice.begin() + dx7::operatorOffset (k) + dx7::kOperatorBlockSize };
    }
    int op (int k, int byte) const { return voice[static_cast<size_t> (dx7::operatorOffset (k) + byte)]; }
    std::string name() const { return { voice.begin() + dx7::global::kName, voice.begin() + dx7::kVoiceSize }; }
};

bool voiceByteMayMove (int offset)
{
    return offset < dx7::global::kPitchEgRate1 || offset == dx7::global::kAlgorithm
        || offset == dx7::global::kFeedback || (offset >= dx7::global::kName && offset < dx7::kVoiceSize);
}

// The live program as the voices get it: the live bytes parsed.
xdsp::FmxProgram liveProgram (VantuAudioProcessor& p)
{
    const std::lock_guard<std::mutex> lock (p.slotLock);
    xdsp::FmxProgram program = xdsp::FmxProgram::blank();
    EXPECT_TRUE (loadFmxProgramBytes (p.liveFmxBytes, p.liveFmxBigEndian, program));
    return program;
}

xdsp::FmxProgram editProgram (VantuAudioProcessor& p)
{
    const std::lock_guard<std::mutex> lock (p.slotLock);
    return p.editFmxProgram;
}

void putFmxProgramInSlot (VantuAudioProcessor& p, int slot, const std::vector<uint8_t>& bytes)
{
    const std::lock_guard<std::mutex> lock (p.slotLock);
    p.slotFmxBytes[slot] = bytes;
    p.slotFmxBigEndian[slot] = false;
    p.slotsChangedLocked();
}

bool heldNotePlaysFmx (VantuAudioProcessor& p)
{
    const auto held = heldSlots (p);
    return ! held.empty() && p.voiceSlots[held.back()].voice->fmxActive;
}

// The DX7 initial voice with the generator at 0.
void startFromInitVoice (VantuAudioProcessor& p)
{
    p.initCurrentVoice();
    p.setRandomizerState (0);
}

// From state 0: algorithm 3, carriers OP4 and OP1, and OP6's bytes as drawn.
void expectRandomVoiceOfStateZero (const LiveSound& after)
{
    EXPECT_EQ (after.voice[dx7::global::kAlgorithm], 2);
    EXPECT_EQ (after.voice[dx7::global::kFeedback], 4);
    EXPECT_EQ (after.block (0), (std::vector<int> { 14, 96, 82, 34, 43, 65, 54, 48, 99, 17, 26, 0, 3, 1, 1, 4, 49, 0, 23, 66, 10 }));
    for (const int k : { 2, 5 })
    {
        EXPECT_EQ (after.op (k, dx7::op::kOutputLevel), 82) << k;
        EXPECT_EQ (after.op (k, dx7::op::kEgLevel1), 90) << k;
    }
    EXPECT_EQ (std::vector<int32_t> (after.rows.begin(), after.rows.begin() + 6), (std::vector<int32_t> { 0, 0, 0, 7, 14, 0 }));
    EXPECT_EQ (after.name(), "RANDOM    ");
}
} // namespace

TEST (Randomize, ANewDxVoiceChangesOnlyTheVoiceAndTheWaves)
{
    PreparedProcessor p;
    startFromInitVoice (*p.processor);
    p->synthControls.setOperatorSwitches ("101111");
    const LiveSound before (*p.processor);

    p->randomizePatch (100);
    const LiveSound after (*p.processor);

    expectRandomVoiceOfStateZero (after);
    EXPECT_EQ (p->getRandomizerState(), 2633592203u);
    for (int i = 0; i < dx7::kCurrentVoiceSize; ++i)
        if (! voiceByteMayMove (i))
        {
            EXPECT_EQ (after.voice[static_cast<size_t> (i)], before.voice[static_cast<size_t> (i)]) << i;
        }
    EXPECT_TRUE (std::equal (after.rows.begin() + 6, after.rows.end(), before.rows.begin() + 6));
    EXPECT_EQ (after.switches, "101111");
    EXPECT_EQ (after.userWave, before.userWave);
    EXPECT_EQ (after.cartridge, before.cartridge);
    EXPECT_EQ (after.slotRows, before.slotRows);
    EXPECT_EQ (after.slotFmx, before.slotFmx);
    EXPECT_EQ (after.loadedName, before.loadedName);
    EXPECT_EQ (after.changes, before.changes + 1);

    // The next block plays it.
    p.block (64);
    EXPECT_EQ (p->getEffectiveVoice()[dx7::global::kAlgorithm], 2);
}

TEST (Randomize, MutateMovesTheDxVoiceByTheAmount)
{
    PreparedProcessor p;
    startFromInitVoice (*p.processor);
    p->randomizePatch (99);
    const LiveSound mutated (*p.processor);
    // Right depth 0 drew a step of -32 and stays 0.
    EXPECT_EQ (mutated.block (0), (std::vector<int> { 72, 99, 99, 81, 99, 75, 78, 47, 27, 26, 0, 1, 0, 0, 0, 0, 1, 0, 3, 0, 13 }));
    EXPECT_EQ (mutated.voice[dx7::global::kFeedback], 3);
    EXPECT_EQ (mutated.rows[xparam::W3], 26);
    EXPECT_EQ (mutated.name(), "INIT VOICE");
    EXPECT_EQ (p->getRandomizerState(), 2065617536u);

    // Amount 2 draws nothing; only the carrier rule lifts OP3's output.
    startFromInitVoice (*p.processor);
    const LiveSound before (*p.processor);
    p->randomizePatch (2);
    auto expected = before.voice;
    expected[static_cast<size_t> (dx7::operatorOffset (3) + dx7::op::kOutputLevel)] = 82;
    EXPECT_EQ (LiveSound (*p.processor).voice, expected);
    EXPECT_EQ (p->getRandomizerState(), 0u);
}

// Amounts above 100 randomize; amounts below 1 mutate as 1 does.
TEST (Randomize, AmountsOutsideTheRange)
{
    auto soundAfter = [] (int amount) {
        PreparedProcessor p;
        startFromInitVoice (*p.processor);
        p->setRandomizerState (5);
        p->randomizePatch (amount);
        return std::make_pair (LiveSound (*p.processor).voice, p->getRandomizerState());
    };
    EXPECT_EQ (soundAfter (1000), soundAfter (100));
    EXPECT_EQ (soundAfter (0), soundAfter (1));
    EXPECT_EQ (soundAfter (-5), soundAfter (1));
    EXPECT_NE (soundAfter (1), soundAfter (100));
}

// A held note is cut, DX or FMX; the next note plays the new sound.
TEST (Randomize, AHeldNoteIsCutAndTheNextPlaysTheNewSound)
{
    for (const bool fmx : { false, true })
    {
        PreparedProcessor p;
        startFromInitVoice (*p.processor);
        if (fmx)
            p->installFmxProgram (fmxImage ("Glass"), false);
        p.block (64, { { 0, noteOn (1, 60) } });
        ASSERT_EQ (heldSlots (*p.processor).size(), 1u);

        p->randomizePatch (100);
        p.block (64);
        EXPECT_TRUE (heldSlots (*p.processor).empty()) << fmx;
        EXPECT_TRUE (renderingSlots (*p.processor).empty()) << fmx;

        p.block (64, { { 0, noteOn (1, 62) } });
        EXPECT_EQ (heldSlots (*p.processor).size(), 1u);
        EXPECT_EQ (heldNotePlaysFmx (*p.processor), fmx);
        if (! fmx)
        {
            EXPECT_EQ (p->getEffectiveVoice()[dx7::global::kAlgorithm], 2);
        }
    }
}

// An FMX sound gets a new program; the DX voice stays. The program keeps its own name, the live
// sound is named "RANDOM FMX", and the bytes are the edited program written little-endian.
TEST (Randomize, AnFmxSoundGetsANewProgram)
{
    PreparedProcessor p;
    startFromInitVoice (*p.processor);
    p->installFmxProgram (fmxImage ("Glass"), false);
    {
        // As after a big-endian program file: the new bytes are little-endian all the same.
        const std::lock_guard<std::mutex> lock (p->slotLock);
        p->editFmxProgram.bigEndianSource = true;
    }
    const LiveSound before (*p.processor);

    p->randomizePatch (100);
    const LiveSound after (*p.processor);
    EXPECT_EQ (after.voice, before.voice);
    EXPECT_EQ (after.rows, before.rows);
    EXPECT_EQ (after.changes, before.changes + 1);
    EXPECT_EQ (p->getRandomizerState(), 1514614395u);

    const auto program = liveProgram (*p.processor);
    EXPECT_EQ (program.name, "Glass");
    EXPECT_EQ (program.matrix[0][4], 63);
    EXPECT_EQ (program.matrix[1][0], 65);
    EXPECT_EQ (program.matrix[1][1], 59);
    EXPECT_EQ (program.matrix[2][xdsp::FmxMatrix::out], 92);
    EXPECT_EQ (program.matrix[2][xdsp::FmxMatrix::pan], -23);
    EXPECT_EQ (program.matrix[5][5], 31);
    EXPECT_EQ (std::vector<float> (program.ratio, program.ratio + 6), (std::vector<float> { 6.0f, 14.0f, 1.0f, 0.5f, 14.0f, 3.0f }));
    {
        const std::lock_guard<std::mutex> lock (p->slotLock);
        EXPECT_FALSE (p->liveFmxBigEndian);
        EXPECT_FALSE (p->editFmxProgram.bigEndianSource);
        EXPECT_EQ (p->liveFmxBytes, serializeFmxProgram (p->editFmxProgram));
        EXPECT_EQ (p->loadedPatchName, "RANDOM FMX");
        EXPECT_EQ (p->loadedPatchCategory, "FMX");
    }

    // Mutate installs too, and leaves the live sound's name alone.
    {
        const std::lock_guard<std::mutex> lock (p->slotLock);
        p->loadedPatchName = "LOADED";
    }
    const auto randomBytes = LiveSound (*p.processor).liveFmx;
    p->randomizePatch (60);
    const LiveSound mutated (*p.processor);
    EXPECT_NE (mutated.liveFmx, randomBytes);
    EXPECT_EQ (mutated.liveFmx, serializeFmxProgram (editProgram (*p.processor)));
    EXPECT_EQ (mutated.loadedName, "LOADED");
    EXPECT_EQ (mutated.changes, after.changes + 1);
    EXPECT_EQ (mutated.voice, before.voice);
}

// On a DX sound the edited program changes but is not installed; the voices are reset.
TEST (Randomize, TheFmxRandomizerOnADxSoundInstallsNothing)
{
    PreparedProcessor p;
    startFromInitVoice (*p.processor);
    const auto editBefore = editProgram (*p.processor);
    p.block (64, { { 0, noteOn (1, 60) } });
    const LiveSound before (*p.processor);

    p->randomizeFmxProgram (100);
    const LiveSound after (*p.processor);
    EXPECT_NE (serializeFmxProgram (editProgram (*p.processor)), serializeFmxProgram (editBefore));
    EXPECT_EQ (editProgram (*p.processor).name, editBefore.name);
    EXPECT_TRUE (after.liveFmx.empty());
    EXPECT_EQ (after.changes, before.changes);
    EXPECT_EQ (after.loadedName, before.loadedName);
    EXPECT_EQ (after.voice, before.voice);
    p.block (64);
    EXPECT_TRUE (heldSlots (*p.processor).empty());
}

// A MIDI program change on the audio thread is applied before randomize decides: it changes
// the program of the slot just selected, whether the sound before was DX or another program.
TEST (Randomize, AfterAMidiProgramChangeTheSelectedProgramChanges)
{
    for (const bool fromFmx : { false, true })
    {
        PreparedProcessor p;
        putFmxProgramInSlot (*p.processor, 5, fmxImage ("Glass"));
        if (fromFmx)
            p->installFmxProgram (fmxImage ("Old"), false);
        else
            p->initCurrentVoice();
        p.block (64, { { 0, juce::MidiMessage::programChange (1, 5) } });
        const LiveSound before (*p.processor);

        p->setRandomizerState (0);
        p->randomizePatch (100);
        const auto program = liveProgram (*p.processor);
        EXPECT_EQ (program.name, "Glass") << fromFmx;
        EXPECT_EQ (program.matrix[2][xdsp::FmxMatrix::out], 92) << fromFmx;
        EXPECT_EQ (LiveSound (*p.processor).voice, before.voice) << fromFmx;
        const std::lock_guard<std::mutex> lock (p->slotLock);
        EXPECT_EQ (p->slotFmxBytes[5], fmxImage ("Glass"));
    }
}

// The randomizers have a generator of their own: the second LFO's sample and hold, which the
// audio thread advances, does not move it. At 8 kHz the fastest LFO wraps in most blocks, so
// a shared generator would be moved between the seed and the draws in many of the rounds.
TEST (Randomize, TheAudioThreadsSampleAndHoldLeavesTheDrawsAlone)
{
    PreparedProcessor p (8000.0, 64);
    startFromInitVoice (*p.processor);
    p->setExtendedParameter (xparam::L2SH, 4);
    p->setExtendedParameter (xparam::L2RT, 127);
    p.block (64, { { 0, noteOn (1, 60) } });

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;
        while (! stop.load())
        {
            p->processBlock (buffer, midi);
            blocks.fetch_add (1);
        }
    });

    for (int round = 0; round < 100; ++round)
    {
        const int from = blocks.load();
        while (blocks.load() < from + 1 + round % 7)
            std::this_thread::yield();
        p->setRandomizerState (0);
        p->randomizePatch (100);
        expectRandomVoiceOfStateZero (LiveSound (*p.processor));
        EXPECT_EQ (p->getRandomizerState(), 2633592203u);
    }
    stop = true;
    audio.join();
}
