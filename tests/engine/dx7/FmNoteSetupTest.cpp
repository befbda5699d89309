/*
 * Checks what a note derives from a voice's bytes, a key, a velocity and a channel before it makes
 * sound, and which of that survives a restart, a refresh or a copy. The first tests pin plain
 * scaling helpers and a table to known numbers. The others build a note from the rig, start it on
 * an edited voice, sometimes render a few blocks, and read the result back through the note's
 * queries. Pitches are base-2 logarithms of the frequency in Hz with 24 fraction bits, so 16777216
 * is one octave. A fake MTS-ESP client supplies outside frequencies and counts how often it is
 * asked.
 */
#include "FmNoteTestRig.h"

#include "engine/base/CoreTables.h"
#include "engine/dx7/MtsEspFake.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using testvoice::globalByte;
using testvoice::opByte;
namespace op = dx7::op;
namespace global = dx7::global;

namespace
{
// Operator blocks run backwards, from OP6 at 0 to OP1 at 5, and the note's per-operator queries
// take the same index.
constexpr int kOp1 = 5;  // block 5 is OP1
} // namespace

TEST (FmNoteSetup, VelocityOffsets)
{
    const struct
    {
        // Velocities outside 0 to 127 must act as the nearest end: 300 gives the 224 of 127, and
        // -9 gives the -3344 of 0. Sensitivity 0 yields no offset at either end of the range.
        int velocity, sensitivity, offset;
    } cases[] = { { 127, 7, 224 }, { 0, 7, -3344 }, { 127, 0, 0 }, { 0, 0, 0 }, { 60, 3, -208 }, { 100, 3, 16 }, { 300, 7, 224 }, { -9, 7, -3344 } };
    for (const auto& c : cases)
        EXPECT_EQ (velocityOffset (c.velocity, c.sensitivity), c.offset) << c.velocity << " " << c.sensitivity;
}

// The arguments after key and break point are left depth, right depth, left curve and right curve.
// Both distances fit key - break point - 17: 60 - 39 - 17 = 4 and 20 - 39 - 17 = -36. The linear
// results fit group * depth * 329 >> 12, so group 1 gives 32571 >> 12 = 7 and group 12 gives
// 390852 >> 12 = 95.
TEST (FmNoteSetup, KeyboardLevelScaling)
{
    // Key 60, break point 39: d = 4, group 1 on the right.
    EXPECT_EQ (keyLevelScaling (60, 39, 0, 99, 0, 3), 7);   // linear +
    EXPECT_EQ (keyLevelScaling (60, 39, 0, 99, 0, 0), -7);  // linear -
    EXPECT_EQ (keyLevelScaling (60, 39, 0, 99, 0, 2), 0);   // exponential, table entry 1
    // Key 20: d = -36, group 12 on the left.
    EXPECT_EQ (keyLevelScaling (20, 39, 99, 0, 3, 0), 95);
    // The shift comes before the minus sign: 521136 >> 15 is 15, so the result is -15. Shifting
    // the negative product instead would round down to -16.
    EXPECT_EQ (keyLevelScaling (20, 39, 99, 0, 1, 0), -(16 * 99 * 329 >> 15));
    // Far beyond the keyboard the exponential curve saturates at its last entry.
    EXPECT_EQ (keyLevelScaling (400, 0, 0, 99, 0, 2), 250 * 99 * 329 >> 15);
}

TEST (FmNoteSetup, CoarseRatios)
{
    const std::pair<int, int32_t> entries[] = { { 0, -16777216 }, { 1, 0 }, { 2, 16777216 }, { 3, 26591258 }, { 31, 83117622 } };
    for (auto [c, v] : entries)
        EXPECT_EQ (coarseRatioTable[c], v);
    // Starts at 1 because coarse 0 means half the frequency, one octave down, and has no logarithm
    // of its own to compare with.
    for (int c = 1; c < 32; ++c)
        EXPECT_EQ (coarseRatioTable[c], static_cast<int32_t> (std::lround (std::log2 (c) * 16777216.0))) << c;
}

