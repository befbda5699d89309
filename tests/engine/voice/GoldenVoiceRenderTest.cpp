/*
 * Each test renders complete voices to one 64-bit number per configuration and compares it with a
 * number stored in the source. A configuration starts as a fresh VoiceRig, gets an engine through
 * Engines::select and a voice from goldenVoice, and may then be altered by the setWaves, setPans,
 * setMatrix or goldenFmx helpers. renderVoice comes last, because it creates and starts the voice
 * from whatever the rig holds by then. Changing a constant in a helper therefore changes the
 * stored numbers of the cases that use it.
 */
#include "SynthVoiceTestRig.h"
#include "tests/engine/fmx/PreparedFmxProgram.h"
#include "tests/support/RenderChecksum.h"

#include "engine/dx7/OperatorWaves.h"
#include "engine/variants/EngineMkI.h"
#include "engine/variants/EngineOpl.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Checksums of whole voice renders, recorded once: any change to the arithmetic of the
// engines, the note, the voice or its layers shows here as a changed number.

namespace
{
using testvoice::globalByte;
using testvoice::opByte;
namespace op = dx7::op;
namespace global = dx7::global;

// Indexed by (algorithm + engine) % 3, so each algorithm meets a different rate in each engine:
// index 0 runs at 44100, 48000 and 96000 in engines 0, 1 and 2.
constexpr int kRates[3] = { 44100, 48000, 96000 };

// Owns the two alternative engines. The controls receive a plain pointer to one of them, so this
// object must outlive every render that uses it.
struct Engines
{
    EngineMkI mki;
    EngineOpl opl;

