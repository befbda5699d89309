/*
 * Renders a playing layer into the voice's buffers, block by block. render first settles what
 * holds for the whole block in BlockState: LFO values, drift, pitch, level factors, cutoff and the
 * lists of active modulation routes. It then picks the renderSamples variant that leaves out
 * unused work, and after key-up switches the layer off once its envelopes are done. Per sample,
 * the envelopes step first, then the operators, X, Z and the mix. Modulation between operators,
 * and X and Z feeding back, read the outputs stored for the previous sample, so the order of the
 * units does not matter there. start must have succeeded before; otherwise render adds nothing.
 */
#include "FmxLayer.h"

#include "FmxLayerMath.h"
#include "FmxWaves.h"
#include "engine/base/VoiceRandom.h"

#include "engine/params/ExtendedParameters.h"

using namespace fmxmath;
namespace G = xdsp::FmxGlobal;
namespace R = xdsp::FmxModRow;

// Everything the sample loop needs that changes only once per block.
struct FmxLayer::BlockState
{
    uint32_t increment[kOperators];
    int64_t levelFactor[7];          // Q24 unit level factors from LFOs and controllers
    const int16_t* wave[kOperators]; // FMX wave of each operator, or null for the user wave
    const int32_t* userWave;         // 2049 Q24 points
    int64_t brightness;              // Q16 factor on the phase modulation
    int64_t feedback;                // Q16 factor on the self-feedback
    int32_t zBlock;                  // Z cutoff of the block, 1/128 semitones
    int32_t quantizeBits;
    int32_t saturatorRest;           // fmxTanh of the saturator's input offset alone
    // Per operator: whether its output reaches anything, and the units that modulate it.
    bool heard[kOperators];
    // Only the first sourceCount entries of sources are valid.
    int sourceCount[kOperators];
    int8_t sources[kOperators][8];
};

namespace
{
// Replaces a null context, so the code after it need not test the pointer.
const FmxRenderContext kSilentContext {};

// One draw of the layer's generator (the voice's), taken as about +-2^24.
int32_t draw (uint32_t& state) noexcept
{
    return signedRandom (nextVoiceRandom (state), 7);
}

// A parameter curve read at a signed depth: its magnitude (limited to 100), its sign.
int64_t signedCurve (const FmxTables& t, int row, int64_t depth) noexcept
{
    // A depth of -30 gives the negated curve at 30; wheel and table depths can add up past 100,
    // hence the limit.
    const int64_t v = fmxParameterCurve (t, row, static_cast<int> (depth < 0 ? (depth < -100 ? 100 : -depth) : (depth > 100 ? 100 : depth)));
    return depth < 0 ? -v : v;
}

// Z's response morph: 0 low-pass, 50 band-pass (unity gain), 100 high-pass.
int64_t morph (int64_t low, int64_t kb, int64_t high, int32_t mode) noexcept
{
    // A mode of 25 is halfway from low to band, 75 halfway from band to high.
    return mode <= 50 ? low + ((kb - low) * mode) / 50 : kb + ((high - kb) * (mode - 50)) / 50;
}

// The first stage of a Z filter on u: the unity-gain band-pass and the low and high outputs.
struct ZStage
{
    int64_t low, kb, high;
};

ZStage runZStage (xdsp::VoiceFilter& filter, int32_t u) noexcept
{
    const auto s = filter.stageA (u);
    const int64_t kb = (int64_t { filter.k } * s.band) >> 24;
    // The high output is what remains, so the three add up to u again.
    return { s.low, kb, int64_t { u } - kb - s.low };
}
} // namespace