TEST (FmNoteSetup, OperatorPitches)
{
    FmNoteTestRig rig;
    auto voice = testvoice::initVoice();
    const int32_t l = standardPitch (69);

    struct Case
    {
        uint8_t mode, coarse, fine, detune;
        int32_t pitch;
    };
    // A fixed pitch follows ((coarse & 3) * 100 + fine) * 4458616 >> 3, where 100 steps are a
    // factor of ten in Hz. Coarse 7 counts as 3, so 300 steps give 167198100. Detune 7 is the
    // centre, and detune 10 adds three steps of 13457.
    const Case cases[] = {
        { 0, 1, 0, 7, l },                                  // the note itself
        { 0, 0, 0, 7, l - 16777216 },                       // half the frequency
        { 0, 2, 0, 7, l + 16777216 },
        { 0, 1, 50, 7, l + 9814042 },                       // floor(ln 1.5 * 2^24 / ln 2 + 0.5)
        { 1, 1, 0, 7, 55732700 },                           // fixed: 10 Hz
        { 1, 2, 0, 7, 200 * 4458616 >> 3 },                 // 100 Hz
        { 1, 1, 0, 10, 55732700 + 3 * 13457 },
        { 1, 7, 0, 7, 55732700 + 2 * 55732700 },            // coarse & 3: 1000 Hz
    };
    for (const auto& c : cases)
    {
        // All four bytes are written on each pass because the cases share one voice and would
        // otherwise inherit values from the case before.
        opByte (voice, kOp1, op::kOscillatorMode) = c.mode;
        opByte (voice, kOp1, op::kCoarse) = c.coarse;
        opByte (voice, kOp1, op::kFine) = c.fine;
        opByte (voice, kOp1, op::kDetune) = c.detune;
        auto note = rig.makeNote();
        note.start (voice.data(), 69, 100, 1);
        EXPECT_EQ (note.basePitchOf (kOp1), c.pitch) << int (c.mode) << " " << int (c.coarse) << " " << int (c.fine);
        // A newly started note has nothing to glide from, so its glide pitch begins at the base
        // pitch.
        EXPECT_EQ (note.glidePitchOf (kOp1), c.pitch);
    }

    // Detune moves the pitch by a pitch-dependent amount either way.
    opByte (voice, kOp1, op::kOscillatorMode) = 0;
    opByte (voice, kOp1, op::kCoarse) = 1;
    opByte (voice, kOp1, op::kFine) = 0;
    auto up = rig.makeNote(), down = rig.makeNote();
    // The byte has to change before each start, since both notes read the same voice. 14 and 0 lie
    // seven steps either side of the centre, so the two shifts should mirror each other to within
    // one unit.
    opByte (voice, kOp1, op::kDetune) = 14;
    up.start (voice.data(), 69, 100, 1);
    opByte (voice, kOp1, op::kDetune) = 0;
    down.start (voice.data(), 69, 100, 1);
    EXPECT_GT (up.basePitchOf (kOp1), l);
    EXPECT_LT (down.basePitchOf (kOp1), l);
    EXPECT_NEAR (up.basePitchOf (kOp1) - l, l - down.basePitchOf (kOp1), 1);
}

TEST (FmNoteSetup, LoudnessEnvelopeFollowsTheLoudestCarrier)
{
    FmNoteTestRig rig;
    auto voice = testvoice::fullVoice (31);  // algorithm 32: six carriers at level 99
    // Gives each operator a different first rate, so the rate found in the loudness envelope tells
    // which operator it was taken from.
    for (int k = 0; k < 6; ++k)
        opByte (voice, k, op::kEgRate1) = static_cast<uint8_t> (10 + k);
    auto note = rig.makeNote();
    note.start (voice.data(), 60, 100, 1);
    EXPECT_EQ (note.loudnessEnvelopeState().rates[0], 15);  // OP1 wins a tie
    EXPECT_EQ (note.loudnessEnvelopeState().outLevel, 4064);

    // Algorithm 1: carriers OP3 (block 3) and OP1; the louder one counts.
    voice = testvoice::fullVoice (0);
    for (int k = 0; k < 6; ++k)
        opByte (voice, k, op::kEgRate1) = static_cast<uint8_t> (10 + k);
    // At equal levels OP1 would win the tie again; lowering it to 80 leaves OP3 the loudest, and
    // block 3 carries rate 13.
    opByte (voice, kOp1, op::kOutputLevel) = 80;
    note.start (voice.data(), 60, 100, 1);
    EXPECT_EQ (note.loudnessEnvelopeState().rates[0], 13);
}

