/*
 * Checks what a voice holds after construction, start, release, the audibility test and the
 * hand-overs from another voice. The tests write and read the voice's fields directly, often
 * planting a marker value first, and compare them with numbers worked out here. A voice made by
 * the rig points at the rig's own parameter array, so a write through param reaches a voice that
 * already exists, and two voices of one rig share the values. A start draws new random state or
 * keeps the old one depending on whether the voice still sounds, so the order of start, render and
 * release decides what is tested.
 */
#include "SynthVoiceTestRig.h"

#include "engine/base/VoiceRandom.h"

#include <gtest/gtest.h>

namespace
{
constexpr int32_t kOne = 1 << 24;

// The voice's generator written out independently: x * 1664525 + 1013904223, tempered.
uint32_t lcg (uint32_t& x)
{
    // The caller's x keeps the raw state, wrapped modulo 2^32, while the tempered value is only
    // returned. That lets a test compare x with the voice's randomState after a run of draws.
    x = x * 1664525u + 1013904223u;
    return x ^ (x >> 15);
}
} // namespace

TEST (SynthVoiceLifecycle, ConstructedState)
{
    VoiceRig rig;
    auto v = rig.makeVoice (3);
    EXPECT_TRUE (v->isIdle());
    EXPECT_FALSE (v->isSounding());
    EXPECT_EQ (v->unisonCount, 1);
    EXPECT_EQ (v->fmxLayerCount, 1);
    EXPECT_EQ (v->note, 60);
    EXPECT_EQ (v->velocity, 100);
    EXPECT_EQ (v->filterEnvelope.stage, VoiceEnvelope::kOff);
    EXPECT_EQ (v->analogEnvelope.stage, VoiceEnvelope::kOff);
    EXPECT_EQ (v->blockPeak, 0);
    // The product wraps in 32 bits: slot 3 gives 0xDAA66D13.
    EXPECT_EQ (v->randomState, 3u * 0x9E3779B1u) << "seeded from the slot index";
    for (const auto& f : { v->mainFilter[0], v->mainFilter[1], v->analogFilter[0], v->analogFilter[1] })
    {
        EXPECT_EQ (f.a1, 1 << 30);
        EXPECT_EQ (f.k, 1 << 25);
        EXPECT_EQ (f.ic1, 0);
    }
}

TEST (SynthVoiceLifecycle, UnisonCountIsClamped)
{
    // Values outside 1 to 8 go to the nearer end: 0 and -5 give one note, 12 gives eight.
    const struct
    {
        int32_t vuni, notes;
    } cases[] = { { 0, 1 }, { 1, 1 }, { 3, 3 }, { 8, 8 }, { 12, 8 }, { -5, 1 } };
    for (const auto& c : cases)
    {
        VoiceRig rig;
        rig.param (xparam::VUNI) = c.vuni;
        auto v = rig.makeVoice();
        rig.start (*v);
        EXPECT_EQ (v->unisonCount, c.notes) << c.vuni;
        for (int i = 0; i < SynthVoice::kMaxUnison; ++i)
            EXPECT_EQ (v->notes[i]->isStarted(), i < c.notes) << c.vuni << " note " << i;
        EXPECT_FALSE (v->fmxActive) << "no program, no layers";
    }
}

// Attack time 0 goes straight to the decay at full level; otherwise the attack rate is
// 2^24 / n + 1 for an attack of n samples, at any rate.
TEST (SynthVoiceLifecycle, EnvelopeAttacks)
{
    const struct
    {
        int rate;
        int32_t attack;
    } cases[] = { { 44100, 0 }, { 44100, 30 }, { 96000, 0 }, { 96000, 30 }, { 48000, 127 } };
    for (const auto& c : cases)
    {
        VoiceRig rig (c.rate);
        rig.param (xparam::FEA) = c.attack;
        rig.param (xparam::AEA) = c.attack;
        auto v = rig.makeVoice();
        // A leftover level that is not 0, so the startLevel check below cannot pass by accident.
        // With attack 0 the start replaces it by full level.
        v->filterEnvelope.level = 1234;
        rig.start (*v);
        const int32_t n = rig.tables->envTimeSamples (c.attack);
        for (const auto* env : { &v->filterEnvelope, &v->analogEnvelope })
        {
            if (c.attack == 0)
            {
                EXPECT_EQ (env->stage, VoiceEnvelope::kDecay);
                EXPECT_EQ (env->level, kOne);
            }
            else
            {
                EXPECT_EQ (env->stage, VoiceEnvelope::kAttack);
                // The + 1 makes up for the division rounding down, so n steps always reach 2^24.
                // For n = 1000 the rate is 16778 and 1000 steps give 16778000, past 16777216;
                // 16777 would stop short at 16777000.
                EXPECT_EQ (env->rate, kOne / n + 1);
            }
            EXPECT_EQ (env->position, 0);
        }
        if (c.attack != 0)
        {
            EXPECT_EQ (v->filterEnvelope.startLevel, 1234) << "the attack rises from the level it had";
        }
    }
}

