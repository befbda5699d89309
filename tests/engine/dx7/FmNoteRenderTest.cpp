/*
 * Drives whole notes through the render path and checks pitch, level, envelopes, engine switching,
 * panning and matrix routing. A test sets the rig's controls, starts a note from a voice and
 * renders blocks; it then reads the operator parameters the last block left behind or the samples
 * themselves. Pitches are logarithmic with 2^24 to the octave, so expected values are sums of
 * pitch offsets turned into phase increments by the rig. The controls are shared by all notes of a
 * rig, so the order of changing them and rendering matters.
 */
#include "FmNoteTestRig.h"

#include "engine/dx7/Algorithms.h"
#include "engine/base/CoreTables.h"
#include "engine/variants/EngineMkI.h"
#include "engine/dx7/OperatorWaves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

using testvoice::globalByte;
using testvoice::opByte;
namespace op = dx7::op;
namespace global = dx7::global;

namespace
{
// Operators are stored OP6 first, which puts OP1 at index 5.
constexpr int kOp1 = 5;
constexpr double kRates[] = { 44100.0, 48000.0, 96000.0 };

// An engine with a gain form of its own (the log level itself), recording what it is handed.
class RecordingEngine final : public FmCore
{
public:
    // Gains arrive and leave as log levels, but the base class renders with linear ones. They are
    // recorded as received, converted for the base render and converted back, so the note sees one
    // consistent form between blocks.
    void renderBlock (int32_t* output, OperatorParams params[6], int algorithm, int32_t feedbackHistory[2],
                      int feedbackShift) override
    {
        ++renders;
        // Has to be sampled during the call, because the note clears the split again afterwards.
        sawSplit = carrierSplit != nullptr;
        for (int i = 0; i < 6; ++i)
            gainsIn[i] = params[i].lastGain;
        for (int i = 0; i < 6; ++i)
            params[i].lastGain = FmCore::logLevelToLastGain (params[i].lastGain);
        FmCore::renderBlock (output, params, algorithm, feedbackHistory, feedbackShift);
        for (int i = 0; i < 6; ++i)
            params[i].lastGain = FmCore::lastGainToLogLevel (params[i].lastGain);
    }
    // Both conversions are the identity, so a gain that reaches this engine unconverted is visible
    // as a wrong number in gainsIn.
    int32_t lastGainToLogLevel (int32_t lastGain) const noexcept override { return lastGain; }
    int32_t logLevelToLastGain (int32_t logLevel) const noexcept override { return logLevel; }

    int renders = 0;
    bool sawSplit = false;
    int32_t gainsIn[6] {};
};

// The release at rate 50 of an otherwise instant one-carrier voice.
testvoice::Voice slowReleaseVoice()
{
    auto v = testvoice::initVoice();
    opByte (v, kOp1, op::kEgRate1 + 3) = 50;
    return v;
}
} // namespace

TEST (FmNoteRender, Key69PlaysA440AtEveryRate)
{
    for (double sr : kRates)
    {
        FmNoteTestRig rig (sr);
        const auto voice = testvoice::initVoice();
        auto note = rig.makeNote();
        note.start (voice.data(), 69, 100, 1);
        // sr / 64 blocks is about one second: 689 blocks at 44100 Hz, 750 at 48000 Hz.
        const auto samples = rig.render (note, static_cast<int> (sr / 64));
        EXPECT_EQ (note.operatorParams (kOp1).increment, rig.increment (standardPitch (69))) << sr;
        EXPECT_NEAR (measuredFrequency (samples, sr), 440.0, 0.01) << sr;
        int32_t peak = 0;
        // Only the second half is searched, which leaves the attack out of the peak.
        for (size_t n = samples.size() / 2; n < samples.size(); ++n)
            peak = std::max (peak, std::abs (samples[n]));
        EXPECT_NEAR (peak, 1 << 25, 1 << 13);  // level 99 at output 99 is 15 * 2^24: twice unity
    }
}

