/*
 * Turns a note's envelopes, LFO and controller values into one block of sound, in two phases.
 * prepareBlock moves the envelopes and glides on, leaves a phase increment, log level and wave
 * table in the operators that are switched on, and picks the engine. renderPreparedBlock then
 * makes the samples through that engine, or through the matrix when the chosen engine is null.
 * Between the two a FeedbackBatch can fill madeFeedback, and feedbackMade tells the second phase
 * whether to use it. Call them as a pair, in that order, once per block.
 */
#include "FmNote.h"

#include "engine/base/CoreTables.h"
#include "engine/base/FixedPoint.h"
#include "FeedbackBatch.h"
#include "FmCore.h"
#include "OperatorWaves.h"

#include <algorithm>
#include <cmath>

// The block render of the FM note: LFO, pitch bend, glide, the per-operator extras, then
// the engine or the note's own modulation matrix.

namespace
{
// Clamps while the key is still 64 bits wide, so a far bend cannot wrap into a key of the opposite
// sign. The halved limits leave room for small offsets to be added to the result.
int32_t keyArgument (int64_t key) noexcept
{
    return static_cast<int32_t> (std::clamp<int64_t> (key, INT32_MIN / 2, INT32_MAX / 2));
}

// The test is per operator because a block rendered with kWaves may mix table operators with plain
// sine ones.
int32_t matrixWave (uint32_t phase, const int32_t* table) noexcept
{
    return table != nullptr ? opwave::sampleAt (phase, table) : sineLookup (phase);
}
} // namespace

// A null rightOutput means mono. No batch is passed, so the feedback operator is made inside the
// engine's own render.
void FmNote::render (int32_t* output, int32_t lfoValue, int32_t lfoDelay, const SynthControls& controls,
                     int32_t* rightOutput) noexcept
{
    prepareBlock (lfoValue, lfoDelay, controls, rightOutput != nullptr, nullptr);
    renderPreparedBlock (output, rightOutput, controls);
}

