/*
 * Plays short blocks of MIDI through a freshly prepared processor and checks which voice slot each
 * note takes, steals or gives back. Two views of the slots are kept apart: those whose key is down
 * (slotOfKey, heldSlots) and those that produce sound (renderingSlots). They part ways for
 * released notes, pedal-held notes and keys waiting in mono mode. Key events, mode changes and
 * resets show up in the slots only after a block has run, so a block comes between a request and
 * the check of its effect. Starting from a new processor makes slot numbers and ages predictable,
 * as both count from 0.
 */
#include "ProcessorTestSupport.h"

#include "engine/params/ExtendedParameters.h"

#include <gtest/gtest.h>

using namespace kovratest;

namespace
{
// Polyphony 4, no drift, and OP1 of the initial voice following velocity fully.
void velocitySensitive (PreparedProcessor& p)
{
    p->setExtendedParameter (xparam::VPLY, 4);
    // With drift on, two identical notes could reach different peaks, and the age tie-break below
    // needs exactly equal ones.
    p->setExtendedParameter (xparam::VDRF, 0);
    // Operator blocks are stored in reverse order, so index 5 is OP1.
    p->currentVoice[dx7::operatorOffset (5) + dx7::op::kVelocitySensitivity] = 7;
    p->markVoiceDataChanged();
}

// Finds the lowest slot whose key is down and whose note equals the key, or -1. The note is the
// one after transposition, so callers pass the key that sounds, not the one sent. Slots that only
// ring out or hang on the pedal are passed over.
int slotOfKey (const VantuAudioProcessor& p, int key)
{
    for (int s = 0; s < VantuAudioProcessor::kNumVoiceSlots; ++s)
        if (p.voiceSlots[s].keyHeld && p.voiceSlots[s].note == key)
            return s;
    return -1;
}
} // namespace

// Velocities 1 to 127 map onto 0 to 99. A plain v * 99 / 127 would not meet all three values: 64
// gives 49.9 and 1 gives 0.78, so truncating misses the 50 and rounding misses the 0.
TEST (VoiceAllocation, NormalizedVelocity)
{
    PreparedProcessor p;
    p->normalizeDxVelocity = true;
    p.block (64, { { 0, noteOn (1, 60, 127) }, { 0, noteOn (1, 62, 64) }, { 0, noteOn (1, 64, 1) } });
    EXPECT_EQ (p->voiceSlots[slotOfKey (*p.processor, 60)].velocity, 99);
    EXPECT_EQ (p->voiceSlots[slotOfKey (*p.processor, 62)].velocity, 50);
    EXPECT_EQ (p->voiceSlots[slotOfKey (*p.processor, 64)].velocity, 0);

    p->normalizeDxVelocity = false;
    p.block (64, { { 0, noteOn (1, 66, 127) } });
    EXPECT_EQ (p->voiceSlots[slotOfKey (*p.processor, 66)].velocity, 127);
}

// A transpose of 24 is neutral, so 36 moves key 60 up by 12 to 72. The slot stores 72 while the
// key-up still arrives as 60, so the release has to find the note through the same shift.
TEST (VoiceAllocation, TransposeMovesTheKeyBothWays)
{
    PreparedProcessor p;
    p->currentVoice[dx7::global::kTranspose] = 36;
    p->markVoiceDataChanged();
    p.block (64, { { 0, noteOn (1, 60) } });
    const int s = slotOfKey (*p.processor, 72);
    ASSERT_GE (s, 0);
    EXPECT_EQ (p->voiceSlots[s].note, 72);
    p.block (64, { { 0, noteOff (1, 60) } });
    EXPECT_FALSE (p->voiceSlots[s].keyHeld);
    EXPECT_TRUE (heldSlots (*p.processor).empty());

    // All notes off with TRANSPOSE 36 releases every held note.
    p.block (64, { { 0, noteOn (1, 40) }, { 0, noteOn (1, 50) }, { 0, cc (1, 123, 0) } });
    EXPECT_TRUE (heldSlots (*p.processor).empty());
}