TEST (FmNoteRender, Algorithm30SoundsOp2AsACarrier)
{
    // OP2 alone at full level: a carrier in algorithm 30, a silent modulator of OP1 in 28.
    constexpr int kOp2 = 4;
    for (const auto& [algorithm, sounds] : { std::pair { 29, true }, std::pair { 27, false } })
    {
        FmNoteTestRig rig;
        auto voice = testvoice::initVoice();
        // OP1 is muted, so whatever is heard must come from OP2 reaching the output itself.
        opByte (voice, kOp1, op::kOutputLevel) = 0;
        opByte (voice, kOp2, op::kOutputLevel) = 99;
        globalByte (voice, global::kAlgorithm) = static_cast<uint8_t> (algorithm);
        auto note = rig.makeNote();
        note.start (voice.data(), 69, 100, 1);
        int32_t peak = 0;
        for (int32_t s : rig.render (note, 20))
            peak = std::max (peak, std::abs (s));
        if (sounds)
            EXPECT_GT (peak, 1 << 24) << "algorithm " << algorithm + 1;
        else
            EXPECT_EQ (peak, 0) << "algorithm " << algorithm + 1;
    }
}

TEST (FmNoteRender, BendDownTwoSemitones)
{
    for (double sr : kRates)
    {
        FmNoteTestRig rig (sr);
        // Wheel value 0 is fully down, 8192 is the centre. The unequal ranges show that only the
        // downward one counts here.
        rig.controls.pitchBend = 0;
        rig.controls.pitchBendRangeDown = 2;
        rig.controls.pitchBendRangeUp = 12;
        const auto voice = testvoice::initVoice();
        auto note = rig.makeNote();
        note.start (voice.data(), 69, 100, 1);
        const auto samples = rig.render (note, static_cast<int> (sr / 64));
        // -8192 * 2048 * 2 / 12 = -2796202: exactly two equal-tempered semitones.
        EXPECT_EQ (note.operatorParams (kOp1).increment, rig.increment (standardPitch (67))) << sr;
        EXPECT_NEAR (measuredFrequency (samples, sr), 440.0 * std::pow (2.0, -2.0 / 12.0), 0.01) << sr;
    }
}

TEST (FmNoteRender, PitchBendLaws)
{
    struct Case
    {
        int32_t bend, up, down, step;
        int32_t offset;
    };
    // Offsets are in pitch units. The wheel's distance from 8192 times 2048 spans one octave,
    // scaled by range / 12: value 12288 with range 3 gives 4096 * 2048 * 3 / 12 = 2097152, or 1.5
    // semitones. A step above 0 replaces the range: step 12 reaches a full octave although both
    // ranges are 3.
    const Case cases[] = {
        { 16383, 12, 2, 0, 16775168 },   // +12 semitones less one bend step
        { 0, 12, 2, 0, -2796202 },
        { 12288, 3, 3, 0, 4096 * 2048 * 3 / 12 },
        { 16383, 3, 3, 12, 16775168 },   // one step per direction: a full bend is an octave
        { 16000, 3, 3, 12, 0 },          // anything short of it is no bend
        { 16383, 3, 3, 40, 16775168 },   // a step above 12 counts as 12
        { 0, 3, 3, 6, -8190 * 2048 },    // q = 2: (8191 / 2) * (-16384 / 8191)
        { 4096, 3, 3, 6, -4095 * 2048 },
        { 8192, 48, 48, 0, 0 },
        { 99999, 2, 2, 0, 8191 * 2048 * 2 / 12 },  // out-of-range wheel values are clamped
    };
    FmNoteTestRig rig;
    const auto voice = testvoice::initVoice();
    for (const auto& c : cases)
    {
        rig.controls.pitchBend = c.bend;
        rig.controls.pitchBendRangeUp = c.up;
        rig.controls.pitchBendRangeDown = c.down;
        rig.controls.pitchBendStep = c.step;
        // A new note for each case keeps state from the previous bend out of the result.
        auto note = rig.makeNote();
        note.start (voice.data(), 60, 100, 1);
        rig.render (note, 1);
        EXPECT_EQ (note.operatorParams (kOp1).increment, rig.increment (standardPitch (60) + c.offset))
            << c.bend << " " << c.step;
    }
}