// A fresh note draws 21 values: phases 0, 2, 1, 3, 4..10 of the analog layer, then the ten
// drift channels; a note on a voice that still sounds keeps all of it.
TEST (SynthVoiceLifecycle, FreshStartDrawsFromTheSlotSeed)
{
    VoiceRig rig;
    auto v = rig.makeVoice (5);
    // Phase 11 is not among the drawn ones, so this marker shows that a fresh start clears it
    // instead of leaving the old value.
    v->analogLayer.phase[11] = 999;
    rig.start (*v);

    uint32_t x = 5u * 0x9E3779B1u;
    // The draw order is part of what is tested: phase 2 takes the second value and phase 1 the
    // third. Drawing in plain index order would swap these two.
    const int order[11] = { 0, 2, 1, 3, 4, 5, 6, 7, 8, 9, 10 };
    for (int d = 0; d < 11; ++d)
        EXPECT_EQ (v->analogLayer.phase[order[d]], lcg (x)) << "draw " << d + 1;
    EXPECT_EQ (v->analogLayer.phase[11], 0u);
    for (int c = 0; c < SynthVoice::kDriftChannels; ++c)
    {
        // The shift keeps the top 14 bits with their sign, so a channel starts between -8192 and
        // 8191. Current and target get the same value, so the drift starts at rest.
        const int32_t drift = static_cast<int32_t> (lcg (x)) >> 18;
        EXPECT_EQ (v->driftCurrent[c], drift);
        EXPECT_EQ (v->driftTarget[c], drift);
    }
    // Equal states prove the number of draws as well: one draw too many or too few would leave the
    // two generators apart.
    EXPECT_EQ (v->randomState, x);

    // Retrigger while held: nothing is drawn again.
    const AnalogLayer phases = v->analogLayer;
    const uint32_t state = v->randomState;
    rig.start (*v, 72);
    EXPECT_EQ (v->randomState, state);
    for (int p = 0; p < 12; ++p)
        EXPECT_EQ (v->analogLayer.phase[p], phases.phase[p]);

    // Two slots give two different first notes.
    auto w = rig.makeVoice (6);
    rig.start (*w);
    EXPECT_NE (w->analogLayer.phase[0], v->analogLayer.phase[0]);
}

TEST (SynthVoiceLifecycle, ReleasedSoundingVoiceKeepsItsStateOnRetrigger)
{
    VoiceRig rig;
    auto v = rig.makeVoice (1);
    rig.start (*v);
    rig.render (*v);
    v->release();
    rig.render (*v);
    // The retrigger below is only meaningful if the released voice is still audible here; on a
    // silent voice the start would be a fresh one and draw again.
    ASSERT_TRUE (v->isSounding());
    v->mainFilter[0].ic1 = 4321;
    const uint32_t state = v->randomState;
    rig.start (*v);
    EXPECT_EQ (v->randomState, state);
    EXPECT_EQ (v->mainFilter[0].ic1, 4321) << "filter states survive on a sounding voice";
}

TEST (SynthVoiceLifecycle, VibratoDelay)
{
    VoiceRig rig;
    rig.param (xparam::VBDL) = 0;
    auto v = rig.makeVoice();
    rig.start (*v);
    EXPECT_EQ (v->vibratoFade, kOne);
    EXPECT_EQ (v->vibratoFadeRate, 0);

    rig.param (xparam::VBDL) = 40;
    // This start hits a voice that still sounds, so it also shows that the vibrato fade begins
    // again at 0 on a retrigger.
    rig.start (*v);
    const int32_t n = rig.tables->envTimeSamples (40);
    // A delay longer than one block keeps the first render below full depth, so the exact product
    // checked after it is not cut off at the top.
    ASSERT_GT (n, 64);
    EXPECT_EQ (v->vibratoFade, 0);
    EXPECT_EQ (v->vibratoFadeRate, kOne / n + 1);
    rig.render (*v);
    EXPECT_EQ (v->vibratoFade, 64 * (kOne / n + 1));
    int blocks = 1;
    while (v->vibratoFade < kOne)
    {
        rig.render (*v);
        ++blocks;
    }
    // Rounds n / 64 up, as the fade moves only once per block. With n = 1000 the rate is 16778: 15
    // blocks reach 16106880, still below 2^24, and the 16th passes it.
    EXPECT_EQ (blocks, (n + 63) / 64) << "full depth after n samples, in steps of a block";
}