    void select (SynthControls& controls, int engine)
    {
        // The casts give the branches one pointer type. A number other than 1 or 2 falls back to
        // the engine the controls already own.
        FmCore* chosen = engine == 1 ? static_cast<FmCore*> (&mki) : engine == 2 ? static_cast<FmCore*> (&opl) : controls.plainEngine;
        // The second argument is true for the OPL engine only, so engine and flag always change
        // together.
        controls.setEngine (chosen, engine == 2);
    }
};

// A six-operator voice through `algorithm` with the given feedback, LFO pitch and amplitude
// modulation, velocity-sensitive operators and a slower release.
testvoice::Voice goldenVoice (int algorithm, int feedback)
{
    auto v = testvoice::fullVoice (algorithm);
    globalByte (v, global::kFeedback) = static_cast<uint8_t> (feedback);
    globalByte (v, global::kLfoPitchDepth) = 12;
    globalByte (v, global::kLfoAmpDepth) = 30;
    for (int k = 0; k < 6; ++k)
    {
        // Levels fall from 99 for k = 0 to 84 for k = 5. With the graded fine, detune and velocity
        // values below, no two operators are set alike.
        opByte (v, k, op::kOutputLevel) = static_cast<uint8_t> (99 - 3 * k);
        opByte (v, k, op::kFine) = static_cast<uint8_t> (7 * k);
        opByte (v, k, op::kDetune) = static_cast<uint8_t> (4 + k);
        // Wraps after 3, giving 0, 1, 2, 3, 0, 1 over the six operators.
        opByte (v, k, op::kAmpModSensitivity) = static_cast<uint8_t> (k % 4);
        opByte (v, k, op::kVelocitySensitivity) = static_cast<uint8_t> (k);
        // The fourth rate byte, counted from the first, is the one used after release.
        opByte (v, k, op::kEgRate1 + 3) = 60;
    }
    return v;
}

// Starts a voice, renders `held` blocks with a moving LFO, releases it and renders
// `released` more; the checksum covers both channels of every block.
uint64_t renderVoice (VoiceRig& rig, int key, int velocity, int held = 24, int released = 12)
{
    auto v = rig.makeVoice (3);
    rig.start (*v, key, velocity);
    RenderChecksum sum;
    for (int b = 0; b < held + released; ++b)
    {
        // Release comes before block `held` is rendered: with the defaults, blocks 0 to 23 are
        // held and 24 to 35 are the tail, 2304 samples per channel in all. With `released` at 0
        // the voice is never released.
        if (b == held)
            v->release();
        // The mask keeps the value in 24 bits, so it is a rising ramp that wraps: block 21 gives
        // 0xFC0000, block 22 gives 0x080000.
        const int32_t lfo = (b * 0x0C0000) & 0xFFFFFF;
        // Cleared for each block, so no samples of the block before can enter this block's part of
        // the sum.
        rig.left.fill (0);
        rig.right.fill (0);
        v->render (rig.left.data(), rig.right.data(), lfo, 1 << 24, &rig.controls, &rig.modulation);
        sum.add (rig.left.data(), 64);
        sum.add (rig.right.data(), 64);
    }
    return sum.value();
}

// Fills the slots from 0 in list order; a 0 stores a null table pointer for that slot. A list
// shorter than six would leave the remaining slots as they were, and the list must not be longer
// than the array.
void setWaves (VoiceRig& rig, std::initializer_list<int> waves)
{
    int e = 0;
    for (int w : waves)
        rig.controls.operatorWaves[e++] = w == 0 ? nullptr : getOperatorWaveTable (w);
    rig.controls.anyOperatorWave = true;
}

// Slots 0 and 1 are hard left and hard right, slot 2 is central, and 3 and 4 mirror each other.
// The squares of each pair add up to about 32768 squared, as 23170 and 23170 do, so the power
// stays nearly constant across positions.
void setPans (VoiceRig& rig)
{
    const int32_t left[6] = { 32768, 0, 23170, 30274, 12540, 2000 };
    const int32_t right[6] = { 0, 32768, 23170, 12540, 30274, 32700 };
    for (int e = 0; e < 6; ++e)
    {
        rig.controls.operatorPanLeft[e] = left[e];
        rig.controls.operatorPanRight[e] = right[e];
    }
    rig.controls.anyOperatorPan = true;
}

// The controls keep the address of `m`, so the caller's routing must live until the render is
// done.
void setMatrix (VoiceRig& rig, MatrixRouting& m)
{
    m.matrixMode = true;
    for (int s = 0; s < 6; ++s)
    {
        // The diagonal grows from 0 to 7500, so slot 0 has no amount on itself.
        m.amount[s][s] = 1500 * s;
        if (s < 5)
            m.amount[s][s + 1] = 9000 + 2000 * s;
        // Slots 3, 4 and 5 get 20000, 24000 and 28000; the first three stay at 0.
        m.output[s] = s >= 3 ? 20000 + 4000 * (s - 3) : 0;
    }
    m.amount[0][5] = 6000;
    rig.controls.matrix = &m;
    rig.param (xparam::MXON) = 1;
    // The parameters run in the opposite order to the slots: slot 5 belongs to MO1 and slot 0 to
    // MO1 + 5. They are derived from m.output, so this loop must follow the one that fills it.
    for (int s = 0; s < 6; ++s)
        rig.param (xparam::MO1 + 5 - s) = m.output[s] > 0 ? 80 : 0;
}

// The INIT program with B modulating A, C panned beside it with D modulating C, mixed waves
// and the noise unit into the filter.
std::shared_ptr<xdsp::FmxProgram> goldenFmx()
{
    xdsp::FmxProgram p;
    using xdsp::FmxMatrix::out;
    using xdsp::FmxMatrix::pan;
    // The first index is the source and the second the destination; out and pan are further
    // columns of the same row.
    p.matrix[1][0] = 55;
    p.matrix[2][out] = 70;
    p.matrix[2][pan] = -40;
    p.matrix[3][2] = 35;
    p.matrix[0][pan] = 30;
    p.unitWave[0] = 3;
    p.unitWave[1] = 9;
    p.unitWave[3] = 17;
    p.ratio[1] = 2.0f;
    p.ratio[3] = 3.5f;
    p.unitOn[6] = 1;
    p.matrix[6][out] = 10;
    // Preparation must come last, since it derives the fixed-point values from the fields set
    // above.
    return prepared (std::move (p));
}
} // namespace