TEST (FmNoteRender, MpeBendMasterTuneAndOffsetAdd)
{
    FmNoteTestRig rig;
    const auto voice = testvoice::initVoice();
    auto note = rig.makeNote();
    note.start (voice.data(), 60, 100, 1);
    note.mpeBend = 16383;
    note.pitchOffset = 13981 * 10;
    rig.controls.masterTune = -5000;
    rig.render (note, 1);
    // The per-note bend spans 24 semitones each way: 16383 is 8191 above the centre, giving
    // 33550336, just under two octaves.
    const int32_t mpe = 8191 * 2048 * 24 / 12;
    EXPECT_EQ (note.operatorParams (kOp1).increment, rig.increment (standardPitch (60) + mpe - 5000 + 139810));

    // Switching MPE off must drop the per-note bend although mpeBend is still set; tuning and the
    // note's own offset stay.
    rig.controls.mpeEnabled = false;
    rig.render (note, 1);
    EXPECT_EQ (note.operatorParams (kOp1).increment, rig.increment (standardPitch (60) - 5000 + 139810));

    // Fixed-frequency operators take the bend but not the LFO or the pitch envelope.
    auto fixedVoice = voice;
    opByte (fixedVoice, kOp1, op::kOscillatorMode) = 1;
    globalByte (fixedVoice, global::kPitchEgLevel1) = 99;
    note.start (fixedVoice.data(), 60, 100, 1);
    note.pitchOffset = 0;
    // The LFO is at its top with its delay over and the pitch envelope starts at level 99, so
    // either one leaking into a fixed operator would move the increment. The master tune of -5000
    // still applies.
    rig.render (note, 3, 1 << 24, 1 << 24);
    EXPECT_EQ (note.operatorParams (kOp1).increment, rig.increment (55732700 - 5000));
}

TEST (FmNoteRender, ScaleAwareBendLandsOnScaleDegrees)
{
    FmNoteTestRig rig;
    rig.controls.pitchBend = 0;
    rig.controls.pitchBendRangeDown = 2;
    const auto voice = testvoice::initVoice();
    // Built directly and not by makeNote, because this note needs a tuning of its own.
    FmNote note (std::make_shared<QuarterToneTuning>(), nullptr, rig.rates);
    note.start (voice.data(), 60, 100, 1);
    rig.render (note, 1);
    // Two semitones down under a quarter-tone tuning is two scale steps down, not two
    // equal-tempered semitones (single precision: within one increment step).
    const int32_t degree = 50857777 + 58 * 699050;
    EXPECT_NEAR (note.operatorParams (kOp1).increment, rig.increment (degree), 1);
    // Two equal-tempered semitones are four quarter-tone steps and would land on degree 56. The
    // expected degree 58 lies a semitone higher, far beyond the rounding allowed above.
    EXPECT_GT (note.operatorParams (kOp1).increment, rig.increment (50857777 + 60 * 699050 - 2 * 1398101) + 500);
}

TEST (FmNoteRender, ReleasesUntilNoCarrierIsActive)
{
    double seconds[3] {};
    for (int r = 0; r < 3; ++r)
    {
        const double sr = kRates[r];
        FmNoteTestRig rig (sr);
        const auto voice = slowReleaseVoice();
        auto note = rig.makeNote();
        note.start (voice.data(), 60, 100, 1);
        rig.render (note, 100);
        note.release();
        int blocks = 0;
        // The block limit turns a release that never ends into a failed check instead of a hang.
        while (note.anyCarrierActive() && blocks < 100000)
        {
            rig.render (note, 1);
            ++blocks;
        }
        EXPECT_FALSE (note.anyCarrierActive()) << sr;
        EXPECT_FALSE (note.isOperatorSounding (kOp1));
        // Blocks are converted to seconds so the rates can be compared. One block at 44100 Hz
        // lasts 1.45 ms, so the 3 ms allowed below is about two blocks.
        seconds[r] = blocks * 64 / sr;
        for (int32_t s : rig.render (note, 4))
            ASSERT_EQ (s, 0);
        // Loudness has a floor and does not reach 0: the lowest envelope level is 16 against a
        // full 3840, which comes to about 535 of 2^24.
        EXPECT_EQ (note.loudness(), pow2Lookup ((16 << 16) - (3840 << 16)));
    }
    // A release of about 1.4 s takes the same time at every rate, within a block or two.
    EXPECT_NEAR (seconds[0], 1.39, 0.01);
    EXPECT_NEAR (seconds[1], seconds[0], 0.003);
    EXPECT_NEAR (seconds[2], seconds[0], 0.003);
}