TEST (SynthVoiceLifecycle, ReleaseMovesEnvelopesToRelease)
{
    VoiceRig rig;
    rig.param (xparam::FER) = 50;
    rig.param (xparam::AER) = 0;
    auto v = rig.makeVoice();
    v->release();
    EXPECT_EQ (v->filterEnvelope.stage, VoiceEnvelope::kOff) << "release on an idle voice leaves them off";
    EXPECT_EQ (v->analogEnvelope.stage, VoiceEnvelope::kOff);

    rig.start (*v);
    rig.render (*v);
    // Read before the release, because the release must fall from wherever the envelope stands,
    // here after a single block.
    const int32_t level = v->filterEnvelope.level;
    v->release();
    EXPECT_FALSE (v->keyHeld);
    EXPECT_EQ (v->filterEnvelope.stage, VoiceEnvelope::kRelease);
    EXPECT_EQ (v->filterEnvelope.startLevel, level);
    EXPECT_EQ (v->filterEnvelope.rate, kOne / rig.tables->envTimeSamples (50) + 1);
    // With a release time of 0 there is no length to divide by, so the rate is 0 and the stage
    // itself has to end the envelope.
    EXPECT_EQ (v->analogEnvelope.rate, 0);
    rig.render (*v);
    EXPECT_EQ (v->analogEnvelope.stage, VoiceEnvelope::kOff) << "a release time of 0 ends at the next advance";
}

// The audibility test of a released DX voice, step by step.
TEST (SynthVoiceLifecycle, AudibilityRules)
{
    VoiceRig rig;
    auto v = rig.makeVoice();
    rig.start (*v);
    for (int b = 0; b < 4; ++b)
        rig.render (*v);
    v->release();
    // Let the carrier's release finish so that only the tested rule can hold.
    for (int b = 0; b < 2000 && v->notes[0]->isOperatorSounding (5); ++b)
        rig.render (*v);
    ASSERT_FALSE (v->notes[0]->isOperatorSounding (5));

    // The peak must exceed 2048 to count, so the two values tested lie on either side of the
    // limit. It stays at 2048 for the rest of the test, which keeps this rule out of the analog
    // checks.
    v->blockPeak = 2049;
    EXPECT_TRUE (v->isSounding());
    v->blockPeak = 2048;
    EXPECT_FALSE (v->isSounding());
    EXPECT_TRUE (v->isIdle());

    // The analog layer's own envelope keeps the voice audible only while the layer is on.
    v->analogEnvelope.stage = VoiceEnvelope::kRelease;
    rig.param (xparam::AENM) = 1;
    rig.param (xparam::ALVL) = 0;
    EXPECT_FALSE (v->isSounding());
    rig.param (xparam::ALVL) = 50;
    EXPECT_TRUE (v->isSounding());
    rig.param (xparam::AENM) = 0;
    EXPECT_FALSE (v->isSounding());

    // A voice without extended values skips the analog rules.
    rig.param (xparam::AENM) = 1;
    // The layer is switched on with level 50 and its envelope is in release, so only the null
    // pointer can make the voice silent here.
    v->extendedParameters = nullptr;
    EXPECT_FALSE (v->isSounding());
}

// In matrix mode an operator counts by its matrix output level, not by the algorithm.
TEST (SynthVoiceLifecycle, MatrixModeCountsOutputLevels)
{
    VoiceRig rig;
    rig.voiceData = testvoice::fullVoice (0); // algorithm 1: OP1 and OP3 are carriers
    auto v = rig.makeVoice();
    rig.start (*v);
    rig.render (*v);
    v->release();
    // Rules out the block peak, so the answers below depend on the operators alone.
    v->blockPeak = 0;
    ASSERT_TRUE (v->notes[0]->isOperatorSounding (0)); // OP6 still sounds, a modulator
    ASSERT_TRUE (v->isSounding());

    rig.param (xparam::MXON) = 1;
    // Relies on MO1 to MO6 being consecutive rows. The voice is not restarted: isSounding reads
    // the live values at the call.
    for (int r = xparam::MO1; r <= xparam::MO6; ++r)
        rig.param (r) = 0;
    EXPECT_FALSE (v->isSounding()) << "no operator reaches the output";
    // OP6 is operator index 0, the one asserted above to be still sounding.
    rig.param (xparam::MO6) = 10;
    EXPECT_TRUE (v->isSounding()) << "OP6 is heard through the matrix";
}

