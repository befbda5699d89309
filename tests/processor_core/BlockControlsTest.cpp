/*
 * Checks how extended parameter rows, voice bytes and controller positions become the per-operator
 * numbers held in SynthControls and MatrixRouting. Each test builds its own Fixture, sets a few
 * rows or controller fields, calls one of the apply or recompute functions and reads the results
 * back from the same objects. Results are kept in engine order, where index 0 is OP6 and index 5
 * is OP1, so row n lands at index 6 - n. Several tests call the function a second time on the same
 * fixture to see what is reset and what is left alone.
 */
#include "processor/core/BlockControls.h"

#include "engine/dsp/DspTables.h"
#include "engine/dx7/FmCore.h"
#include "engine/dx7/OperatorWaves.h"
#include "engine/dx7/SynthControls.h"
#include "patches/Dx7InitVoice.h"
#include "engine/params/Dx7VoiceLayout.h"
#include "engine/params/ExtendedParameters.h"

#include <gtest/gtest.h>

namespace
{
// The controls point at the core of the same fixture, so core has to be declared first and a
// Fixture should not be copied. ext has no initializer and holds no usable values until the
// constructor resets it.
struct Fixture
{
    FmCore core;
    SynthControls controls { core };
    MatrixRouting matrix;
    int32_t ext[xparam::kNumRows];
    uint8_t voice[dx7::kCurrentVoiceSize] {};
    Fixture()
    {
        resetExtendedParameters (ext);
        writeInitVoice (voice);
    }
};
} // namespace

TEST (BlockControls, NewControlsAreNeutral)
{
    Fixture f;
    // Six switch characters and the terminating zero that EXPECT_STREQ needs.
    char switches[7];
    f.controls.copyOperatorSwitches (switches);
    EXPECT_STREQ (switches, "111111");
    for (int e = 0; e < 6; ++e)
    {
        EXPECT_EQ (f.controls.operatorPanLeft[e], 32768);
        EXPECT_EQ (f.controls.operatorPanRight[e], 32768);
        EXPECT_EQ (f.controls.operatorWaves[e], nullptr);
    }
    EXPECT_EQ (f.controls.currentEngine(), &f.core);
    EXPECT_EQ (f.controls.plainEngine, &f.core);
    EXPECT_EQ (f.controls.matrix, nullptr);
}

TEST (BlockControls, OperatorPansOffsetsBoostsAndWaves)
{
    Fixture f;
    f.ext[xparam::P1] = 100;
    f.ext[xparam::P2] = -100;
    f.ext[xparam::O1] = 100;   // 1.00 Hz
    f.ext[xparam::O6] = -250;
    f.ext[xparam::B3] = 6;
    f.ext[xparam::W4] = 3;
    f.ext[xparam::W5] = 26;
    // Only the address is compared below, so the contents don't matter; a wave row of 26 selects
    // this caller-owned table instead of a built-in one.
    const int32_t userTable[2049] {};
    applyOperatorParameters (f.ext, 48000, userTable, f.controls);
    EXPECT_EQ (f.controls.operatorPanLeft[5], xdsp::panLawTable[0]);
    EXPECT_EQ (f.controls.operatorPanRight[5], xdsp::panLawTable[1024]);
    EXPECT_EQ (f.controls.operatorPanLeft[4], xdsp::panLawTable[1024]);
    EXPECT_EQ (f.controls.operatorPanRight[4], xdsp::panLawTable[0]);
    EXPECT_TRUE (f.controls.anyOperatorPan);
    // The row counts hundredths of a hertz and a cycle is 1 << 24: 100 * 2^24 / (48000 * 100) =
    // 349.5, cut to 349. The negative offset is cut toward zero as well, from -873.8 to -873.
    EXPECT_EQ (f.controls.operatorOffsetIncrement[5], 349);
    EXPECT_EQ (f.controls.operatorOffsetIncrement[0], -(250LL << 24) / 4800000);
    EXPECT_EQ (f.controls.operatorBoost[3], 6 * 2786618);
    EXPECT_EQ (f.controls.operatorWaves[2], getOperatorWaveTable (3));
    EXPECT_EQ (f.controls.operatorWaves[1], userTable);
    EXPECT_EQ (f.controls.operatorWaves[0], nullptr);
    EXPECT_TRUE (f.controls.anyOperatorWave);

    resetExtendedParameters (f.ext);
    // With the rows back at their defaults the earlier pans, waves and offsets must be cleared,
    // not just left unset. The sample rate of 0 must still give an increment of 0.
    applyOperatorParameters (f.ext, 0, userTable, f.controls);
    EXPECT_FALSE (f.controls.anyOperatorPan);
    EXPECT_FALSE (f.controls.anyOperatorWave);
    EXPECT_EQ (f.controls.operatorOffsetIncrement[5], 0);
    EXPECT_EQ (f.controls.operatorPanLeft[5], 32768);
}