TEST (FmNoteRender, PortamentoGlides)
{
    FmNoteTestRig rig;
    const auto voice = testvoice::initVoice();
    auto from = rig.makeNote(), to = rig.makeNote();
    from.start (voice.data(), 60, 100, 1);
    to.start (voice.data(), 72, 100, 1);
    // The target note takes over the source's current pitch, so it starts at key 60 and glides up
    // to its own key 72.
    to.copyGlidePitchesFrom (from);

    // Portamento off: glides still happen, at the fastest rate.
    rig.render (to, 1);
    // The block plays the pitch the glide had before its step. The increment is therefore still
    // key 60 while the stored glide pitch is already one step further.
    EXPECT_EQ (to.operatorParams (kOp1).increment, rig.increment (standardPitch (60)));
    EXPECT_EQ (to.glidePitchOf (kOp1), standardPitch (60) + rig.rates.glideRateTable[0]);
    rig.render (to, 10);
    EXPECT_EQ (to.glidePitchOf (kOp1), standardPitch (72));
    EXPECT_EQ (to.operatorParams (kOp1).increment, rig.increment (standardPitch (72)));

    // Portamento time 80 is slower.
    rig.controls.portamentoOn = true;
    rig.controls.portamentoTime = 80;
    // Copying again puts the finished glide back at key 60; otherwise there would be nothing left
    // to glide.
    to.copyGlidePitchesFrom (from);
    rig.render (to, 1);
    EXPECT_EQ (to.glidePitchOf (kOp1), standardPitch (60) + rig.rates.glideRateTable[80]);
}

TEST (FmNoteRender, GlissandoStepsThroughSemitones)
{
    FmNoteTestRig rig;
    rig.controls.portamentoOn = true;
    rig.controls.glissando = true;
    rig.controls.portamentoTime = 60;
    const auto voice = testvoice::initVoice();
    auto from = rig.makeNote(), to = rig.makeNote();
    from.start (voice.data(), 65, 100, 1);
    to.start (voice.data(), 69, 100, 1);
    to.copyGlidePitchesFrom (from);

    std::set<int32_t> grid;
    for (int k = 65; k <= 69; ++k)
        grid.insert (rig.increment (standardPitch (k)));
    std::set<int32_t> played;
    // The loop stops as soon as the glide arrives, and at 200 blocks in any case, so a stuck glide
    // cannot hang the test.
    for (int b = 0; b < 200 && to.glidePitchOf (kOp1) != to.basePitchOf (kOp1); ++b)
    {
        rig.render (to, 1);
        const int32_t inc = to.operatorParams (kOp1).increment;
        ASSERT_TRUE (grid.count (inc)) << "block " << b << " plays off the semitone grid";
        played.insert (inc);
    }
    // The set keeps one entry per distinct increment, so blocks that repeat a key count once. Key
    // 69 is absent because the loop ends when the glide reaches it, before a further block plays
    // it.
    EXPECT_EQ (played.size(), 4u);  // keys 65, 66, 67 and 68 before arriving
}

TEST (FmNoteRender, SwitchedOffOperatorKeepsItsEnvelopeRunning)
{
    FmNoteTestRig rig;
    auto voice = testvoice::initVoice();
    opByte (voice, kOp1, op::kEgRate1) = 30;  // a slow attack
    auto on = rig.makeNote(), off = rig.makeNote();
    on.start (voice.data(), 60, 100, 1);
    off.start (voice.data(), 60, 100, 1);

    // This note has to render before the switch changes, since both notes read the same controls.
    rig.render (on, 20);
    rig.controls.operatorSwitches[kOp1] = '0';
    const int32_t incrementBefore = off.operatorParams (kOp1).increment;
    for (int32_t s : rig.render (off, 20))
        ASSERT_EQ (s, 0);
    EXPECT_EQ (off.operatorParams (kOp1).logLevel, 0);
    // A switched-off operator does not get a new increment either, so it still has the value from
    // before the render.
    EXPECT_EQ (off.operatorParams (kOp1).increment, incrementBefore);

    rig.controls.operatorSwitches[kOp1] = '1';
    rig.render (on, 1);
    rig.render (off, 1);
    // Both envelopes have now run 21 blocks. Equal levels on the slow attack show that the muted
    // operator's envelope kept moving; one that had paused would be 20 blocks behind.
    EXPECT_EQ (off.operatorParams (kOp1).logLevel, on.operatorParams (kOp1).logLevel);
}