// Takes one block from the loudness, pitch and operator envelopes, so a second call for the same
// block would run the note too fast. When a batch is given, it must have made its runs before
// renderPreparedBlock reads madeFeedback.
void FmNote::prepareBlock (int32_t lfoValue, int32_t lfoDelay, const SynthControls& controls, bool stereo,
                           FeedbackBatch* batch) noexcept
{
    loudnessLevel = loudnessEnvelope.nextBlock();
    // The LFO stays within 0..2^24 and the controller depths (value times a range of up to
    // 127 %) within 0..161; held to 0..255 here, every product and shift below stays defined.
    lfoValue = fixed::clampInt (lfoValue, 0, 1 << 24);
    lfoDelay = fixed::clampInt (lfoDelay, 0, 1 << 24);
    const int32_t pitchModDepth = fixed::clampInt (controls.pitchMod, 0, 255);
    const int32_t ampModDepth = fixed::clampInt (controls.ampMod, 0, 255);

    // LFO pitch modulation: the voice's depth (faded in by the delay) or the controllers'.
    const int32_t sens = fixed::saturate32 (static_cast<int64_t> (pitchModSensitivity) * (static_cast<int64_t> (lfoValue) - (1 << 23)));
    // Multiplied unsigned because a depth of 255 at full delay, 255 * 2^24, fits 32 bits but not
    // int32.
    const uint32_t depth = static_cast<uint32_t> (lfoPitchDepth) * static_cast<uint32_t> (lfoDelay);
    // The shift of 39 takes out the 24 bits of the delay as well. With sens at 2^23 and the delay
    // complete, a voice depth of 128 gives 32768, while a controller depth of 128 gives 65536
    // through the shift of 14.
    const int64_t m1 = std::abs ((static_cast<int64_t> (depth) * sens) >> 39);
    const int64_t m2 = std::abs ((static_cast<int64_t> (pitchModDepth) * sens) >> 14);
    // The stronger source wins instead of the two adding up. The magnitudes are compared first,
    // then the sign of the LFO swing is put back.
    const int64_t mod = sens < 0 ? -std::max (m1, m2) : std::max (m1, m2);
    int64_t modPitch = static_cast<int64_t> (pitchEnvelope.nextBlock()) + mod;

    // Pitch bend, stepped or continuous.
    int64_t pb = 0;
    // Centred to -8192..8191. Pitch offsets here use 2^24 per octave, so a bend of 8192 times 2048
    // is one octave.
    const int32_t bend = fixed::clampInt (controls.pitchBend, 0, 16383) - 8192;
    if (bend != 0)
    {
        const int32_t step = fixed::clampInt (controls.pitchBendStep, 0, 12);
        if (step != 0)
        {
            // Stepped bend spans an octave whatever the bend range is. For step 3, q is 4: a bend
            // of 5000 gives 20000 / 8191 = 2, times 2047 is 4094, or about 6 semitones. The
            // division truncates towards zero, so small bends on either side of the centre leave
            // the pitch alone.
            const int32_t q = 12 / step;
            pb = static_cast<int64_t> ((8191 / q) * ((bend * q) / 8191)) * 2048;
        }
        else
        {
            // The range is in semitones and differs by direction. With range 2, a bend of 4096
            // gives 4096 * 2048 * 2 / 12 = 1398101, one semitone.
            const int64_t range = bend < 0 ? controls.pitchBendRangeDown.load() : controls.pitchBendRangeUp.load();
            pb = static_cast<int64_t> (bend) * 2048 * range / 12;
        }
    }
    // The note's own MPE bend adds to the channel bend, and the sum is saturated only once both
    // are in.
    if (controls.mpeEnabled)
        pb += static_cast<int64_t> (fixed::clampInt (mpeBend, 0, 16383) - 8192) * 2048 * controls.mpePitchBendRange.load() / 12;
    int32_t pitchBendOffset = fixed::saturate32 (pb);

    // Under a microtuning the bend lands on the scale's own degrees.
    if (pitchBendOffset != 0 && ! tuning->isDefaultTuning())
    {
        // The bend in semitones is read as a count of scale degrees. Rounding down keeps the
        // fraction within 0..1 for downward bends too: -1.5 gives w = -2 and f = 0.5, halfway
        // between the keys note - 2 and note - 1.
        const auto t = static_cast<float> ((pitchBendOffset >> 11) * 12.0 / 8192);
        const float w = std::floor (t);
        const float f = t - w;
        const int64_t lower = static_cast<int64_t> (note) + static_cast<int64_t> (w);
        const float upperPitch = static_cast<float> (tuning->noteToLogFrequency (keyArgument (lower + 1)));
        const auto lowerPitch = static_cast<double> (tuning->noteToLogFrequency (keyArgument (lower)));
        const auto bent = static_cast<float> (static_cast<double> (upperPitch * f) + lowerPitch * (1.0 - static_cast<double> (f)));
        // Back to an offset from the note's own tuned pitch, because base is added to basePitch
        // below.
        pitchBendOffset = static_cast<int32_t> (bent - static_cast<float> (tuning->noteToLogFrequency (note)));
    }

    // base holds only bend, master tune and pitchOffset. Fixed-frequency operators use it
    // directly, so the LFO and the pitch envelope, which are in modPitch alone, do not move them.
    const int64_t base = static_cast<int64_t> (pitchBendOffset) + controls.masterTune.load() + pitchOffset;
    modPitch += base;

    // Amplitude modulation: the largest of LFO depth, controller depth and EG bias.
    const int64_t a = (int64_t { 1 } << 24) - lfoValue;
    const auto a1 = static_cast<uint32_t> ((static_cast<int64_t> (static_cast<uint32_t> ((static_cast<int64_t> (lfoAmpDepth) * lfoDelay) >> 8)) * a) >> 24);
    const auto a2 = static_cast<uint32_t> ((static_cast<int64_t> (ampModDepth) * a) >> 7);
    // The bias runs the other way round: 127 gives 2^24 - (128 << 17) = 0, no cut, and 0 gives
    // 2^24 - 2^17, nearly the full cut.
    const auto a3 = static_cast<uint32_t> ((1 << 24) - ((fixed::clampInt (controls.egBias, 0, 127) + 1) << 17));
    const uint32_t ampMod = std::max ({ a1, a2, a3 });

    const int32_t time = fixed::clampInt (controls.portamentoTime, 0, 127);
    const bool glissando = controls.glissando;
    // With portamento off a pending glide still advances, at the rate in entry 0. The glissando
    // flag goes on snapping the pitch below even then.
    const int32_t glideRate = ! controls.portamentoOn ? rates->glideRateTable[0]
                              : glissando             ? rates->glissandoRateTable[time]
                                                      : rates->glideRateTable[time];
    const PitchIncrementTable& pitchTable = rates->pitchIncrements;

    for (int i = 0; i < 6; ++i)
    {
        OperatorParams& o = operators[i];
        // An operator switched off skips the rest of the loop, so its glide stands still and its
        // increment and wave table stay as the last active block left them.
        if (controls.operatorSwitches[i] == '0')
        {
            operatorEnvelopes[i].nextBlock();  // keeps running, so switching on resumes
            o.logLevel = 0;
            continue;
        }

        const int64_t shift = controls.operatorHarmonicShift[i];
        // Fixed-frequency operators take no part in the glide either. The offset increment is
        // added with wrapping, as phase arithmetic is modulo 2^32.
        if (fixedFrequency[i] != 0)
        {
            o.increment = fixed::wrappingAdd (incrementOf (i, fixed::saturate32 (basePitch[i] + base + shift), pitchTable),
                                              controls.operatorOffsetIncrement[i]);
        }
        else
        {
            int32_t p = basePitch[i];
            // The block sounds at the glide's present pitch, then the glide moves on for the next
            // one. From 1000 towards 1200 at rate 300, this block plays 1000 and min (1300, 1200)
            // stores 1200. Landing exactly on basePitch is what ends the glide; the 64-bit sum
            // cannot overflow on the way.
            if (glidePitch[i] != basePitch[i])
            {
                const int32_t g = glidePitch[i];
                // Glissando snaps to the equal-tempered semitone grid.
                p = glissando ? static_cast<int32_t> (g - ((static_cast<int64_t> (g) - fixed::kMidiNoteZero) % fixed::kSemitone)) : g;
                if (g < basePitch[i])
                    glidePitch[i] = static_cast<int32_t> (std::min<int64_t> (static_cast<int64_t> (g) + glideRate, basePitch[i]));
                else
                    glidePitch[i] = static_cast<int32_t> (std::max<int64_t> (static_cast<int64_t> (g) - glideRate, basePitch[i]));
            }
            o.increment = fixed::wrappingAdd (incrementOf (i, fixed::saturate32 (p + modPitch + shift), pitchTable),
                                              controls.operatorOffsetIncrement[i]);
        }

        int64_t level = operatorEnvelopes[i].nextBlock();
        if (ampModSensitivity[i] != 0)
        {
            // Cuts the level by about 16 * 2^(x / 2^24) * level / 2^28; note that any
            // sensitivity above 0 costs about 1 dB even without modulation.
            const auto s = static_cast<uint32_t> ((static_cast<uint64_t> (ampMod) * static_cast<uint32_t> (ampModSensitivity[i])) >> 24);
            // A fixed-point exponent: bits 24 and up are the power of two, the next ten index the
            // table and the low 14 interpolate. With s = 0, x is 295300960, which splits into 17,
            // entry 615 and fraction 12128.
            const uint64_t x = ((static_cast<uint64_t> (s) * 6619) >> 10) + 295300960;
            const auto& e = pow2Table.entries[(x >> 14) & 1023];
            const int64_t y = e.value + ((static_cast<int64_t> (e.delta) * static_cast<int64_t> (x & 0x3FFF)) >> 14);
            const int64_t t = (((y >> 6) << (x >> 24)) >> 20) & 0xFFFFFFFF0;
            level -= static_cast<uint32_t> (static_cast<uint64_t> (t * level) >> 28);
        }
        // The boost comes after the amplitude modulation, so the modulation does not scale it. The
        // cap applies only to boosted operators.
        if (controls.operatorBoost[i] != 0)
            level = std::min<int64_t> (level + controls.operatorBoost[i], 0xFF00000);
        // Deep modulation can drive the level below 0 (silence); a floor far below keeps
        // the engines' level arithmetic defined.
        o.logLevel = fixed::saturate32 (std::max<int64_t> (level, -(int64_t { 1 } << 28)));
        o.waveTable = controls.operatorWaves[i];
    }

    // Must precede the batch test below, which reads the blockEngine chosen here.
    chooseEngine (controls, stereo);
    // Cleared every block, so samples made for an earlier block cannot be taken for this one's.
    feedbackMade = false;
    FeedbackRun run;
    // Only a note on the plain engine can hand its feedback operator to the batch. In matrix mode
    // blockEngine is null, so the matrix makes its own feedback.
    if (batch != nullptr && blockEngine == controls.plainEngine && FmCore::feedbackRun (operators, algorithm, feedbackShift, run))
    {
        // The run points into this note: its history, its sample buffer and the flag that
        // renderPreparedBlock tests. The note must therefore stay in place until the batch is done
        // with the run.
        run.history = feedbackHistory;
        run.out = madeFeedback;
        run.made = &feedbackMade;
        feedbackMade = batch->add (run);
    }
}