TEST (FmNoteSetup, RestartKeepsOscillatorsRunning)
{
    FmNoteTestRig rig;
    const auto voice = testvoice::fullVoice (0);
    auto note = rig.makeNote();
    note.start (voice.data(), 60, 100, 1);
    // Moves the oscillators on first, so that the values kept across the restart are those of a
    // note in motion.
    rig.render (note, 5);
    uint32_t phases[6];
    int32_t gains[6];
    for (int i = 0; i < 6; ++i)
    {
        phases[i] = note.operatorParams (i).phase;
        gains[i] = note.operatorParams (i).lastGain;
    }
    // The new key and velocity show that even a real change of note leaves phase and last gain
    // alone, which keeps the waveform continuous. Only resetOperators clears them.
    note.start (voice.data(), 64, 90, 1);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (note.operatorParams (i).phase, phases[i]);
        EXPECT_EQ (note.operatorParams (i).lastGain, gains[i]);
    }
    note.resetOperators();
    EXPECT_EQ (note.operatorParams (2).phase, 0u);
    EXPECT_EQ (note.operatorParams (2).lastGain, 0);
}

TEST (FmNoteSetup, RefreshLeavesGlidePitchSoTheChangeGlides)
{
    FmNoteTestRig rig;
    auto voice = testvoice::initVoice();
    auto note = rig.makeNote();
    note.start (voice.data(), 69, 100, 1);
    opByte (voice, kOp1, op::kCoarse) = 2;
    // Moves the base pitch up an octave but not the glide pitch. The next block still plays at the
    // old increment, and the glide pitch then rises by one step of the rate table.
    note.refreshVoiceData (voice.data(), 69, 100, 1);
    EXPECT_EQ (note.basePitchOf (kOp1), standardPitch (69) + 16777216);
    EXPECT_EQ (note.glidePitchOf (kOp1), standardPitch (69));
    rig.render (note, 1);
    EXPECT_EQ (note.operatorParams (kOp1).increment, rig.increment (standardPitch (69)));
    EXPECT_EQ (note.glidePitchOf (kOp1), standardPitch (69) + rig.rates.glideRateTable[0]);
}

TEST (FmNoteSetup, DamagedVoiceBytesStayInRange)
{
    FmNoteTestRig rig;
    testvoice::Voice voice;
    voice.fill (0xFF);
    globalByte (voice, global::kAlgorithm) = 200;  // 200 & 31 = 8
    auto note = rig.makeNote();
    note.start (voice.data(), 60, 127, 1);
    EXPECT_EQ (note.algorithmIndex(), 8);
    EXPECT_EQ (note.feedbackShiftValue(), 1);  // feedback 255 counts as 7
    for (int i = 0; i < 6; ++i)
    {
        // 4288 is 4064, the level seen for a full carrier, plus 224, the largest velocity offset
        // tested above.
        EXPECT_LE (note.operatorEnvelope (i).outLevel, 4288);
        EXPECT_EQ (note.operatorEnvelope (i).rates[0], 99);
    }
    // Fixed mode, coarse 255 & 3, fine counted as 99, detune as 14: about 9772 Hz.
    EXPECT_EQ (note.basePitchOf (0), ((3 * 100 + 99) * 4458616 >> 3) + 7 * 13457);
    // Runs the LFO value at both extremes, 1 << 24 and then 0, with the delay ramp fully open. No
    // samples are compared; the note just has to get through held and released blocks.
    rig.render (note, 8, 1 << 24, 1 << 24);
    note.release();
    rig.render (note, 8, 0, 1 << 24);
}

TEST (FmNoteSetup, KeysOutsideTheKeyboard)
{
    FmNoteTestRig rig;
    const auto voice = testvoice::initVoice();
    for (int key : { -30, -1, 128, 200 })
    {
        auto note = rig.makeNote();
        note.start (voice.data(), key, 100, 1);
        // In 8 bits, 200 would turn into -56 if signed, and -1 into 255 if unsigned.
        EXPECT_EQ (note.noteKey(), key);  // not wrapped to 8 bits
        EXPECT_EQ (note.basePitchOf (kOp1), rig.tuning->noteToLogFrequency (key));
        rig.render (note, 2);
    }
}