// Three notes at the same sample take slots 0, 1 and 2 in order of arrival. Age is a running note
// number from 0, so the third note has age 2 and a smaller age means an older note.
TEST (VoiceAllocation, SlotsRotateFromTheLastNote)
{
    PreparedProcessor p;
    p.block (64, { { 0, noteOn (1, 60) }, { 0, noteOn (1, 62) }, { 0, noteOn (1, 64) } });
    EXPECT_EQ (heldSlots (*p.processor), (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ (p->voiceSlots[2].age, 2);
}

// With polyphony 4 the fifth note steals: a released slot before a held one, the same key
// before another, then the quietest, then the oldest.
TEST (VoiceAllocation, StealingFollowsScoreThenPeakThenAge)
{
    {
        PreparedProcessor p;
        p->setExtendedParameter (xparam::VPLY, 4);
        p->currentVoice[dx7::operatorOffset (5) + dx7::op::kEgRate1 + 3] = 30;  // a slow release
        p->markVoiceDataChanged();
        p.block (512, { { 0, noteOn (1, 60) }, { 0, noteOn (1, 62) }, { 0, noteOn (1, 64) }, { 0, noteOn (1, 65) } });
        p.block (512, { { 0, noteOff (1, 62) } });
        // The released note must still sound here; otherwise slot 1 would simply be idle and the
        // case would not test stealing.
        ASSERT_TRUE (p->voiceSlots[1].voice->isSounding());
        p.block (64, { { 0, noteOn (1, 67) } });
        EXPECT_EQ (slotOfKey (*p.processor, 67), 1) << "the released note scores 2";
    }
    {
        PreparedProcessor p;
        p->setExtendedParameter (xparam::VPLY, 4);
        p.block (512, { { 0, noteOn (1, 60) }, { 0, noteOn (1, 62) }, { 0, noteOn (1, 64) }, { 0, noteOn (1, 65) } });
        p.block (64, { { 0, noteOn (1, 64) } });
        // The four notes had ages 0 to 3, so age 4 in slot 2 shows that the new note replaced the
        // old 64 there.
        EXPECT_EQ (p->voiceSlots[2].age, 4) << "the held slot of the same key scores 1";
        EXPECT_EQ (heldSlots (*p.processor).size(), 4u);
    }
    {
        PreparedProcessor p;
        velocitySensitive (p);
        p.block (512, { { 0, noteOn (1, 60, 127) }, { 0, noteOn (1, 62, 127) }, { 0, noteOn (1, 64, 20) }, { 0, noteOn (1, 65, 127) } });
        // A block without events, so the peaks compared below come from notes already under way.
        p.block (512);
        const int32_t quiet = p->voiceSlots[2].voice->blockPeak;
        for (int s : { 0, 1, 3 })
            ASSERT_GT (p->voiceSlots[s].voice->blockPeak, quiet);
        p.block (64, { { 0, noteOn (1, 70) } });
        EXPECT_EQ (slotOfKey (*p.processor, 70), 2) << "equal scores: the lowest peak";
    }
    {
        // Slots 1 and 2 play the same quiet note from the same sample: equal scores and
        // peaks, so the older of the two goes.
        PreparedProcessor p;
        velocitySensitive (p);
        p.block (64, { { 0, noteOn (1, 72, 127) } });
        // These two get ages 1 and 2; the loud notes before and after them fill slots 0 and 3.
        p.block (64, { { 0, noteOn (1, 60, 30) }, { 0, noteOn (1, 60, 30) } });
        p.block (64, { { 0, noteOn (1, 76, 127) } });
        p.block (4096);
        ASSERT_EQ (p->voiceSlots[1].voice->blockPeak, p->voiceSlots[2].voice->blockPeak);
        ASSERT_LT (p->voiceSlots[1].voice->blockPeak, p->voiceSlots[0].voice->blockPeak);
        ASSERT_LT (p->voiceSlots[1].voice->blockPeak, p->voiceSlots[3].voice->blockPeak);
        p.block (64, { { 0, noteOn (1, 50, 90) } });
        EXPECT_EQ (slotOfKey (*p.processor, 50), 1);
        // slotOfKey returns the lowest match, so 2 also proves that slot 1 no longer holds key 60.
        EXPECT_EQ (slotOfKey (*p.processor, 60), 2);
    }
}

// One key-up releases one slot, the earlier of the two, and leaves the second note held.
TEST (VoiceAllocation, SecondNoteOfAHeldKeyTakesAnotherSlot)
{
    PreparedProcessor p;
    p.block (64, { { 0, noteOn (1, 60) }, { 10, noteOn (1, 60) } });
    EXPECT_EQ (heldSlots (*p.processor), (std::vector<int> { 0, 1 }));
    p.block (64, { { 0, noteOff (1, 60) } });
    EXPECT_EQ (heldSlots (*p.processor), (std::vector<int> { 1 }));
    EXPECT_TRUE (p->voiceSlots[0].rendering);  // still sounding its release
}

// In mono mode each held key keeps a slot, but one slot renders at a time: the highest held key.
// Letting it go hands the sound to the next highest, here 64 to 60 and later 60 to 57.
TEST (VoiceAllocation, MonoLegatoAndHandBack)
{
    PreparedProcessor p;
    p->setVoiceMode (true);
    p.block (256, { { 0, noteOn (1, 60) } });
    const int c4 = slotOfKey (*p.processor, 60);
    EXPECT_EQ (renderingSlots (*p.processor), (std::vector<int> { c4 }));

    p.block (256, { { 0, noteOn (1, 64) } });
    const int e4 = slotOfKey (*p.processor, 64);
    EXPECT_EQ (renderingSlots (*p.processor), (std::vector<int> { e4 })) << "E4 takes over legato";

    p.block (256, { { 0, noteOff (1, 64) } });
    EXPECT_EQ (renderingSlots (*p.processor), (std::vector<int> { c4 })) << "C4 sounds again";

    p.block (256, { { 0, noteOn (1, 57) } });
    const int a3 = slotOfKey (*p.processor, 57);
    // The waiting key has a slot even though it makes no sound.
    ASSERT_GE (a3, 0);
    EXPECT_EQ (renderingSlots (*p.processor), (std::vector<int> { c4 })) << "a lower key waits";

    p.block (256, { { 0, noteOff (1, 60) } });
    EXPECT_EQ (renderingSlots (*p.processor), (std::vector<int> { a3 })) << "A3 is heard once C4 is up";

    // Poly again: the mode change resets the voices at the next block.
    p->setVoiceMode (false);
    p.block (64);
    EXPECT_TRUE (renderingSlots (*p.processor).empty());
    EXPECT_FALSE (p->isMonoMode());
}

// The request leaves the slots untouched until a block starts; after that a note of -1 marks the
// cleared slot.
TEST (VoiceAllocation, ResetFromAnotherThreadWaitsForTheNextBlock)
{
    PreparedProcessor p;
    p.block (64, { { 0, noteOn (1, 60) }, { 0, noteOn (1, 64) } });
    p->resetAllVoices();  // this thread is not inside processBlock: a request
    EXPECT_EQ (heldSlots (*p.processor).size(), 2u);
    EXPECT_EQ (p->voiceSlots[0].note, 60);
    p.block (64);
    EXPECT_TRUE (heldSlots (*p.processor).empty());
    EXPECT_TRUE (renderingSlots (*p.processor).empty());
    EXPECT_EQ (p->voiceSlots[0].note, -1);
}

// A slot has separate key and pedal flags. Key-up under the pedal clears only keyHeld, so slot 0
// goes on rendering and slotOfKey no longer sees it.
TEST (VoiceAllocation, SustainedNoteKeepsItsSlotAndLetsGoWithThePedal)
{
    PreparedProcessor p;
    p.block (64, { { 0, cc (1, 64, 100) }, { 0, noteOn (1, 60) } });
    p.block (64, { { 0, noteOff (1, 60) } });
    EXPECT_FALSE (p->voiceSlots[0].keyHeld);
    EXPECT_TRUE (p->voiceSlots[0].pedalHeld);
    EXPECT_TRUE (p->voiceSlots[0].rendering);
    p.block (64, { { 0, noteOn (1, 60) } });
    EXPECT_EQ (slotOfKey (*p.processor, 60), 1) << "the same key takes another slot";
    p.block (64, { { 0, cc (1, 64, 0) } });
    EXPECT_FALSE (p->voiceSlots[0].pedalHeld);
    EXPECT_TRUE (p->voiceSlots[1].pedalHeld) << "still held: the pedal flag stays until its key goes up";

    // Its key goes up with the pedal already up: released at once, and the slot stops
    // rendering once it is silent.
    p.block (64, { { 0, noteOff (1, 60) } });
    EXPECT_FALSE (p->voiceSlots[1].pedalHeld);
    p.block (48000);
    EXPECT_TRUE (renderingSlots (*p.processor).empty());
}

namespace
{
// A scale of 19 notes per period, as a Scala tuning would be.
struct NineteenPerPeriod final : TuningState
{
    // The step is 2^24 / 19 rounded down, so 19 keys climb 16777209, 7 short of 2^24. Key 0 lies
    // where 134743857 at key 60 leads when going down in steps of 2^24 / 12.
    int32_t noteToLogFrequency (int key) const noexcept override { return 50857777 + key * 883011; }
    bool isDefaultTuning() const noexcept override { return false; }
    int notesPerPeriod() const noexcept override { return 19; }
};
} // namespace

// A tuning with another period installed while a key is down moves where that key's
// transpose lands; the key-up still finds the note it started.
TEST (VoiceAllocation, KeyUpFindsItsNoteAfterTheTuningChanged)
{
    PreparedProcessor p;
    p->synthControls.mpeEnabled = false;  // keys, not channels, find their notes
    p->currentVoice[dx7::global::kTranspose] = 36;
    p->synthControls.transpose12AsScale = true;
    p.block (64, { { 0, noteOn (1, 60) } });
    ASSERT_EQ (slotOfKey (*p.processor, 72), heldSlots (*p.processor).front());
    // From here on, transposing key 60 again would give 60 + 19 = 79, yet the sounding note is 72.
    // The key-up must therefore not depend on a newly computed key.
    p->installTuningState (std::make_shared<NineteenPerPeriod>());
    p.block (64, { { 0, noteOff (1, 60) } });
    EXPECT_TRUE (heldSlots (*p.processor).empty());
}

// With transpose12AsScale on, a shift by whole octaves counts in scale periods; other shifts, and
// all shifts with it off, count in single keys.
TEST (VoiceAllocation, WholeOctaveTransposeMovesByScalePeriods)
{
    PreparedProcessor p;
    p->installTuningState (std::make_shared<NineteenPerPeriod>());
    struct Case
    {
        uint8_t transpose;
        bool asScale;
        int expectedKey;
    };
    // Relative to the neutral 24: 36 is +12, one period of 19 keys; 30 is +6, no whole octave, so
    // 66; 0 is -24, two periods or 38 keys down; 36 with the flag off is a plain +12.
    const Case cases[] = { { 36, true, 60 + 19 }, { 30, true, 66 }, { 0, true, 60 - 38 }, { 36, false, 72 } };
    for (const auto& c : cases)
    {
        p->currentVoice[dx7::global::kTranspose] = c.transpose;
        p->synthControls.transpose12AsScale = c.asScale;
        p.block (64, { { 0, noteOn (1, 60) } });
        ASSERT_EQ (heldSlots (*p.processor).size(), 1u);
        // Exactly one slot is held, so this matches only if its note is the expected key;
        // slotOfKey would otherwise return -1.
        EXPECT_EQ (slotOfKey (*p.processor, c.expectedKey), heldSlots (*p.processor).front()) << int (c.transpose);
        // Releasing the key leaves no held slot to disturb the next case.
        p.block (64, { { 0, noteOff (1, 60) } });
        EXPECT_TRUE (heldSlots (*p.processor).empty());
    }
}