int32_t FmNote::incrementOf (int op, int32_t logFrequency, const PitchIncrementTable& table) noexcept
{
    // Remembers one result per operator, so a steady pitch costs no table lookup. The generation
    // is part of the key because the same pitch gives another increment once the table changes.
    IncrementMemo& m = incrementMemo[op];
    if (m.generation != table.generation() || m.logFrequency != logFrequency)
        m = { table.generation(), logFrequency, table.logFrequencyToIncrement (logFrequency) };
    return m.increment;
}

void FmNote::switchGainForm (const FmCore* next) noexcept
{
    // lastGain is where the next gain ramp starts, and engines may store it in different forms.
    // Converting it at the switch keeps the ramp starting from the level last played. On the first
    // call gainForm is null and there is nothing to convert.
    if (gainForm != nullptr && next != nullptr && gainForm != next)
        convertLastGains (operators, *gainForm, *next);
    gainForm = next;
}

void FmNote::chooseEngine (const SynthControls& controls, bool stereo) noexcept
{
    const auto [engine, engineIsOpl] = controls.currentEngineChoice();
    FmCore* const plain = controls.plainEngine;

    if (controls.matrix != nullptr && controls.matrix->matrixMode)
    {
        switchGainForm (plain);  // the matrix keeps linear Q24 gains, as the plain engine does
        // Null is the mark that sends renderPreparedBlock to the matrix.
        blockEngine = nullptr;
        return;
    }

    // Pan settings count only when there is a right side to pan into; a mono render keeps the
    // engine the controls chose.
    const bool split = stereo && controls.anyOperatorPan;
    // Only the plain engine plays wave tables; the OPL engine cannot pan its carriers.
    blockEngine = controls.anyOperatorWave || (split && engineIsOpl) ? plain : engine;
    switchGainForm (blockEngine);
}

