#include "tests/engine/fmx/PreparedFmxProgram.h"
#include "SynthVoiceTestRig.h"

#include "engine/base/SharedHandover.h"
#include "engine/voice/UnisonPlacement.h"

#include <gtest/gtest.h>

namespace
{
FmxRenderContext contextOf (const VoiceRig& rig)
{
    FmxRenderContext c;
    c.tempoBpm10 = rig.modulation.tempoBpm10;
    c.sampleRate = rig.tables->dspSampleRate();
    return c;
}
} // namespace

// The layer count follows VUNI up to four; the FM notes start in either case.
TEST (SynthVoiceFmx, LayerCounts)
{
    const struct
    {
        int32_t vuni, layers, notes;
    } cases[] = { { 0, 1, 1 }, { 1, 1, 1 }, { 3, 3, 3 }, { 4, 4, 4 }, { 6, 4, 6 }, { 8, 4, 8 } };
    for (const auto& c : cases)
    {
        VoiceRig rig;
        rig.program = initFmx();
        rig.param (xparam::VUNI) = c.vuni;
        auto v = rig.makeVoice();
        rig.start (*v);
        EXPECT_TRUE (v->fmxActive);
        EXPECT_EQ (v->fmxLayerCount, c.layers) << c.vuni;
        EXPECT_EQ (v->unisonCount, c.notes) << c.vuni;
        for (int j = 0; j < SynthVoice::kMaxFmxLayers; ++j)
            EXPECT_EQ (v->fmxLayers[j].active, j < c.layers) << c.vuni << " layer " << j;
        for (int i = 0; i < SynthVoice::kMaxUnison; ++i)
            EXPECT_EQ (v->notes[i]->isStarted(), i < c.notes);
    }

    VoiceRig rig;
    auto v = rig.makeVoice();
    v->fmxProgramSource = nullptr;
    rig.start (*v);
    EXPECT_FALSE (v->fmxActive) << "no source, no program";
}

// One layer is added unchanged: the voice's output equals a lone layer started with the
// same key, velocity and EASY macros and rendered with the same context.
TEST (SynthVoiceFmx, OneLayerIsTheLayerItself)
{
    VoiceRig rig;
    rig.program = initFmx();
    rig.param (xparam::VDRF) = 0;
    rig.param (xparam::MATK) = 20;
    rig.param (xparam::MREL) = -30;
    rig.param (xparam::MBRT) = 12;
    rig.modulation.modWheel = 64;
    auto v = rig.makeVoice();
    rig.start (*v, 69, 90);

    FmxLayer lone;
    lone.setDspTables (rig.tables.get());
    FmxMacros macros;
    macros.brightness = 12;
    macros.ampAttack = 20;
    macros.ampRelease = -30;
    lone.start (rig.program, 69, 90, false, &macros);
    for (int k = 0; k < 6; ++k)
        for (int j = 0; j < xdsp::kFmxPoints; ++j)
            ASSERT_EQ (v->fmxLayers[0].segmentTimeScale[k][j], lone.segmentTimeScale[k][j]);

    FmxRenderContext c = contextOf (rig);
    c.modWheel = 64;
    c.brightness = 12;
    for (int b = 0; b < 6; ++b)
    {
        rig.render (*v);
        int32_t l[64] {}, r[64] {};
        lone.render (l, r, 64, &c);
        for (int s = 0; s < 64; ++s)
        {
            ASSERT_EQ (rig.left[s], l[s]) << b << ":" << s;
            ASSERT_EQ (rig.right[s], r[s]);
        }
    }
    EXPECT_TRUE (v->isSounding());
}

// Two layers are detuned by +-50 cents (in hundredths of a cent) and panned like unison notes.
TEST (SynthVoiceFmx, TwoLayersSpread)
{
    VoiceRig rig;
    rig.program = initFmx();
    rig.param (xparam::VUNI) = 2;
    rig.param (xparam::VDET) = 100;
    rig.param (xparam::VWID) = 100;
    rig.param (xparam::VDRF) = 0;
    auto v = rig.makeVoice();
    rig.start (*v);

    FmxLayer lone[2];
    FmxRenderContext c = contextOf (rig);
    for (auto& layer : lone)
    {
        layer.setDspTables (rig.tables.get());
        FmxMacros none;
        layer.start (rig.program, 69, 100, false, &none);
    }
    const int32_t detune[2] = { -5000, 5000 };
    rig.render (*v);
    int32_t l[2][64] {}, r[2][64] {};
    for (int j = 0; j < 2; ++j)
    {
        c.detune = detune[j];
        lone[j].render (l[j], r[j], 64, &c);
    }
    const int32_t gain = (xdsp::panLawTable[1024] * unisonGain[2]) >> 15;
    for (int s = 0; s < 64; ++s)
    {
        ASSERT_EQ (rig.left[s], static_cast<int32_t> ((int64_t { l[0][s] } * gain) >> 15)) << s;
        ASSERT_EQ (rig.right[s], static_cast<int32_t> ((int64_t { r[1][s] } * gain) >> 15)) << s;
    }
}