// Every algorithm in every engine, with feedback 0..7 and keys and rates spread over them.
TEST (GoldenVoiceRender, AlgorithmsInEachEngine)
{
    // Per algorithm: FmCore, EngineMkI, EngineOpl.
    constexpr uint64_t kExpected[32][3] = {
        { 0x0AEB1486919EE705ull, 0xD7AB76A768E80E69ull, 0xE735332AE4C9B1F9ull }, // 1
        { 0x75DECE2DC68A594Dull, 0x832764B067DEC32Dull, 0xB0F9E2CA9AE78179ull }, // 2
        { 0xF73222017AB43481ull, 0x4F186F4BF10B74BDull, 0x6646A46DDF2C9725ull }, // 3
        { 0xC7D15CB31FB7078Dull, 0x20D21040BBA540B9ull, 0xC8AFAA8668945DE5ull }, // 4
        { 0xF424757DDDB654C1ull, 0xF0B76626B03CBB1Dull, 0xB500F7ABE611D819ull }, // 5
        { 0x57C0C353D1D575D5ull, 0x0D5076F3D3ABB6B9ull, 0x32495B29B6FA6D99ull }, // 6
        { 0xF05F1A66E70DB2C1ull, 0x953D40291DDA87D1ull, 0xD30563FA2B5B6255ull }, // 7
        { 0xF7044E630E4342C1ull, 0xEDF66F58E01E449Dull, 0xF3D337AAD5768B9Dull }, // 8
        { 0x401A2FE9F1CE85BDull, 0xD485F1812046EAE5ull, 0x831D945CA6E4A901ull }, // 9
        { 0xCED81EB5B449CC0Dull, 0x287050E50D7C6DD5ull, 0xB1859CB5FC1F83ADull }, // 10
        { 0x5BC72D3D7C7C5D21ull, 0xC4A63854A8581491ull, 0xE3B6F521CB30C785ull }, // 11
        { 0xD3418BF3BF0278C1ull, 0x809C2604C192DB11ull, 0x945ED4202940FB11ull }, // 12
        { 0x381B5E2EA9DF4C71ull, 0xC0DF191BD4F018BDull, 0x1A85C6FCBDC4D10Dull }, // 13
        { 0xB930FC6CAFD0EF7Dull, 0x429336D483DF4C11ull, 0x39E3944AE73F14E9ull }, // 14
        { 0xD0394E7FF676A4ADull, 0x8B0C16450DD7CB65ull, 0x1D80AE9BFD769D79ull }, // 15
        { 0x4D94C8260196A395ull, 0x8AAB262A34328979ull, 0x973969AD47C1E319ull }, // 16
        { 0xA356EE8613F2DCA5ull, 0x5649FD37B4B5146Dull, 0x4BAA462F50FF6D41ull }, // 17
        { 0x2ECDBC942A57B5C5ull, 0x63F25665E55B58C5ull, 0x204BC87118A55699ull }, // 18
        { 0x954D5ED8513106F5ull, 0x3C321472102D5DE1ull, 0x98C5BF9D280D8189ull }, // 19
        { 0x33FBAA9A136DF265ull, 0x5F62F2B704F989A5ull, 0xD48960FD78388ED9ull }, // 20
        { 0x430EACDCD6F5B39Dull, 0x46FAC6EAB4E75165ull, 0x9C346ED9CA182B45ull }, // 21
        { 0xF7F132E2AE400519ull, 0x9B91A4E7A9E86AB1ull, 0x6D014CA83313D399ull }, // 22
        { 0x42FF902B401AF499ull, 0x859F0EAFCC332A11ull, 0x8507E5A2B5677735ull }, // 23
        { 0x0DB5AA188692F805ull, 0xF33092F7B5188BA5ull, 0x3C753F52A7C31699ull }, // 24
        { 0xD95699B1331E184Dull, 0xC7283C1C4DAE3C41ull, 0xCA12D7DA916ACFB9ull }, // 25
        { 0x867682BBFA13C199ull, 0x8885BCDC68D602A1ull, 0xC415923D3D1B627Dull }, // 26
        { 0x1E692BFD69E9BA61ull, 0xA1CB8420CD241931ull, 0x91747EADDF52F061ull }, // 27
        { 0x512F8757B52A68B1ull, 0x7B1600A824B79461ull, 0x1CC54B3B13EE9DC5ull }, // 28
        { 0x5216ABCC06BD9139ull, 0xD774FD174609A6F9ull, 0x58134FE0772D1EADull }, // 29
        { 0x3D86228DDB82FA39ull, 0x1F2A1E24A9FA6EE9ull, 0x625EA2EB7FFB7C41ull }, // 30
        { 0xFB0343BC5723566Dull, 0x2BAB775974D8FAD1ull, 0x526BA3FD4FEC6109ull }, // 31
        { 0x50CBF61200BED0F5ull, 0xEC4ADE67B1FB2A65ull, 0x09F9B1C1ECC78EEDull }, // 32
    };
    Engines engines;
    for (int engine = 0; engine < 3; ++engine)
        for (int a = 0; a < 32; ++a)
        {
            // A new rig for each render keeps one voice's state out of the next sum.
            VoiceRig rig (kRates[(a + engine) % 3]);
            engines.select (rig.controls, engine);
            rig.voiceData = goldenVoice (a, a % 8);
            // Index 17 in engine 0, for example, plays key 89 at velocity 74 with feedback 1 at
            // 96000. A mismatch does not stop the loops, so one run reports every number that
            // changed.
            EXPECT_EQ (renderVoice (rig, 30 + (a * 7) % 60, 40 + 2 * a), kExpected[a][engine])
                << "engine " << engine << " algorithm " << a + 1;
        }
}