void FmxLayer::render (int32_t* left, int32_t* right, int count, const FmxRenderContext* context) noexcept
{
    if (! active || program == nullptr || dspTables == nullptr || count <= 0)
        return;
    const xdsp::FmxProgram& p = *program;
    const FmxRenderContext& c = context != nullptr ? *context : kSilentContext;
    const FmxTables& t = ensureFmxTables();
    BlockState block {};

    // LFOs. Sample-and-hold (waves above 32) draws a new value when the phase wraps.
    int64_t lfoValue[2] {};
    const int lfoWaves[2] = { p.global (G::lfo1Wave), p.global (G::lfo2Wave) };
    for (int i = 0; i < 2; ++i)
    {
        // The phase moves by the whole block at once, so an LFO holds one value per block. The
        // 64-bit sum keeps the carry that marks a wrap.
        const uint64_t sum = uint64_t { lfoPhase[i] } + uint64_t (uint32_t (count)) * lfoIncrement[i];
        lfoPhase[i] = static_cast<uint32_t> (sum);
        if (lfoWaves[i] <= kFmxWaveCount)
            lfoValue[i] = fmxWavePoint (getFmxWaveTable (lfoWaves[i]), lfoPhase[i]);
        else
        {
            // One draw per block at most, however many cycles the block spans.
            if (sum >> 32 != 0)
                lfoHold[i] = draw (lcgState);
            lfoValue[i] = lfoHold[i];
        }
    }
    // The delay is compared with the time at the block's start: a delay of 100 samples with blocks
    // of 64 takes effect from sample 128. The phase runs on during the delay.
    const int32_t before = elapsed;
    elapsed = static_cast<int32_t> (clamp64 (int64_t { elapsed } + count, 0, 2000000000));
    const bool lfoActs[2] = { before >= lfoDelay[0], before >= lfoDelay[1] };

    // Relative to 120 BPM: 60 BPM (600) gives 2.0. At 20 BPM or less the scale stays 1.0. Set
    // before the samples, because segments entered in this block read it.
    tempoScale = c.tempoBpm10 > 200 ? static_cast<int32_t> ((1200 * kQ24) / c.tempoBpm10) : static_cast<int32_t> (kQ24);

    // Slow random pitch drift: a new target one block in sixteen.
    const int drift = p.global (G::analogDrift);
    if (drift == 0)
        pitchDrift = 0;
    else
    {
        if ((nextVoiceRandom (lcgState) & 15) == 0)
            pitchDriftTarget = static_cast<int32_t> ((int64_t { draw (lcgState) } * drift) >> 18);
        // Moves a twentieth of the way per block, so a new target is approached without a step. At
        // a drift of 100 the target reaches about +-6400, which is 25 cents below.
        pitchDrift += (pitchDriftTarget - pitchDrift) / 20;
    }

    // Word length of the wave samples; the OPL engine also coarsens the envelope levels.
    const int quality = limit100 (p.global (G::digitalQuality));
    // Quality 1 removes 8 bits, 100 removes 21, and 0 turns the rounding off.
    quantizeBits = quality == 0 ? 0 : 8 + (13 * quality) / 100;
    bool coarse = false;
    if (c.engineType == 1 && quantizeBits < 12)
        quantizeBits = 12;
    if (c.engineType == 2)
    {
        quantizeBits = quantizeBits < 16 ? 16 : quantizeBits;
        coarse = true;
    }
    block.quantizeBits = quantizeBits;

    // Controllers and modulation depths.
    const auto controller = [] (int32_t v) { return static_cast<int64_t> (v < 0 ? 0 : (v > 127 ? 127 : v)); };
    const int64_t wheel15 = (controller (c.modWheel) << 15) / 127;
    // The order must match the rows from modWheel to silentController, since the row number
    // indexes this array. The last entry stays 0.
    const int64_t controllerQ24[5] = { (controller (c.modWheel) << 24) / 127, (controller (c.aftertouch) << 24) / 127,
                                       (controller (c.breath) << 24) / 127, (controller (c.foot) << 24) / 127, 0 };
    // The wheel adds its share to the fixed depth; signedCurve limits the sum.
    const auto depth = [&p, wheel15] (int lfo, int column) {
        const int wheelRow = lfo == 0 ? R::lfo1Wheel : R::lfo2Wheel;
        const int depthRow = lfo == 0 ? R::lfo1Depth : R::lfo2Depth;
        return ((p.modTable[wheelRow][column] * wheel15) >> 15) + p.modTable[depthRow][column];
    };

    // Pitch in hundredths of a cent.
    const int64_t bend = clamp64 (c.pitchBend, -8192, 8191);
    // Both bend rows are signed semitones at full bend. A bendDown of -2 gives range 2, and a bend
    // of -8192 then gives -20000, two semitones down.
    const int64_t range = bend >= 0 ? p.modTable[R::bendUp][R::pitchColumn] : -p.modTable[R::bendDown][R::pitchColumn];
    int64_t cents100 = (bend * range * 10000) / 8192;
    for (int i = 0; i < 2; ++i)
        if (lfoActs[i])
            cents100 += (signedCurve (t, FmxCurveRow::lfoPitchDepth, depth (i, R::pitchColumn)) * lfoValue[i]) >> 24;
    cents100 += (int64_t { pitchDrift } * 100) / 256 + c.detune;
    // The factor 100 turns cents into the hundredths summed here. The level is the one left by the
    // previous block, as the envelopes step later.
    cents100 += (int64_t { pitchEnvDepth } * envelopes[8].level * 100) >> 24;
    // 120000 hundredths of a cent make an octave, so that sum doubles the increments.
    const int64_t pitchExponent = cents100 * kQ24 / 120000;
    const int64_t pitchFactor = pitchExponent < -24 * kQ24 ? 0 : pow2 (pitchExponent);

    // EASY macros that act while the note plays.
    const int64_t brightnessMacro = clampExtendedParameter (xparam::MBRT, c.brightness);
    const int64_t feedbackMacro = clampExtendedParameter (xparam::MFB, c.feedbackOffset);
    const int64_t harmonicMacro = clampExtendedParameter (xparam::MHRM, c.harmonic);
    // Q24 shifted to Q16: a macro of 50 gives 131072, twice the modulation; 0 gives 65536, which
    // the sample loop skips.
    block.brightness = pow2 (brightnessMacro * kQ24 / 50) >> 8;
    // Each macro step is 0.35 octaves (5872026 / 2^24).
    block.feedback = pow2 (feedbackMacro * 5872026) >> 8;
    const int64_t harmonicFactor = harmonicMacro != 0 ? pow2 (harmonicMacro * kQ24 / 50) : 0;

    for (int k = 0; k < kOperators; ++k)
    {
        uint64_t inc = (uint64_t { baseIncrement[k] } * uint64_t (pitchFactor)) >> 24;
        // The harmonic macro shifts only operators without an output route, so the heard pitch
        // stays.
        if (harmonicMacro != 0 && p.matrix[k][xdsp::FmxMatrix::out] == 0)
            inc = (inc * uint64_t (harmonicFactor)) >> 24;
        // The offset is added after all pitch factors and so stays fixed in Hz. The sum wraps at
        // 32 bits, which lets a negative offset work, even one that runs the phase backwards.
        block.increment[k] = static_cast<uint32_t> (inc) + static_cast<uint32_t> (offsetIncrement[k]);

        const int w = p.unitWave[k];
        // A null wave marks the user table, so it is used only when the context has one.
        block.wave[k] = w == 34 && c.userWaveTable != nullptr ? nullptr : getFmxWaveTable (w);
    }
    block.userWave = c.userWaveTable;

    // An operator whose output goes nowhere (off, or no route, modulation or feedback from
    // it) gives 0 without its wave being read; modulation products that are 0 are skipped.
    for (int k = 0; k < kOperators; ++k)
    {
        bool used = routing[k].out != 0 || routing[k].toX != 0 || routing[k].toZ != 0 || feedback[k] != 0;
        for (int j = 0; j < kOperators; ++j)
            used = used || modulation[k][j] != 0;
        block.heard[k] = used && p.unitOn[k] != 0;
        block.sourceCount[k] = 0;
        for (int s = 0; s < 8; ++s)
            if (modulation[s][k] != 0)
                block.sources[k][block.sourceCount[k]++] = static_cast<int8_t> (s);
    }

    // Unit level factors from the LFOs and the controllers.
    for (int u = 0; u < 7; ++u)
    {
        // Starts at 1.0. The LFO amounts are Q16, and 256 brings them to Q24.
        int64_t g = kQ24;
        for (int i = 0; i < 2; ++i)
            if (lfoActs[i])
                g += (signedCurve (t, FmxCurveRow::amount, depth (i, u)) * 256 * lfoValue[i]) >> 24;
        for (int row = R::modWheel; row <= R::silentController; ++row)
        {
            const int64_t a = clamp64 (p.modTable[row][u], -100, 100);
            const int64_t v = controllerQ24[row - R::modWheel];
            // A positive amount lowers the level while the controller is down: 50 gives 0.5 at
            // rest and 1.0 at full. A negative one lowers it as the controller rises: -100 gives 0
            // at full.
            if (a > 0)
                g = ((kQ24 - (a * (kQ24 - v)) / 100) * g) >> 24;
            else if (a < 0)
                g = ((kQ24 + (a * v) / 100) * g) >> 24;
        }
        block.levelFactor[u] = clamp64 (g, 0, 4 * kQ24);
    }

    int64_t cutoffSwing = 0;
    for (int i = 0; i < 2; ++i)
        if (lfoActs[i])
            cutoffSwing += (signedCurve (t, FmxCurveRow::amount, depth (i, xdsp::FmxMatrix::toZ)) * lfoValue[i]) >> 16;
    // A full amount and LFO swing the cutoff by 27 * 256 = 6912, which is 54 semitones.
    block.zBlock = fixed::saturate32 (((cutoffSwing * 27 * 256) >> 24) + zCutoff);
    block.saturatorRest = fmxTanh (t, fixed::saturate32 ((int64_t { saturatorOffset } * saturatorInverse) >> 24));

    // The sample loop, specialised for the block.
    const bool quantize = quantizeBits > 0;
    const bool unitX = p.unitOn[6] != 0;
    const bool unitZ = p.unitOn[7] != 0;
    const int shape = (coarse ? 8 : 0) | (quantize ? 4 : 0) | (unitX ? 2 : 0) | (unitZ ? 1 : 0);
    switch (shape)
    {
#define KOVRA_FMX_SHAPE(n) \
    case n: renderSamples<(n & 8) != 0, (n & 4) != 0, (n & 2) != 0, (n & 1) != 0> (left, right, count, c, block, t); break;
        KOVRA_FMX_SHAPE (0) KOVRA_FMX_SHAPE (1) KOVRA_FMX_SHAPE (2) KOVRA_FMX_SHAPE (3)
        KOVRA_FMX_SHAPE (4) KOVRA_FMX_SHAPE (5) KOVRA_FMX_SHAPE (6) KOVRA_FMX_SHAPE (7)
        KOVRA_FMX_SHAPE (12) KOVRA_FMX_SHAPE (13) KOVRA_FMX_SHAPE (14) KOVRA_FMX_SHAPE (15)
#undef KOVRA_FMX_SHAPE
        default: break;   // the coarse levels always come with quantization
    }

    // The layer ends once its audible envelopes have finished after key-up.
    if (! gate)
    {
        // X and Z hold the layer only if they are routed out, but every operator must finish,
        // modulators too. The pitch envelope does not count.
        bool finished = envelopes[6].done || routing[6].out == 0;
        finished = finished && (envelopes[7].done || routing[7].out == 0);
        for (int k = 0; k < kOperators && finished; ++k)
            finished = envelopes[k].done;
        if (finished)
            active = false;
    }
}