TEST (FmNoteRender, AmplitudeModulationSensitivityCostsAboutOneDecibel)
{
    // As the DX7 does: any sensitivity above 0 lowers the level even without modulation.
    FmNoteTestRig rig;
    auto voice = testvoice::initVoice();
    opByte (voice, kOp1, op::kAmpModSensitivity) = 3;
    auto note = rig.makeNote();
    note.start (voice.data(), 60, 100, 1);
    rig.render (note, 10);
    EXPECT_EQ (note.operatorParams (kOp1).logLevel, 248675520);  // 3840 << 16 less 2982720

    // Full LFO depth at the trough of the wave: a deep cut.
    globalByte (voice, global::kLfoAmpDepth) = 99;
    // The note is started again so that it takes up the changed LFO depth.
    note.start (voice.data(), 60, 100, 1);
    rig.render (note, 10, 0, 1 << 24);
    // A cut of more than 2^24 in log level means the gain falls to less than half.
    EXPECT_LT (note.operatorParams (kOp1).logLevel, 248675520 - (1 << 24));
    // The top of the wave takes nothing away beyond the fixed cut.
    rig.render (note, 1, 1 << 24, 1 << 24);
    EXPECT_EQ (note.operatorParams (kOp1).logLevel, 248675520);
}

TEST (FmNoteRender, LfoPitchModulation)
{
    FmNoteTestRig rig;
    auto voice = testvoice::initVoice();
    globalByte (voice, global::kLfoPitchDepth) = 99;
    globalByte (voice, global::kPitchModSensitivity) = 7;
    auto note = rig.makeNote();
    note.start (voice.data(), 69, 100, 1);

    // The last argument is the LFO delay factor: 0 suppresses the modulation even at full depth
    // and with the wave at its top.
    rig.render (note, 1, 1 << 24, 0);  // delay not over: no modulation
    EXPECT_EQ (note.operatorParams (kOp1).increment, rig.increment (standardPitch (69)));
    rig.render (note, 1, 1 << 24, 1 << 24);
    // sens = 255 * 2^23, depth = 255 * 2^24: (depth * sens) >> 39.
    const int64_t up = (static_cast<int64_t> (255u << 24) * (255 << 23)) >> 39;
    EXPECT_EQ (note.operatorParams (kOp1).increment, rig.increment (standardPitch (69) + static_cast<int32_t> (up)));
    rig.render (note, 1, 0, 1 << 24);
    EXPECT_EQ (note.operatorParams (kOp1).increment, rig.increment (standardPitch (69) - static_cast<int32_t> (up)));
}

TEST (FmNoteRender, EngineChangeConvertsOperatorGains)
{
    FmNoteTestRig rig;
    RecordingEngine other;
    const auto voice = testvoice::initVoice();
    auto note = rig.makeNote();
    note.start (voice.data(), 60, 100, 1);
    rig.render (note, 10);
    const int32_t linear = note.operatorParams (kOp1).lastGain;
    ASSERT_EQ (linear, pow2Lookup (note.operatorParams (kOp1).logLevel - fixed::kLogUnity));

    rig.controls.setEngine (&other, false);
    rig.render (note, 1);
    EXPECT_EQ (other.renders, 1);
    // The gain left by the plain engine must be converted before the new engine first sees it,
    // using the old engine's own conversion.
    EXPECT_EQ (other.gainsIn[kOp1], rig.plain.lastGainToLogLevel (linear));
    EXPECT_NEAR (other.gainsIn[kOp1], note.operatorParams (kOp1).logLevel, 64);

    // A wave forces the plain engine: its gains come back into the linear form.
    rig.controls.operatorWaves[kOp1] = getOperatorWaveTable (7);
    rig.controls.anyOperatorWave = true;
    const int32_t logForm = note.operatorParams (kOp1).lastGain;
    std::array<int32_t, 64> block {};
    note.render (block.data(), 1 << 23, 0, rig.controls, nullptr);
    // The count stays at 1: the other engine is still selected, but this block went to the plain
    // one.
    EXPECT_EQ (other.renders, 1);
    // The plain engine ramps from the converted gain: its first sample shows it.
    const int32_t gain1 = rig.plain.logLevelToLastGain (logForm);
    const int32_t gain2 = note.operatorParams (kOp1).lastGain;
    const int32_t dgain = (gain2 - gain1 + 32) >> 6;
    // The phase is already past the block, so 64 increments are taken off to recover the one its
    // first sample used. Unsigned arithmetic makes a wrap harmless.
    const uint32_t phase = note.operatorParams (kOp1).phase - 64u * static_cast<uint32_t> (note.operatorParams (kOp1).increment);
    const int32_t* wave = getOperatorWaveTable (7);
    const uint32_t k = (phase >> 13) & 2047;
    const int32_t w = wave[k] + static_cast<int32_t> (((static_cast<int64_t> (wave[k + 1]) - wave[k]) * (phase & 0x1FFF)) >> 13);
    // The ramp steps before the first sample, hence gain1 + dgain and not gain1 alone.
    EXPECT_EQ (block[0], static_cast<int32_t> ((static_cast<int64_t> (w) * (gain1 + dgain)) >> 24));
}