TEST (FmNoteSetup, PitchesFromAnMtsEspMaster)
{
    FmNoteTestRig rig;
    FakeMtsEspClient mts;
    mts.setFrequency (69, 432.0);
    // The fake counts channels from 0 while start counts from 1, so 3 here answers the start on
    // channel 4 below.
    mts.setFrequency (70, 450.0, 3);  // channel 4 only
    const auto voice = testvoice::initVoice();

    auto note = rig.makeNote (&mts);
    note.start (voice.data(), 69, 100, 1);
    // 24204406 is 2^24 / ln 2, which turns a natural logarithm into the octave scale. The cast
    // drops the fraction.
    EXPECT_EQ (note.basePitchOf (kOp1), static_cast<int32_t> (std::log (432.0) * 24204406.0));
    EXPECT_EQ (note.lastMtsFrequencyUsed(), 432.0);

    note.start (voice.data(), 70, 100, 4);
    EXPECT_EQ (note.basePitchOf (kOp1), static_cast<int32_t> (std::log (450.0) * 24204406.0));
    note.start (voice.data(), 70, 100, 5);
    EXPECT_NEAR (note.basePitchOf (kOp1), standardPitch (70), 300);  // equal temperament

    // Keys beyond the MIDI range are asked for as the nearest MIDI key.
    note.start (voice.data(), 140, 100, 1);
    EXPECT_EQ (mts.lastNote(), 127);
    note.start (voice.data(), -12, 100, 1);
    EXPECT_EQ (mts.lastNote(), 0);

    // Without a master, or under a microtuning, the tuning state answers.
    mts.master = false;
    note.start (voice.data(), 69, 100, 1);
    EXPECT_EQ (note.basePitchOf (kOp1), standardPitch (69));
    EXPECT_EQ (note.lastMtsFrequencyUsed(), 0.0);
    // The master is back, so it must be the microtuning's own isDefaultTuning answer that keeps it
    // from being used.
    mts.master = true;
    FmNote micro (std::make_shared<QuarterToneTuning>(), &mts, rig.rates);
    micro.start (voice.data(), 69, 100, 1);
    EXPECT_EQ (micro.basePitchOf (kOp1), 50857777 + 69 * 699050);
}

TEST (FmNoteSetup, UnusableMasterAnswersFallBackToTheTuning)
{
    FmNoteTestRig rig;
    const auto voice = testvoice::initVoice();
    // Logarithms of these values are infinite or NaN, and converting such a result to an integer
    // is undefined, so they must be rejected first.
    for (double f : { 0.0, -440.0, std::nan (""), std::numeric_limits<double>::infinity(), -0.0 })
    {
        FakeMtsEspClient mts;
        mts.setFrequency (69, f);
        auto note = rig.makeNote (&mts);
        note.start (voice.data(), 69, 100, 1);
        EXPECT_EQ (note.basePitchOf (kOp1), standardPitch (69)) << f;
        EXPECT_EQ (note.lastMtsFrequencyUsed(), 0.0);
        rig.render (note, 2);
    }
    // Absurdly high or low answers stay within the pitch table.
    for (double f : { 1.0e300, 1.0e-300 })
    {
        // Finite and positive, yet 1e300 lies near 997 octaves, far more than a 32-bit pitch can
        // hold. The pitch has to be limited before it becomes an integer.
        FakeMtsEspClient mts;
        mts.setFrequency (69, f);
        auto note = rig.makeNote (&mts);
        note.start (voice.data(), 69, 100, 1);
        EXPECT_GE (note.basePitchOf (kOp1), -11 * (1 << 24) - (1 << 24));
        EXPECT_LE (note.basePitchOf (kOp1), 21 * (1 << 24) + (1 << 24));
        rig.render (note, 2);
    }
}

TEST (FmNoteSetup, MtsRetuningGlidesToTheNewPitch)
{
    FmNoteTestRig rig;
    FakeMtsEspClient mts;
    mts.setFrequency (69, 440.0);
    const auto voice = testvoice::initVoice();
    auto note = rig.makeNote (&mts);
    note.start (voice.data(), 69, 100, 1);
    const int32_t before = note.basePitchOf (kOp1);

    const int queries = mts.queryCount();
    note.refreshMtsPitches();  // unchanged: one question, nothing recomputed
    EXPECT_EQ (mts.queryCount(), queries + 1);
    EXPECT_EQ (note.basePitchOf (kOp1), before);

    mts.setFrequency (69, 445.0);
    note.refreshMtsPitches();
    EXPECT_EQ (note.basePitchOf (kOp1), static_cast<int32_t> (std::log (445.0) * 24204406.0));
    // Only the target moves; the sounding pitch stays at the 440 Hz value and glides from there.
    EXPECT_EQ (note.glidePitchOf (kOp1), before);
    EXPECT_EQ (note.lastMtsFrequencyUsed(), 445.0);

    // A master that starts answering NaN hands the note back to the tuning once.
    mts.setFrequency (69, std::nan (""));
    note.refreshMtsPitches();
    EXPECT_EQ (note.basePitchOf (kOp1), standardPitch (69));
    // NaN differs even from itself, so comparing with the last raw answer would report a change at
    // every refresh. Once settled, each refresh may cost one question only.
    const int settled = mts.queryCount();
    note.refreshMtsPitches();
    EXPECT_EQ (mts.queryCount(), settled + 1);
}