template <bool kCoarse, bool kQuantize, bool kUnitX, bool kUnitZ>
void FmxLayer::renderSamples (int32_t* left, int32_t* right, int count, const FmxRenderContext& c,
                              const BlockState& block, const FmxTables& t) noexcept
{
    const xdsp::DspTables& dsp = *dspTables;
    const int32_t* analog = c.analogInput;
    const bool analogIntoZ = kUnitZ && routing[7].out != 0;
    // Adds half a step before the shift, so samples round to the nearest: with 8 bits, 1000
    // becomes (1000 + 128) >> 8 = 4, then 1024.
    const int64_t quantizeHalf = kQuantize ? int64_t { 1 } << (block.quantizeBits - 1) : 0;
    const int64_t quantizeStep = kQuantize ? int64_t { 1 } << block.quantizeBits : 1;

    for (int i = 0; i < count; ++i)
    {
        // All envelopes step before any unit is computed, so the units of one sample see levels of
        // the same moment.
        for (int n = 0; n < kUnits; ++n)
            stepEnvelope (n);

        // Operators.
        int32_t o[kOperators];
        for (int k = 0; k < kOperators; ++k)
        {
            if (! block.heard[k])
            {
                o[k] = 0;
                // The phase runs on unheard, so a later start with keepPhases finds it in place.
                phase[k] += block.increment[k];
                continue;
            }
            int64_t e = envelopes[k].level;
            // Clears 18 bits, which leaves 64 level steps between 0 and 1.0.
            if constexpr (kCoarse)
                e &= ~int64_t { 0x3FFFF };
            const int64_t gain = (((e * unitGain[k]) >> 24) * block.levelFactor[k]) >> 24;

            int64_t m = 0;
            for (int j = 0; j < block.sourceCount[k]; ++j)
            {
                const int s = block.sources[k][j];
                // Q16 times Q24 gives Q40, where 2^40 is one full cycle.
                m += int64_t { modulation[s][k] } * output[s];
            }
            // Shifted down before the product to keep it within 64 bits. Skipping the neutral
            // factor also keeps the low bits.
            if (block.brightness != 65536)
                m = (m >> 16) * block.brightness;
            // Feedback takes the mean of the last two outputs, which cancels an alternation from
            // sample to sample. Its two Q16 factors bring it to the same Q40, and brightness does
            // not touch it.
            if (feedback[k] != 0)
                m += ((((int64_t { output[k] } + previousOutput[k]) >> 1) * feedback[k]) >> 16) * block.feedback;

            // The shift by 8 turns Q40 into 2^32 per cycle, and the unsigned sum wraps as a phase
            // should. Only the reading point moves; the running phase takes just its increment.
            const uint32_t ph = phase[k] + static_cast<uint32_t> (static_cast<uint64_t> (m >> 8));
            phase[k] += block.increment[k];
            // Checked after the phase has advanced, so a silent stretch does not shift the wave.
            if (gain == 0)
            {
                o[k] = 0;
                continue;
            }
            int64_t y;
            if (block.wave[k] != nullptr)
                y = fmxWaveSample (block.wave[k], ph);
            else
            {
                // The top 11 bits pick one of 2048 intervals and the next 16 interpolate; the last
                // interval needs point 2048.
                const uint32_t j = ph >> 21;
                const int64_t f = (ph >> 5) & 0xFFFF;
                const int32_t* u = block.userWave;
                y = u[j] + (((int64_t { u[j + 1] } - u[j]) * f) >> 16);
            }
            if constexpr (kQuantize)
                y = ((y + quantizeHalf) >> block.quantizeBits) * quantizeStep;
            o[k] = fixed::saturate32 ((y * gain) >> 24);
        }

        // Inputs of X and Z (X and Z from the previous sample).
        int64_t toX = (int64_t { output[7] } * routing[7].toX) >> 16;
        // Of the 30 bits, 16 undo the Q16 amount and 14 the scaling: X enters Z at 12300 / 16384,
        // about 0.75, and the operators at about 0.81.
        int64_t toZ = ((int64_t { output[6] } * routing[6].toZ) * 12300) >> 30;
        for (int k = 0; k < kOperators; ++k)
        {
            toX += (int64_t { o[k] } * routing[k].toX) >> 16;
            toZ += ((int64_t { o[k] } * routing[k].toZ) * 13300) >> 30;
        }
        int64_t direct = 0;
        if (analog != nullptr)
        {
            direct = analog[i];
            // When Z is heard the input goes through it and is cleared here, or it would also
            // reach the mix directly.
            if (analogIntoZ)
            {
                toZ += (direct * 88000) >> 14;
                direct = 0;
            }
        }

        // X: saturator and filtered noise.
        int32_t x = 0;
        if constexpr (kUnitX)
        {
            int64_t v = 0;
            // Skipping is exact: with no input the tanh equals saturatorRest and the difference is
            // 0.
            if (toX != 0)
            {
                // Drive and offset are applied first, then the division by the limit level, so the
                // tanh bends at that level; the next line scales back by it. Subtracting the rest
                // value removes the constant part that the offset causes.
                const int64_t u = ((((toX * saturatorDrive) >> 24) + saturatorOffset) * saturatorInverse) >> 24;
                v = ((((int64_t { fmxTanh (t, fixed::saturate32 (u)) } - block.saturatorRest) * saturatorLevel) >> 24) * 10820) >> 14;
            }
            // Without noise the generator is not drawn, and the noise filter gets no coefficients
            // below either.
            if (noiseGain != 0)
            {
                const int32_t r = draw (lcgState);
                v += (int64_t { noiseFilter.stageA (r).low } * noiseGain) >> 24;
            }
            int64_t e = envelopes[6].level;
            if constexpr (kCoarse)
                e &= ~int64_t { 0x3FFFF };
            x = fixed::saturate32 (((((e * unitGain[6]) >> 24) * block.levelFactor[6] >> 24) * v) >> 24);
        }

        // Z: two morphing state-variable filters in series or parallel.
        int32_t z = 0;
        if constexpr (kUnitZ)
        {
            // With no input Z gives 0 and its filters keep their state without running.
            if (toZ != 0)
            {
                const int32_t in = fixed::saturate32 (toZ);
                const ZStage a = runZStage (zFilter[0], in);
                const int64_t out1 = morph (a.low, a.kb, a.high, zMode[0]);
                // From 50 up the second filter takes the first one's output, otherwise both take
                // the same input. A zMix of 0 then gives only the first, 100 only the second.
                const ZStage b = runZStage (zFilter[1], zSerial >= 50 ? fixed::saturate32 (out1) : in);
                const int64_t out2 = morph (b.low, b.kb, b.high, zMode[1]);
                z = fixed::saturate32 (out1 + ((out2 - out1) * zMix) / 100);
            }
        }

        // Mix.
        int64_t l = 0, r = 0;
        const int32_t unitOut[8] = { o[0], o[1], o[2], o[3], o[4], o[5], x, z };
        for (int u = 0; u < 8; ++u)
        {
            if (routing[u].out == 0 || unitOut[u] == 0)
                continue;
            const int64_t h = (int64_t { unitOut[u] } * routing[u].out) >> 16;
            l += (panLeft[u] * h) >> 15;
            r += (panRight[u] * h) >> 15;
        }
        // The layer is scaled by 12204 / 65536, about 0.19, and added to what the buffer holds;
        // the direct input is not scaled.
        left[i] = fixed::saturate32 (left[i] + ((l * 12204) >> 16) + direct);
        right[i] = fixed::saturate32 (right[i] + direct + ((r * 12204) >> 16));

        for (int u = 0; u < 8; ++u)
        {
            // Stored after the mix, so every modulation read above used the previous sample.
            previousOutput[u] = output[u];
            output[u] = unitOut[u];
        }

        // Filter coefficients every 16 samples.
        if ((i & 15) == 0)
        {
            // Z's envelope moves only the cutoff, not its level: a level of 0.5 with zEnvAmount
            // 12288 adds 6144, or 48 semitones. The update follows the sample, so it applies from
            // samples 1, 17, 33 and 49 of the block.
            const int64_t c1 = ((int64_t { envelopes[7].level } * zEnvAmount) >> 24) + block.zBlock;
            const int64_t c2 = c1 + zSpread;
            zFilter[0].setCoefficients (dsp.filterTanAt (c1), xdsp::VoiceFilter::dampingFromThousandths (zResonance[0]));
            zFilter[1].setCoefficients (dsp.filterTanAt (c2), xdsp::VoiceFilter::dampingFromThousandths (zResonance[1]));
            if (noiseGain != 0)
                noiseFilter.setCoefficients (dsp.filterTanAt (noiseCutoff), xdsp::VoiceFilter::dampingFromThousandths (noiseResonance));
        }
    }
}
