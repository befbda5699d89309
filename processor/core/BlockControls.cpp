/*
 * Turns the live extended values and the controller state into numbers ready for use in
 * SynthControls and MatrixRouting, so the rows are read and scaled here in one place. Operators 1
 * to 6 are stored in reverse, operator n at index 6 - n, in the per-operator arrays and on both
 * axes of the matrix. Scaling is integer arithmetic that truncates toward zero. The functions keep
 * no state of their own and write only through the references they are given.
 */
#include "BlockControls.h"

#include "ExtendedValues.h"
#include "NoteOutputRole.h"
#include "engine/dsp/DspTables.h"
#include "engine/base/FixedPoint.h"
#include "engine/dx7/OperatorWaves.h"
#include "engine/dx7/SynthControls.h"
#include "engine/params/Dx7VoiceLayout.h"
#include "engine/params/ExtendedParameters.h"

#include <algorithm>

void applyMatrixAndHarmonics (const uint8_t* voice, const int32_t* ext, SynthControls& controls,
                              MatrixRouting& matrix) noexcept
{
    const int32_t harmonic = xvalue::get (ext, xparam::MHRM);
    // A harmonic value of 50 gives exactly kUnity and 25 gives half of it; the product is formed
    // in 64 bits because kUnity leaves little headroom in 32.
    const auto shift = static_cast<int32_t> (static_cast<int64_t> (harmonic) * fixed::kUnity / 50);
    const bool matrixMode = xvalue::get (ext, xparam::MXON) != 0;
    const int algorithm = voice[dx7::global::kAlgorithm];
    for (int n = 1; n <= 6; ++n)
    {
        const int e = 6 - n;
        const bool ratioMode = (voice[dx7::operatorOffset (e) + dx7::op::kOscillatorMode] & 1) == 0;
        // The operator's role is asked last: with no harmonic shift (the usual case) it is not asked.
        const bool shifted = harmonic != 0 && ratioMode && ! reachesNoteOutput (algorithm, ext, n);
        // The zero is written too, so a shift from an earlier call is cleared once the operator no
        // longer qualifies.
        controls.operatorHarmonicShift[e] = shifted ? shift : 0;
    }

    matrix.matrixMode = matrixMode;
    // Only the address is kept, so the matrix must outlive every use of it through controls.
    controls.matrix = &matrix;
    if (! matrixMode)
        return;
    for (int s = 1; s <= 6; ++s)
    {
        for (int d = 1; d <= 6; ++d)
        {
            const int32_t m = xvalue::get (ext, xparam::matrix (s, d));
            // Entries on the diagonal use a smaller full scale than the others: 99 gives 11000
            // there and 32768 elsewhere, and 50 gives 5555 and 16549.
            matrix.amount[6 - s][6 - d] = s == d ? m * 11000 / 99 : m * 32768 / 99;
        }
        matrix.output[6 - s] = xvalue::get (ext, xparam::MO1 + s - 1) * 32768 / 99;
    }
}

void applyOperatorParameters (const int32_t* ext, int32_t dspSampleRate, const int32_t* userWaveTable,
                              SynthControls& controls) noexcept
{
    // A rate of zero or less falls back to 44100, which also keeps the division below from
    // dividing by zero.
    const int64_t d = 100 * static_cast<int64_t> (dspSampleRate > 0 ? dspSampleRate : 44100);
    bool anyWave = false;
    bool anyPan = false;
    for (int n = 1; n <= 6; ++n)
    {
        const int e = 6 - n;
        const int32_t wave = xvalue::get (ext, xparam::W1 + n - 1);
        controls.operatorWaves[e] = wave == opwave::kUser ? userWaveTable : getOperatorWaveTable (wave);
        anyWave = anyWave || wave != 0;

        const int32_t pan = xvalue::get (ext, xparam::P1 + n - 1);
        // Pan 0 lands on 512 and pan 50 on 768, so the left gain is read at 256 and the right at
        // 768. The clamp keeps both mirrored indices inside 0..1024.
        const int32_t position = fixed::clampInt (pan * 512 / 100 + 512, 0, 1024);
        controls.operatorPanLeft[e] = xdsp::panLawTable[1024 - position];
        controls.operatorPanRight[e] = xdsp::panLawTable[position];
        anyPan = anyPan || pan != 0;

        const int64_t offset = xvalue::get (ext, xparam::O1 + n - 1);
        // The result is a Q24 fraction of a cycle per sample: an offset of 100 (1 Hz) at 44100
        // gives 380.
        controls.operatorOffsetIncrement[e] = static_cast<int32_t> (offset * fixed::kUnity / d);
        controls.operatorBoost[e] = xvalue::get (ext, xparam::B1 + n - 1) * 2786618;
    }
    controls.anyOperatorWave = anyWave;
    controls.anyOperatorPan = anyPan;
}

void recomputeControllerModulation (SynthControls& c) noexcept
{
    int32_t amp = 0, pitch = 0, egBias = 0;
    bool anyEgBias = false;
    const struct
    {
        const ControllerAssignment& assignment;
        int32_t value;
    } sources[] = { { c.wheelMod, c.modWheelValue }, { c.breathMod, c.breathValue },
                    { c.footMod, c.footValue }, { c.aftertouchMod, c.aftertouchValue } };
    for (const auto& s : sources)
    {
        // A controller at 127 with range 50 contributes 63; if another source gives 40 to the same
        // target, the result stays 63, not 103.
        const int32_t v = s.value * s.assignment.range / 100;
        if (s.assignment.pitch)
            pitch = std::max (pitch, v);
        if (s.assignment.amp)
            amp = std::max (amp, v);
        if (s.assignment.egBias)
        {
            egBias = std::max (egBias, v);
            anyEgBias = true;
        }
    }
    c.ampMod = amp;
    c.pitchMod = pitch;
    // The flag separates an assigned controller resting at 0, which gives 0, from no assignment at
    // all.
    c.egBias = anyEgBias ? egBias : 127;
}