void FmNote::renderPreparedBlock (int32_t* output, int32_t* rightOutput, const SynthControls& controls) noexcept
{
    FmCore* const chosen = blockEngine;
    if (chosen == nullptr)
    {
        renderMatrix (output, controls.anyOperatorPan ? rightOutput : nullptr, controls);
        return;
    }

    const bool split = rightOutput != nullptr && controls.anyOperatorPan;
    CarrierSplit carrierSplit { rightOutput, controls.operatorPanLeft, controls.operatorPanRight };
    // The engine is reached through the shared controls and carrierSplit lives on this stack
    // frame, so the pointer has to be cleared again after the render.
    chosen->carrierSplit = split ? &carrierSplit : nullptr;
    // The batch run was given feedbackHistory, so this path does not pass it again; a normal
    // render here would make the feedback samples a second time.
    if (feedbackMade)
        chosen->renderBlockAfterFeedback (output, operators, algorithm, madeFeedback);
    else
        chosen->renderBlock (output, operators, algorithm, feedbackHistory, feedbackShift);
    chosen->carrierSplit = nullptr;
    feedbackMade = false;
}

void FmNote::renderMatrix (int32_t* output, int32_t* rightOutput, const SynthControls& controls) noexcept
{
    // The wave and stereo choices are made once per block and passed as template arguments, which
    // keeps those tests out of the sample loop.
    bool waves = false;
    for (const auto& o : operators)
        waves = waves || o.waveTable != nullptr;
    if (waves)
        rightOutput != nullptr ? renderMatrixBlock<true, true> (output, rightOutput, controls)
                               : renderMatrixBlock<true, false> (output, rightOutput, controls);
    else
        rightOutput != nullptr ? renderMatrixBlock<false, true> (output, rightOutput, controls)
                               : renderMatrixBlock<false, false> (output, rightOutput, controls);
}