TEST (FmNoteRender, SwitchingToTheLogEngineMidNoteDoesNotJump)
{
    // One note plays on the log-domain engine throughout; the other starts on the plain
    // engine and switches. Its gains are carried over, so the first block on the new
    // engine matches the first note's block.
    FmNoteTestRig rig;
    EngineMkI mki;
    const auto voice = testvoice::initVoice();
    auto reference = rig.makeNote(), switched = rig.makeNote();
    reference.start (voice.data(), 69, 100, 1);
    switched.start (voice.data(), 69, 100, 1);
    // These ten blocks must run before setEngine, as the controls are shared. The reference then
    // renders its ten on the log engine, so both notes stand at the same block when compared.
    rig.render (switched, 10);
    rig.controls.setEngine (&mki, false);
    rig.render (reference, 10);
    const auto a = rig.render (reference, 1);
    const auto b = rig.render (switched, 1);
    for (size_t n = 0; n < a.size(); ++n)
        ASSERT_NEAR (a[n], b[n], 1 << 14) << n;  // within 0.05 % of the peak
    EXPECT_EQ (switched.operatorParams (kOp1).lastGain, reference.operatorParams (kOp1).lastGain);
}

TEST (FmNoteRender, PannedNotesAndTheOplEngine)
{
    FmNoteTestRig rig;
    RecordingEngine opl;
    // Algorithm 32 makes all six operators carriers, so each one has a place in the stereo field.
    const auto voice = testvoice::fullVoice (31);
    rig.controls.anyOperatorPan = true;
    rig.controls.operatorPanLeft[kOp1] = 0;
    rig.controls.operatorPanRight[kOp1] = 32768;
    for (int i = 0; i < 5; ++i)
        rig.controls.operatorPanRight[i] = 0;  // everything else hard left

    rig.controls.setEngine (&opl, true);
    auto note = rig.makeNote();
    note.start (voice.data(), 60, 100, 1);
    std::array<int32_t, 64> left {}, right {};
    for (int b = 0; b < 4; ++b)
    {
        // Rendering adds to the blocks, so both are cleared each time to leave one block's worth
        // of samples.
        left.fill (0);
        right.fill (0);
        note.render (left.data(), 1 << 23, 0, rig.controls, right.data());
    }
    EXPECT_EQ (opl.renders, 0);  // the OPL engine cannot pan: the plain engine split it
    // The split is lent for a single call. Left set, it would point at blocks the next render may
    // not have.
    EXPECT_EQ (rig.plain.carrierSplit, nullptr);
    bool anyRight = false;
    for (int32_t s : right)
        anyRight = anyRight || s != 0;
    // Only OP1 is panned to the right, so sound there proves the split was applied per carrier.
    EXPECT_TRUE (anyRight);

    // Without a right block the note renders mono through the selected engine.
    left.fill (0);
    note.render (left.data(), 1 << 23, 0, rig.controls, nullptr);
    EXPECT_EQ (opl.renders, 1);
    EXPECT_FALSE (opl.sawSplit);

    // An engine that can pan gets the split for the one call.
    rig.controls.setEngine (&opl, false);
    note.render (left.data(), 1 << 23, 0, rig.controls, right.data());
    EXPECT_EQ (opl.renders, 2);
    EXPECT_TRUE (opl.sawSplit);
    EXPECT_EQ (opl.carrierSplit, nullptr);
}

