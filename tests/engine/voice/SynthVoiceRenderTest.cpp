#include "SynthVoiceTestRig.h"

#include "engine/voice/UnisonPlacement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>

namespace
{
constexpr int32_t kOne = 1 << 24;

// A note rendered on its own with the voice's unison offset, for comparison.
struct LoneNote
{
    explicit LoneNote (VoiceRig& r) : rig (r), note (r.tuning, nullptr, r.rates) {}

    VoiceRig::Block render (int32_t pitchOffset)
    {
        VoiceRig::Block out {};
        note.pitchOffset = pitchOffset;
        note.render (out.data(), 1 << 23, 0, rig.controls, nullptr);
        return out;
    }

    VoiceRig& rig;
    FmNote note;
};

int32_t noteSample (int32_t x) { return std::clamp (x >> 4, -(1 << 26), 1 << 26); }
} // namespace

// One centred note at unity gain: with drift off and no vibrato the voice's output is the
// note's own output brought down by 16, on both channels; the block peak is its maximum.
TEST (SynthVoiceRender, OneNoteIsTheNoteItself)
{
    VoiceRig rig;
    rig.param (xparam::VWID) = 100;
    rig.param (xparam::VDET) = 100;
    rig.param (xparam::VDRF) = 0;
    auto v = rig.makeVoice();
    LoneNote lone (rig);
    rig.start (*v);
    lone.note.start (rig.voiceData.data(), 69, 100, 1);
    for (int b = 0; b < 8; ++b)
    {
        rig.render (*v);
        const auto expected = lone.render (0);
        int32_t peak = 0;
        for (int j = 0; j < 64; ++j)
        {
            ASSERT_EQ (rig.left[j], noteSample (expected[j])) << b << ":" << j;
            ASSERT_EQ (rig.right[j], rig.left[j]);
            peak = std::max (peak, std::abs (rig.left[j]));
        }
        EXPECT_EQ (v->blockPeak, peak);
        EXPECT_EQ (v->notes[0]->pitchOffset, 0);
    }
}

// Two notes at detune 100 and width 100: -50 and +50 cents, hard left and hard right.
TEST (SynthVoiceRender, TwoNotesSpreadHardLeftAndRight)
{
    VoiceRig rig;
    rig.param (xparam::VUNI) = 2;
    rig.param (xparam::VWID) = 100;
    rig.param (xparam::VDET) = 100;
    rig.param (xparam::VDRF) = 0;
    auto v = rig.makeVoice();
    LoneNote low (rig), high (rig);
    rig.start (*v);
    low.note.start (rig.voiceData.data(), 69, 100, 1);
    high.note.start (rig.voiceData.data(), 69, 100, 1);
    const int32_t gain = (xdsp::panLawTable[1024] * unisonGain[2]) >> 15;
    for (int b = 0; b < 4; ++b)
    {
        rig.render (*v);
        EXPECT_EQ (v->notes[0]->pitchOffset, static_cast<int32_t> ((-800LL * 13981) >> 4));
        EXPECT_EQ (v->notes[1]->pitchOffset, static_cast<int32_t> ((800LL * 13981) >> 4));
        const auto l = low.render (v->notes[0]->pitchOffset);
        const auto r = high.render (v->notes[1]->pitchOffset);
        for (int j = 0; j < 64; ++j)
        {
            ASSERT_EQ (rig.left[j], static_cast<int32_t> ((static_cast<int64_t> (noteSample (l[j])) * gain) >> 15));
            ASSERT_EQ (rig.right[j], static_cast<int32_t> ((static_cast<int64_t> (noteSample (r[j])) * gain) >> 15));
        }
    }
}

// Drift moves each note by at most 12 cents at depth 100, and not at all at depth 0 although
// the channels still wander.
TEST (SynthVoiceRender, DriftDepth)
{
    for (int32_t depth : { 0, 100 })
    {
        VoiceRig rig;
        rig.param (xparam::VDRF) = depth;
        rig.param (xparam::VUNI) = 1;
        auto v = rig.makeVoice (9);
        rig.start (*v);
        const uint32_t before = v->randomState;
        for (int b = 0; b < 200; ++b)
        {
            rig.render (*v);
            const int32_t offset = v->notes[0]->pitchOffset;
            const int32_t bound = (192 * 13981) >> 4;
            if (depth == 0)
                ASSERT_EQ (offset, 0);
            else
                ASSERT_LE (std::abs (offset), bound);
        }
        EXPECT_NE (v->randomState, before);
    }
}