TEST (FmNoteSetup, StatusAndQueries)
{
    FmNoteTestRig rig;
    const auto voice = testvoice::initVoice();
    auto note = rig.makeNote();
    EXPECT_FALSE (note.anyCarrierActive());
    EXPECT_FALSE (note.isOperatorSounding (kOp1));
    EXPECT_EQ (note.loudness(), 0);

    note.start (voice.data(), 60, 127, 1);
    rig.render (note, 10);
    EXPECT_TRUE (note.anyCarrierActive());
    EXPECT_TRUE (note.isOperatorSounding (kOp1));
    EXPECT_FALSE (note.isOperatorSounding (0));  // OP6 at output level 0
    // Index 6 is one past the last operator and must answer false.
    EXPECT_FALSE (note.isOperatorSounding (6));
    EXPECT_EQ (note.loudness(), 1 << 24);

    OperatorStatus status;
    note.getOperatorStatus (&status);
    EXPECT_EQ (status.operatorLevel[kOp1], pow2Lookup (note.operatorParams (kOp1).logLevel - fixed::kLogUnity));
    // The key is still held, so stage 3 is where the envelopes rest after ten blocks.
    EXPECT_EQ (status.operatorStage[kOp1], 3);
    EXPECT_EQ (status.pitchStage, 3);

    auto other = rig.makeNote();
    other.start (voice.data(), 72, 100, 1);
    // Takes over envelopes, phases and loudness but not pitch: the copy still plays key 72.
    other.copyStateFrom (note);
    EXPECT_EQ (other.operatorEnvelope (kOp1).level, note.operatorEnvelope (kOp1).level);
    EXPECT_EQ (other.operatorParams (kOp1).phase, note.operatorParams (kOp1).phase);
    EXPECT_EQ (other.loudness(), note.loudness());
    EXPECT_EQ (other.basePitchOf (kOp1), standardPitch (72));
}

TEST (FmNoteSetup, TuningHandOver)
{
    FmNoteTestRig rig;
    auto note = rig.makeNote();
    auto micro = std::make_shared<QuarterToneTuning>();
    auto old = note.exchangeTuning (micro);
    EXPECT_EQ (old, rig.tuning);
    EXPECT_FALSE (note.tuningState().isDefaultTuning());
    // A null tuning returns null and leaves the quarter tones in place, so a note always has a
    // tuning to ask.
    EXPECT_EQ (note.exchangeTuning (nullptr), nullptr);  // refused
    EXPECT_FALSE (note.tuningState().isDefaultTuning());
    FmNote fallback (nullptr, nullptr, rig.rates);
    EXPECT_TRUE (fallback.tuningState().isDefaultTuning());
}

// The note's frequency is asked for once, however many operators follow it, and a re-tune
// asks once too: every operator stands on the same answer.
TEST (FmNoteSetup, OneMtsQuestionPerNote)
{
    FmNoteTestRig rig;
    FakeMtsEspClient mts;
    mts.setFrequency (69, 440.0);
    const auto voice = testvoice::initVoice();
    auto note = rig.makeNote (&mts);

    int queries = mts.queryCount();
    note.start (voice.data(), 69, 100, 1);
    EXPECT_EQ (mts.queryCount(), queries + 1);

    mts.setFrequency (69, 445.0);
    queries = mts.queryCount();
    note.refreshMtsPitches();
    EXPECT_EQ (mts.queryCount(), queries + 1);
    for (int op = 0; op < 6; ++op)
        EXPECT_EQ (note.basePitchOf (op), note.basePitchOf (0)) << op;  // same ratio 1 and detune
}