template <bool kWaves, bool kStereo>
void FmNote::renderMatrixBlock (int32_t* output, int32_t* rightOutput, const SynthControls& controls) noexcept
{
    // Dereferenced unchecked: controls.matrix must still be the routing that chooseEngine saw when
    // it selected matrix mode.
    const MatrixRouting& m = *controls.matrix;
    int64_t gain[6], gainStep[6], amount[6][6], mix[6], panLeft[6], panRight[6];
    uint32_t phase[6], increment[6];
    const int32_t* table[6];
    int32_t last[6], previous[6];
    for (int i = 0; i < 6; ++i)
    {
        OperatorParams& o = operators[i];
        const int32_t g1 = o.lastGain;
        const int32_t g2 = pow2Lookup (o.logLevel - fixed::kLogUnity);
        o.lastGain = g2;
        gain[i] = g1;
        // A linear ramp over the 64 samples, with the step rounded to nearest. From 0 to 1000 the
        // step is 1032 >> 6 = 16, which would reach 1024; the next block starts from the stored
        // g2, so the error does not build up.
        gainStep[i] = (static_cast<int64_t> (g2) - g1 + 32) >> 6;
        phase[i] = o.phase;
        increment[i] = static_cast<uint32_t> (o.increment);
        table[i] = o.waveTable;
        last[i] = matrixLastOutput[i];
        previous[i] = matrixPreviousOutput[i];
        mix[i] = m.output[i];
        panLeft[i] = controls.operatorPanLeft[i];
        panRight[i] = controls.operatorPanRight[i];
        for (int d = 0; d < 6; ++d)
            amount[i][d] = m.amount[i][d];
    }

    for (int n = 0; n < fixed::kBlockSize; ++n)
    {
        int32_t out[6];
        for (int i = 0; i < 6; ++i)
        {
            // Every operator hears the previous sample of every operator, itself included;
            // its own feedback averages its last two outputs.
            int64_t acc = 0;
            for (int s = 0; s < 6; ++s)
            {
                const int64_t in = s == i ? (static_cast<int64_t> (last[i]) + previous[i]) >> 1 : last[s];
                // Q15 amounts: 32768 passes a source unchanged as a phase offset, and a diagonal
                // of 11000 passes about 0.336 of the averaged feedback.
                acc += amount[s][i] * in;
            }
            const uint32_t p = phase[i] + static_cast<uint32_t> (static_cast<int32_t> (acc >> 15));
            const int32_t w = kWaves ? matrixWave (p, table[i]) : sineLookup (p);
            // The gain is used before it steps, so sample 0 plays at exactly the last block's
            // final gain.
            out[i] = static_cast<int32_t> ((static_cast<int64_t> (w) * gain[i]) >> 24);
            phase[i] += increment[i];
            gain[i] += gainStep[i];
        }

        int64_t left = 0, right = 0;
        for (int i = 0; i < 6; ++i)
        {
            const int64_t v = (out[i] * mix[i]) >> 15;
            if constexpr (kStereo)
            {
                left += (v * panLeft[i]) >> 15;
                right += (v * panRight[i]) >> 15;
            }
            else
            {
                left += v;
            }
        }
        // Adds to what the buffer already holds, so the caller must supply it cleared or with
        // sound to mix into.
        output[n] = fixed::wrappingAdd (output[n], static_cast<int32_t> (left));
        if constexpr (kStereo)
            rightOutput[n] = fixed::wrappingAdd (rightOutput[n], static_cast<int32_t> (right));

        // Done only after all six outputs exist. Updating inside the loop above would let later
        // operators hear this sample instead of the previous one.
        for (int i = 0; i < 6; ++i)
        {
            previous[i] = last[i];
            last[i] = out[i];
        }
    }

    for (int i = 0; i < 6; ++i)
    {
        operators[i].phase = phase[i];
        matrixLastOutput[i] = last[i];
        matrixPreviousOutput[i] = previous[i];
    }
}

int32_t FmNote::loudness() const noexcept
{
    // The result is a Q24 gain, 0 to 2^24, taken from the loudness level that the latest
    // prepareBlock stored.
    if (! started)
        return 0;
    const int64_t full = static_cast<int64_t> (std::max (outputLevelToEnvLevel (99) / 2 * 64 + loudnessEnvelope.outLevel - 4256, 16)) << 16;
    const int64_t d = loudnessLevel - full;
    if (d > 0)
        return 1 << 24;
    // The level is logarithmic, 2^24 per doubling. At 24 doublings below full a Q24 gain has
    // shrunk to about 1, so anything lower is 0; this also keeps d within int32 for the cast
    // below.
    if (d < -24 * (int64_t { 1 } << 24))
        return 0;
    return std::min (pow2Lookup (static_cast<int32_t> (d)), 1 << 24);
}