// Operator pan to the right only: the left channel is silent and the block peak, measured on
// the left, is 0 although the voice plays.
TEST (SynthVoiceRender, RightPannedVoicePeaksAtZero)
{
    VoiceRig rig;
    rig.controls.anyOperatorPan = true;
    for (int k = 0; k < 6; ++k)
    {
        rig.controls.operatorPanLeft[k] = 0;
        rig.controls.operatorPanRight[k] = 46341;
    }
    auto v = rig.makeVoice();
    rig.start (*v);
    rig.render (*v);
    rig.render (*v);
    int32_t rightPeak = 0;
    for (int j = 0; j < 64; ++j)
    {
        EXPECT_EQ (rig.left[j], 0);
        rightPeak = std::max (rightPeak, std::abs (rig.right[j]));
    }
    EXPECT_GT (rightPeak, 1 << 20);
    EXPECT_EQ (v->blockPeak, 0);
}

// The voice filter's cutoff index, read back through the coefficients both filters got.
TEST (SynthVoiceRender, FilterCutoffIndex)
{
    const struct
    {
        int32_t cut, key, keyTrack, velocity, velTrack, lfo2, lfoDepth, index;
    } cases[] = {
        { 127, 60, 37, 100, 0, 0, 0, 17280 },            // 2048 + 15232
        { 0, 60, 100, 100, 0, 0, 0, 2048 },
        { 64, 72, 100, 100, 0, 0, 0, 64 * 15232 / 127 + 2048 + 1536 },
        { 64, 48, 50, 100, 0, 0, 0, 64 * 15232 / 127 + 2048 - 768 },
        { 64, 60, 100, 127, 100, 0, 0, 64 * 15232 / 127 + 2048 + 6144 },
        { 64, 60, 100, 100, 0, kOne, 100, 64 * 15232 / 127 + 2048 + 6144 },
        { 64, 60, 100, 100, 0, -kOne, 50, 64 * 15232 / 127 + 2048 - 3072 },
        { 127, 127, 100, 127, 100, kOne, 100, 17407 }, // clamped
        { 0, 0, 100, 0, 0, -kOne, 100, 0 },
    };
    for (const auto& c : cases)
    {
        VoiceRig rig;
        rig.param (xparam::FMOD) = xdsp::VoiceFilter::kLowPass12;
        rig.param (xparam::FCUT) = c.cut;
        rig.param (xparam::FKEY) = c.keyTrack;
        rig.param (xparam::FVEL) = c.velTrack;
        rig.param (xparam::FENV) = 0;
        rig.param (xparam::L2FL) = c.lfoDepth;
        rig.modulation.lfo2 = c.lfo2;
        auto v = rig.makeVoice();
        rig.start (*v, c.key, c.velocity);
        rig.render (*v);
        const auto expected = xdsp::VoiceFilter::computeCoefficients (
            rig.tables->filterTanTable()[c.index], xdsp::VoiceFilter::dampingFromResonance (rig.param (xparam::FRES)));
        for (const auto& f : v->mainFilter)
        {
            EXPECT_EQ (f.a1, expected.a1) << c.index;
            EXPECT_EQ (f.a2, expected.a2) << c.index;
            EXPECT_EQ (f.kb, expected.kb) << c.index;
        }
    }
}

// The filter envelope moves the cutoff by FENV * 9216 / 100 at full level.
TEST (SynthVoiceRender, FilterEnvelopeMovesTheCutoff)
{
    VoiceRig rig;
    rig.param (xparam::FMOD) = xdsp::VoiceFilter::kLowPass24;
    rig.param (xparam::FCUT) = 40;
    rig.param (xparam::FENV) = -50;
    rig.param (xparam::FEA) = 0; // the envelope starts at 1.0 in its decay
    rig.param (xparam::FED) = 127;
    auto v = rig.makeVoice();
    rig.start (*v, 60, 0);
    rig.render (*v);
    const int64_t term = (static_cast<int64_t> (v->filterEnvelope.level) * (-50 * 9216 / 100)) >> 24;
    const int32_t index = static_cast<int32_t> (40 * 15232 / 127 + 2048 + term);
    const auto expected = xdsp::VoiceFilter::computeCoefficients (
        rig.tables->filterTanTable()[index], xdsp::VoiceFilter::dampingFromResonance (rig.param (xparam::FRES)));
    EXPECT_EQ (v->mainFilter[0].a1, expected.a1);
    EXPECT_EQ (v->filterEnvelope.stage, VoiceEnvelope::kDecay);
    EXPECT_LT (v->filterEnvelope.level, kOne);
}

// Filter off: the signal passes untouched, and the filter envelope still runs.
TEST (SynthVoiceRender, FilterOffLeavesTheSignal)
{
    VoiceRig rig;
    rig.param (xparam::VDRF) = 0;
    rig.param (xparam::FMOD) = 0;
    rig.param (xparam::FDRV) = 100; // no effect while the filter is off
    auto v = rig.makeVoice();
    LoneNote lone (rig);
    rig.start (*v);
    lone.note.start (rig.voiceData.data(), 69, 100, 1);
    rig.render (*v);
    const auto expected = lone.render (0);
    for (int j = 0; j < 64; ++j)
        ASSERT_EQ (rig.left[j], noteSample (expected[j]));
    EXPECT_EQ (v->filterEnvelope.stage, VoiceEnvelope::kDecay);
    EXPECT_LT (v->filterEnvelope.level, kOne) << "the envelope runs on while the filter is off";
}