TEST (FmNoteRender, MatrixWithoutModulationPlaysSixSines)
{
    FmNoteTestRig rig;
    MatrixRouting matrix;
    matrix.matrixMode = true;
    for (auto& o : matrix.output)
        o = 32768;
    rig.controls.matrix = &matrix;

    auto voice = testvoice::fullVoice (0);  // the algorithm does not matter in matrix mode
    // Levels from 60 to 95 give every operator a different gain, so operators swapped in the mix
    // would show.
    for (int k = 0; k < 6; ++k)
        opByte (voice, k, op::kOutputLevel) = static_cast<uint8_t> (60 + 7 * k);
    auto note = rig.makeNote();
    note.start (voice.data(), 57, 100, 1);
    rig.render (note, 20);  // to the sustain: constant gains

    uint32_t phase[6];
    int32_t gain[6], inc[6];
    for (int i = 0; i < 6; ++i)
    {
        // Taken before the block to be compared, because rendering moves the phases on.
        phase[i] = note.operatorParams (i).phase;
        gain[i] = note.operatorParams (i).lastGain;
    }
    const auto block = rig.render (note, 1);
    for (int i = 0; i < 6; ++i)
    {
        inc[i] = note.operatorParams (i).increment;
        // An unchanged gain means a flat ramp, which is why the model below can use one gain for
        // all 64 samples.
        ASSERT_EQ (note.operatorParams (i).lastGain, gain[i]);
    }
    for (int n = 0; n < 64; ++n)
    {
        int64_t sum = 0;
        for (int i = 0; i < 6; ++i)
        {
            const int64_t out = (static_cast<int64_t> (sineLookup (phase[i] + static_cast<uint32_t> (n * inc[i]))) * gain[i]) >> 24;
            // An output amount of 32768 is unity in Q15, so this step leaves the sample as it is;
            // it stands here to mirror the mixing.
            sum += (out * 32768) >> 15;
        }
        ASSERT_EQ (block[static_cast<size_t> (n)], static_cast<int32_t> (sum)) << n;
    }
}

TEST (FmNoteRender, MatrixModulationAndFeedback)
{
    // OP6 modulating OP1 through the matrix sounds like algorithm 5's pair does: brighter
    // than OP1 alone. With every amount 0 but OP1's self-feedback the render stays bounded.
    FmNoteTestRig rig;
    MatrixRouting matrix;
    matrix.matrixMode = true;
    matrix.output[kOp1] = 32768;
    rig.controls.matrix = &matrix;
    auto voice = testvoice::fullVoice (0);
    auto note = rig.makeNote();
    note.start (voice.data(), 57, 100, 1);
    // Rendered before the amounts change: the controls hold a pointer to the matrix, so later
    // edits act on the next block without being set again.
    const auto plain = rig.render (note, 40);

    // The first index is the source and the second the target: OP6 into OP1 here, OP1 into itself
    // below.
    matrix.amount[0][kOp1] = 32768;
    matrix.amount[kOp1][kOp1] = 11000;
    auto modulated = rig.makeNote();
    modulated.start (voice.data(), 57, 100, 1);
    const auto bright = rig.render (modulated, 40);
    int64_t diff = 0;
    for (size_t n = 0; n < plain.size(); ++n)
    {
        diff += std::abs (static_cast<int64_t> (plain[n]) - bright[n]);
        // Modulation changes the phase and not the level, so the single carrier must stay within
        // its full-level peak of 2^25.
        ASSERT_LE (std::abs (bright[n]), 1 << 25);
    }
    // The mean difference has to exceed 2^20, 1/32 of that peak, which rules out rounding as its
    // cause.
    EXPECT_GT (diff / static_cast<int64_t> (plain.size()), 1 << 20);
}

TEST (FmNoteRender, LoudnessTracksTheEnvelope)
{
    FmNoteTestRig rig;
    auto voice = slowReleaseVoice();
    auto note = rig.makeNote();
    note.start (voice.data(), 60, 100, 1);
    rig.render (note, 20);
    // Loudness is relative to the top envelope level, so a fully open carrier reads exactly 2^24
    // even though its gain is twice unity.
    EXPECT_EQ (note.loudness(), 1 << 24);
    note.release();
    rig.render (note, 200);
    const int32_t mid = note.loudness();
    EXPECT_GT (mid, 0);
    EXPECT_LT (mid, 1 << 24);
    rig.render (note, 2000);
    // The limit of 1024 sits just above the floor of about 535 that a finished release keeps, so a
    // check for 0 would fail.
    EXPECT_LT (note.loudness(), 1024);
}