// Hand-over from a voice with one unison note to one with four: all four take note 0's state.
TEST (SynthVoiceLifecycle, HandOverFromFewerNotes)
{
    VoiceRig rig;
    auto source = rig.makeVoice (1);
    rig.start (*source, 60);
    for (int b = 0; b < 3; ++b)
        rig.render (*source);
    // Marker values that the target could hardly reach by itself, so finding them there proves the
    // copy. The drift value is the opposite case and must not arrive.
    source->vibratoFade = 777;
    source->previousMainLoudness = 4242;
    source->analogLayer.phase[4] = 31337;
    source->driftCurrent[0] = 55;

    // Set only after the source has started and played, since both voices read the same array; the
    // source therefore keeps its single note.
    rig.param (xparam::VUNI) = 4;
    auto target = rig.makeVoice (2);
    rig.start (*target, 64);
    const uint32_t targetRandom = target->randomState;
    // Comes after the target's own start, which sets up fresh state that this call then
    // overwrites. The key and the unison count of that start remain.
    target->takeStateFrom (*source);
    for (int i = 0; i < 4; ++i)
    {
        for (int k = 0; k < 6; ++k)
        {
            EXPECT_EQ (target->notes[i]->operatorParams (k).phase, source->notes[0]->operatorParams (k).phase) << i;
            EXPECT_EQ (target->notes[i]->operatorParams (k).lastGain, source->notes[0]->operatorParams (k).lastGain);
        }
        EXPECT_EQ (target->notes[i]->loudness(), source->notes[0]->loudness());
    }
    EXPECT_EQ (target->vibratoFade, 777);
    EXPECT_EQ (target->previousMainLoudness, 4242);
    EXPECT_EQ (target->analogLayer.phase[4], 31337u);
    EXPECT_EQ (target->filterEnvelope.level, source->filterEnvelope.level);
    EXPECT_EQ (target->randomState, targetRandom) << "the random state stays the voice's own";
    EXPECT_NE (target->driftCurrent[0], 55);
    EXPECT_EQ (target->note, 64);
    EXPECT_EQ (target->unisonCount, 4);

    target->resetNotes();
    // Covers all eight notes, including the four that this voice never started.
    for (int i = 0; i < SynthVoice::kMaxUnison; ++i)
        EXPECT_EQ (target->notes[i]->operatorParams (5).phase, 0u);
}

TEST (SynthVoiceLifecycle, SignalPhaseAndGlideHandOvers)
{
    VoiceRig rig;
    auto source = rig.makeVoice (1);
    rig.start (*source, 60);
    rig.render (*source);
    source->mainFilter[1].ic2 = 99;
    auto target = rig.makeVoice (2);
    rig.start (*target, 67);

    // Phases alone move here: the target has not rendered yet, so its gains still differ from the
    // source's, and the planted filter state stays behind until takeSignalFrom.
    target->takePhasesFrom (*source);
    EXPECT_EQ (target->notes[0]->operatorParams (5).phase, source->notes[0]->operatorParams (5).phase);
    EXPECT_NE (target->notes[0]->operatorParams (5).lastGain, source->notes[0]->operatorParams (5).lastGain);
    EXPECT_EQ (target->mainFilter[1].ic2, 0);

    target->takeSignalFrom (*source);
    EXPECT_EQ (target->notes[0]->operatorParams (5).lastGain, source->notes[0]->operatorParams (5).lastGain);
    EXPECT_EQ (target->mainFilter[1].ic2, 99);

    target->takeGlideFrom (*source);
    // The glide begins at the source's pitch, key 60, while the base pitch stays at the target's
    // key 67, where the glide is heading.
    EXPECT_EQ (target->notes[0]->glidePitchOf (5), source->notes[0]->basePitchOf (5));
    EXPECT_NE (target->notes[0]->basePitchOf (5), source->notes[0]->basePitchOf (5));
}

// One setter bends every note of the voice, the unused unison notes too, so a later
// unison start cannot bring back an old bend.
TEST (SynthVoiceLifecycle, MpeBendReachesEveryNote)
{
    VoiceRig rig;
    auto v = rig.makeVoice();
    // Set on a voice that was never started, so no note is playing when the bend arrives.
    v->setMpeBend (12000);
    for (int i = 0; i < SynthVoice::kMaxUnison; ++i)
        EXPECT_EQ (v->notes[i]->mpeBend, 12000) << i;
    v->setMpeBend (8192);
    for (int i = 0; i < SynthVoice::kMaxUnison; ++i)
        EXPECT_EQ (v->notes[i]->mpeBend, 8192) << i;
}