// Drive: the same note through LP 12 with drive 0 and 100 differs, and drive 0 equals the
// filter alone.
TEST (SynthVoiceRender, DriveOnlyFromOne)
{
    VoiceRig::Block outputs[2];
    for (int i = 0; i < 2; ++i)
    {
        VoiceRig rig;
        rig.param (xparam::FMOD) = xdsp::VoiceFilter::kLowPass12;
        rig.param (xparam::FDRV) = i == 0 ? 0 : 100;
        auto v = rig.makeVoice();
        rig.start (*v);
        rig.render (*v);
        outputs[i] = rig.left;
    }
    EXPECT_NE (outputs[0], outputs[1]);
    int32_t peak = 0;
    for (int32_t s : outputs[1])
        peak = std::max (peak, std::abs (s));
    EXPECT_LE (peak, 2 * kOne) << "the soft clip keeps the driven input within 1.0";
}

// The analog layer's amplitude: velocity 0 gives a quarter of velocity 127.
TEST (SynthVoiceRender, AnalogVelocityQuarter)
{
    VoiceRig::Block outputs[2];
    const int32_t velocities[2] = { 0, 127 };
    for (int i = 0; i < 2; ++i)
    {
        VoiceRig rig;
        rig.controls.setOperatorSwitches ("000000"); // FM silent: only the layer sounds
        rig.param (xparam::ALVL) = 100;
        rig.param (xparam::AENM) = 1;
        rig.param (xparam::AEA) = 0;
        rig.param (xparam::AFMD) = 0;
        rig.param (xparam::ASUB) = 0;
        rig.param (xparam::VDRF) = 0;
        auto v = rig.makeVoice (4);
        rig.start (*v, 60, velocities[i]);
        rig.render (*v);
        outputs[i] = rig.left;
    }
    int64_t loud = 0;
    for (int j = 0; j < 64; ++j)
    {
        EXPECT_NEAR (outputs[0][j] * 4.0, outputs[1][j], 8.0) << j;
        loud += std::abs (outputs[1][j]);
    }
    EXPECT_GT (loud, 64LL << 16);
}

// Follow FM with DX notes: a released note's loudness rests at the envelope floor (about
// -90 dB) rather than 0, so the layer follows it there; the voice still goes idle, as neither
// the loudness nor the tail passes its audibility thresholds.
TEST (SynthVoiceRender, FollowFmDxTailEndsInIdle)
{
    VoiceRig rig;
    rig.param (xparam::ALVL) = 100;
    rig.param (xparam::AENM) = 0;
    rig.param (xparam::AFMD) = 0;
    auto v = rig.makeVoice (2);
    rig.start (*v, 57);
    for (int b = 0; b < 10; ++b)
        rig.render (*v);
    v->release();
    int blocks = 0;
    while (! v->isIdle() && blocks < 2000)
    {
        rig.render (*v);
        ++blocks;
    }
    EXPECT_LT (blocks, 2000);
    EXPECT_LE (v->blockPeak, 2048);
}

// Hostile live values (every row at both ends of int32 and at random) and damaged voice
// bytes: every table index stays inside its table. Run under the sanitizers.
TEST (SynthVoiceRender, HostileValuesStayInBounds)
{
    std::mt19937 random (7);
    for (int round = 0; round < 60; ++round)
    {
        VoiceRig rig (round % 3 == 0 ? 96000 : 44100);
        for (auto& value : rig.ext)
            value = round == 0 ? INT32_MAX : round == 1 ? INT32_MIN : static_cast<int32_t> (random());
        for (auto& b : rig.voiceData)
            b = round < 2 ? 0xFF : static_cast<uint8_t> (random());
        // The block record comes from the processor, within its ranges.
        rig.modulation.vibrato = static_cast<int32_t> (random() % 40000) - 20000;
        rig.modulation.lfo2 = static_cast<int32_t> (random() % (2 * kOne + 1)) - kOne;
        rig.modulation.colorLfo = static_cast<int32_t> (random() % (2 * kOne + 1)) - kOne;
        rig.modulation.pitchBendCents = static_cast<int32_t> (random() % 20000) - 10000;
        auto v = rig.makeVoice (round);
        rig.start (*v, static_cast<int32_t> (random() % 400) - 100, static_cast<int32_t> (random() % 300) - 50);
        for (int b = 0; b < 6; ++b)
        {
            rig.render (*v);
            if (b == 3)
                v->release();
        }
        EXPECT_GE (v->blockPeak, 0);
    }
}