// The extras a voice plays besides its algorithm, alone and together.
TEST (GoldenVoiceRender, WavesPansMatrixUnisonLayersAndFilters)
{
    struct Case
    {
        const char* name;
        uint64_t expected;
        // `engine` is numbered as in Engines::select and `algorithm` counts from 0, so 31 is
        // algorithm 32.
        int rate, key, engine, algorithm;
        std::function<void (VoiceRig&, MatrixRouting&)> setUp;
    };
    const Case cases[] = {
        { "waves", 0xE058FD5B393F87B1ull, 44100, 57, 0, 4, [] (VoiceRig& r, MatrixRouting&) { setWaves (r, { 1, 3, 7, 12, 0, 20 }); } },
        { "waves under MkI", 0xA2191FC5B379DC35ull, 96000, 40, 1, 21, [] (VoiceRig& r, MatrixRouting&) { setWaves (r, { 0, 25, 2, 0, 5, 9 }); } },
        { "pans", 0xD4387CE60958CBF5ull, 48000, 64, 0, 31, [] (VoiceRig& r, MatrixRouting&) { setPans (r); } },
        { "pans of the MkI loop", 0x7301CD1D6002990Dull, 44100, 50, 1, 5, [] (VoiceRig& r, MatrixRouting&) { setPans (r); } },
        { "pans under OPL", 0xADB5158D8D014E72ull, 48000, 71, 2, 21, [] (VoiceRig& r, MatrixRouting&) { setPans (r); } },
        { "waves and pans", 0x86A54551563B7EBCull, 96000, 45, 0, 15, [] (VoiceRig& r, MatrixRouting&) { setWaves (r, { 4, 0, 11, 6, 0, 2 }); setPans (r); } },
        { "matrix", 0xD59E297AA6FC9F65ull, 48000, 60, 0, 0, [] (VoiceRig& r, MatrixRouting& m) { setMatrix (r, m); } },
        { "matrix with waves and pans", 0x4BC089FB288F975Eull, 44100, 52, 0, 0,
          [] (VoiceRig& r, MatrixRouting& m) { setMatrix (r, m); setWaves (r, { 2, 0, 8, 0, 14, 1 }); setPans (r); } },
        { "unison 8", 0xCBDE14ACBF533F1Cull, 48000, 48, 0, 21,
          [] (VoiceRig& r, MatrixRouting&) { r.param (xparam::VUNI) = 8; r.param (xparam::VDET) = 40; r.param (xparam::VWID) = 70; } },
        { "unison 3 panned under MkI", 0x2A12718B636E0B83ull, 44100, 66, 1, 17,
          [] (VoiceRig& r, MatrixRouting&) { r.param (xparam::VUNI) = 3; r.param (xparam::VDET) = 25; setPans (r); } },
        { "voice filter driven", 0x138FBDDB4D683155ull, 96000, 43, 0, 2,
          [] (VoiceRig& r, MatrixRouting&) {
              r.param (xparam::FMOD) = 2;
              r.param (xparam::FCUT) = 60;
              r.param (xparam::FRES) = 70;
              r.param (xparam::FDRV) = 30;
              r.param (xparam::FENV) = 50;
          } },
        { "analog layer", 0xF23A5E56A4729640ull, 48000, 55, 0, 7, [] (VoiceRig& r, MatrixRouting&) { r.param (xparam::ALVL) = 70; r.param (xparam::AFMD) = 1; } },
        { "fmx one layer", 0xC00E67DB53543616ull, 48000, 62, 0, 0, [] (VoiceRig& r, MatrixRouting&) { r.program = goldenFmx(); } },
        { "fmx three layers", 0x22B158E0604A6DECull, 44100, 47, 0, 0,
          [] (VoiceRig& r, MatrixRouting&) { r.program = goldenFmx(); r.param (xparam::VUNI) = 3; r.param (xparam::VDET) = 30; } },
    };
    Engines engines;
    for (const auto& c : cases)
    {
        VoiceRig rig (c.rate);
        // Reaches the controls only in cases that call setMatrix; it stays alive until renderVoice
        // has returned.
        MatrixRouting matrix;
        engines.select (rig.controls, c.engine);
        rig.voiceData = goldenVoice (c.algorithm, 6);
        // Runs after the engine and voice are set, so it can override both, and before the voice
        // starts.
        c.setUp (rig, matrix);
        EXPECT_EQ (renderVoice (rig, c.key, 90), c.expected) << c.name;
    }
}