TEST (BlockControls, MatrixAmountsAndOutputs)
{
    Fixture f;
    f.ext[xparam::MXON] = 1;
    f.ext[xparam::matrix (1, 1)] = 99;
    f.ext[xparam::matrix (1, 2)] = 99;
    f.ext[xparam::matrix (6, 3)] = 33;
    f.ext[xparam::MO1] = 99;
    applyMatrixAndHarmonics (f.voice, f.ext, f.controls, f.matrix);
    EXPECT_TRUE (f.matrix.matrixMode);
    EXPECT_EQ (f.controls.matrix, &f.matrix);
    // An operator feeding itself has its own scale: 99 gives 11000 on the diagonal but 32768
    // everywhere else. In between the value is cut to an integer, so 33 gives 10922.
    EXPECT_EQ (f.matrix.amount[5][5], 11000);
    EXPECT_EQ (f.matrix.amount[5][4], 32768);
    EXPECT_EQ (f.matrix.amount[0][3], 33 * 32768 / 99);
    EXPECT_EQ (f.matrix.output[5], 32768);
    EXPECT_EQ (f.matrix.output[0], 0);

    // Off: the routing stays as it was.
    f.ext[xparam::MXON] = 0;
    // Clearing the row makes the last check tell something: had the routing been rewritten while
    // off, output[5] would be 0 instead of 32768.
    f.ext[xparam::MO1] = 0;
    applyMatrixAndHarmonics (f.voice, f.ext, f.controls, f.matrix);
    EXPECT_FALSE (f.matrix.matrixMode);
    EXPECT_EQ (f.matrix.output[5], 32768);
}

TEST (BlockControls, HarmonicShiftsRatioModeModulatorsOnly)
{
    Fixture f;
    f.voice[dx7::global::kAlgorithm] = 0;  // algorithm 1: OP1 and OP3 are carriers
    f.voice[dx7::operatorOffset (6 - 2) + dx7::op::kOscillatorMode] = 1;  // OP2 fixed
    f.ext[xparam::MHRM] = -25;
    applyMatrixAndHarmonics (f.voice, f.ext, f.controls, f.matrix);
    // Only modulators in ratio mode move. OP2 is a modulator too, but its fixed mode exempts it,
    // and carriers keep their pitch.
    const int32_t shift = -(1 << 23);
    const int32_t expected[6] = { shift, shift, shift, 0, 0, 0 };  // OP6, OP5, OP4, OP3, OP2 fixed, OP1
    for (int e = 0; e < 6; ++e)
        EXPECT_EQ (f.controls.operatorHarmonicShift[e], expected[e]) << e;

    f.ext[xparam::MHRM] = 0;
    applyMatrixAndHarmonics (f.voice, f.ext, f.controls, f.matrix);
    for (int e = 0; e < 6; ++e)
        EXPECT_EQ (f.controls.operatorHarmonicShift[e], 0);
}

TEST (BlockControls, ControllerModulation)
{
    Fixture f;
    recomputeControllerModulation (f.controls);
    EXPECT_EQ (f.controls.egBias, 127);  // nothing assigned to EG bias

    f.controls.wheelMod.range = 50;
    f.controls.wheelMod.pitch = true;
    f.controls.modWheelValue = 127;
    recomputeControllerModulation (f.controls);
    // 127 * 50 / 100 is 63.5, cut to 63.
    EXPECT_EQ (f.controls.pitchMod, 63);
    EXPECT_EQ (f.controls.ampMod, 0);

    f.controls.footMod.range = 100;
    f.controls.footMod.pitch = true;
    f.controls.footMod.egBias = true;
    f.controls.footValue = 100;
    recomputeControllerModulation (f.controls);
    // The wheel still gives 63 and the foot controller gives 100. The result is the larger of the
    // two, not their sum of 163.
    EXPECT_EQ (f.controls.pitchMod, 100);
    EXPECT_EQ (f.controls.egBias, 100);

    f.controls.footValue = 0;
    recomputeControllerModulation (f.controls);
    EXPECT_EQ (f.controls.egBias, 0);  // assigned, so no longer the 127 default
}