// Follow FM with FMX: when the first layer's loudness has fallen to 0 the analog layer runs
// one more block, gliding from the last loudness to 0, and then the voice is idle.
TEST (SynthVoiceFmx, FollowFmRunsOneExtraBlockThenIdle)
{
    VoiceRig rig;
    rig.program = initFmx();
    rig.param (xparam::ALVL) = 80;
    rig.param (xparam::AENM) = 0;
    auto v = rig.makeVoice (3);
    rig.start (*v);
    for (int b = 0; b < 4; ++b)
        rig.render (*v);
    v->release();

    int blocks = 0;
    while (v->fmxLayers[0].active && blocks < 2000)
    {
        rig.render (*v);
        ++blocks;
    }
    ASSERT_LT (blocks, 2000);
    EXPECT_GT (v->previousMainLoudness, 0) << "the last block still had a loudness";
    EXPECT_FALSE (v->isSounding());

    uint32_t phase = v->analogLayer.phase[0];
    rig.render (*v);
    EXPECT_NE (v->analogLayer.phase[0], phase) << "one more block of the analog layer";
    EXPECT_EQ (v->previousMainLoudness, 0);

    phase = v->analogLayer.phase[0];
    rig.render (*v);
    EXPECT_EQ (v->analogLayer.phase[0], phase) << "then it stops";
    EXPECT_TRUE (v->isIdle());
}

// The processor's current program as a SharedHandover: the audio thread takes a new program
// between blocks, a sounding note keeps the one it started with, and the program the layers
// let go of is freed by the writer's thread, never by the voice.
TEST (SynthVoiceFmx, ProgramHandOverNeverFreesOnTheAudioThread)
{
    VoiceRig rig;
    SharedHandover<xdsp::FmxProgram> current (initFmx());
    const std::weak_ptr<xdsp::FmxProgram> first = current.current();
    auto v = rig.makeVoice();
    v->fmxProgramSource = &current.current();
    rig.start (*v);

    current.publish (initFmx()); // message thread
    rig.render (*v);
    EXPECT_EQ (v->fmxLayers[0].program.get(), first.lock().get()) << "not before the next block";
    current.update(); // audio thread, at the block start
    rig.render (*v);
    EXPECT_EQ (v->fmxLayers[0].program.get(), first.lock().get()) << "the sounding note keeps its program";

    rig.start (*v); // the layer lets the first program go
    EXPECT_EQ (v->fmxLayers[0].program.get(), current.current().get());
    EXPECT_FALSE (first.expired()) << "dropping it on the audio thread must not free it";

    current.publish (initFmx());
    current.update();
    current.publish (initFmx()); // the writer's next publish frees what nobody holds
    EXPECT_TRUE (first.expired());
}

TEST (SynthVoiceFmx, NoProgramPlaysTheFmNotes)
{
    VoiceRig rig;
    rig.program = initFmx();
    auto v = rig.makeVoice();
    rig.start (*v);
    EXPECT_TRUE (v->fmxActive);
    rig.program = nullptr;
    rig.start (*v);
    EXPECT_FALSE (v->fmxActive);
    rig.render (*v);
    EXPECT_GT (v->blockPeak, 1 << 16);
}

// The FM page's levels: the first note's status for a DX sound; for an FMX program the first
// layer's operators A-F (A shown as OP1, last), on the page's scale, with no stages.
TEST (SynthVoiceFmx, OperatorStatusOfBothEngines)
{
    VoiceRig rig;
    rig.program = initFmx();
    auto v = rig.makeVoice();
    rig.start (*v);
    for (int b = 0; b < 4; ++b)
        rig.render (*v);
    ASSERT_TRUE (v->fmxActive);

    OperatorStatus status;
    status.operatorStage[2] = 3; // stale content is overwritten
    status.pitchStage = 2;
    v->getOperatorStatus (&status);
    const FmxLayer& layer = v->fmxLayers[0];
    bool anyLevel = false;
    for (int k = 0; k < 6; ++k)
    {
        const int64_t level = (static_cast<int64_t> (layer.envelopes[k].level) * layer.unitGain[k]) >> 24;
        EXPECT_EQ (status.operatorLevel[5 - k], static_cast<int32_t> ((level * 258001770) >> 24) + 1036152) << k;
        EXPECT_EQ (status.operatorStage[5 - k], 0) << k;
        anyLevel = anyLevel || level != 0;
    }
    EXPECT_TRUE (anyLevel);
    EXPECT_EQ (status.pitchStage, 0);

    VoiceRig dxRig;
    auto dx = dxRig.makeVoice();
    dx->fmxProgramSource = nullptr;
    dxRig.start (*dx);
    dxRig.render (*dx);
    OperatorStatus fromVoice, fromNote;
    dx->getOperatorStatus (&fromVoice);
    dx->notes[0]->getOperatorStatus (&fromNote);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (fromVoice.operatorLevel[i], fromNote.operatorLevel[i]) << i;
        EXPECT_EQ (fromVoice.operatorStage[i], fromNote.operatorStage[i]) << i;
    }
    EXPECT_EQ (fromVoice.pitchStage, fromNote.pitchStage);
}
