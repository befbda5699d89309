/*
 * Prepares a note of one layer and runs its envelopes. start turns the shared program, key,
 * velocity and macros into fixed-point scales, gains, increments and routes that render only has
 * to read. Each envelope then walks its segments: enterSegment fixes length, target and curve
 * once, and advanceEnvelope decides at the end of a segment whether to hold, loop, move on or
 * finish. release sends the envelopes past their loops. Time and level scales must be set before a
 * segment is entered, because they are not read again until the next one.
 */
#include "FmxLayer.h"

#include "engine/base/CoreTables.h"
#include "FmxLayerMath.h"
#include "engine/params/ExtendedParameters.h"

using namespace fmxmath;
namespace G = xdsp::FmxGlobal;

namespace
{
// Leaves headroom in int32: the remainder in stepEnvelope can reach length + 2^24 before it is
// reduced, here 2016777216.
constexpr int64_t kMaxLength = 2000000000;

int32_t macroValue (const FmxMacros* macros, int32_t FmxMacros::*field, int row) noexcept
{
    return macros == nullptr ? 0 : clampExtendedParameter (row, macros->*field);
}

// (a * b) >> 24 for non-negative a and b, saturating where the product leaves 64 bits (the
// result is then far beyond any segment length limit).
int64_t mulShift24 (int64_t a, int64_t b) noexcept
{
    // Tested by division, because the product itself would already have overflowed.
    if (b != 0 && a > INT64_MAX / b)
        return INT64_MAX >> 24;
    return (a * b) >> 24;
}
} // namespace

int32_t FmxLayer::segmentLength (int n, int segment) const noexcept
{
    const xdsp::FmxProgram& p = *program;
    const int64_t sr = sampleRate;
    int64_t len;
    // The fade past the last point has no time of its own: 30000 us at 48000 Hz is 1440 samples
    // before tracking. A real segment also takes its macro scale: 10000 us is 480 samples, or 960
    // at a scale of 2.0.
    if (segment > lastPoint[n] || segment < 0)
        len = mulShift24 ((sr * 30000) / 1000000, timeScale[n]);
    else
        len = mulShift24 (mulShift24 ((int64_t { p.envTimeUs[n][segment] } * sr) / 1000000, timeScale[n]),
                          segmentTimeScale[n][segment]);
    // Lengths are fixed on entry, so a tempo change reaches a synced envelope only with its next
    // segment.
    if (p.envTempoSync[n] != 0)
        len = mulShift24 (len, tempoScale);
    // At least one sample, even for a time or scale of 0: enterSegment divides by the length.
    return static_cast<int32_t> (len < 1 ? 1 : (len > kMaxLength ? kMaxLength : len));
}

int32_t FmxLayer::segmentTarget (int n, int segment) const noexcept
{
    if (segment > lastPoint[n] || segment < 0)
        return 0;
    const int64_t t = (int64_t { program->envLevelQ24[n][segment] } * segmentLevelScale[n][segment]) >> 24;
    // Envelope 8 moves the pitch both ways, so it alone may go down to -1.0. A sustain scale
    // cannot lift a level past 1.0.
    const int64_t lo = n == 8 ? -kQ24 : 0;
    return static_cast<int32_t> (t < lo ? lo : (t > kQ24 ? kQ24 : t));
}

void FmxLayer::enterSegment (int n, int segment, int32_t startLevel) noexcept
{
    FmxEnvelopeState& e = envelopes[n];
    e.segment = segment;
    e.startLevel = startLevel;
    e.position = 0;
    e.length = segmentLength (n, segment);
    e.done = false;
    e.target = segmentTarget (n, segment);
    // The fade lies past the program's points, so it takes shape 0 and not the slope of an unused
    // point.
    const int shape = segment > lastPoint[n] || segment < 0 ? 0 : program->envSlopeIndex[n][segment];
    e.curve = xdsp::envCurve (shape);
    e.progress = 0;
    e.progressRemainder = 0;
    // A length of 480 gives step 34952 and remainder 256; carrying the remainder keeps the
    // progress exact over the whole segment.
    e.progressStep = (1 << 24) / e.length;
    e.progressStepRemainder = (1 << 24) % e.length;
}

void FmxLayer::advanceEnvelope (int n, int samples) noexcept
{
    FmxEnvelopeState& e = envelopes[n];
    const xdsp::FmxEnvelope& pe = program->envelopes[n];
    // Samples left over from a finished segment go into the next: with 4 left of this one, a call
    // for 10 spends 6 there. Each segment entered takes at least one sample, so the loop ends.
    while (samples > 0 && ! e.done)
    {
        const int step = samples < e.length - e.position ? samples : e.length - e.position;
        e.position += step;
        samples -= step;
        if (e.position < e.length)
        {
            // Gives the same quotient and remainder as single steps would, so calls can be mixed
            // freely with stepEnvelope.
            const int64_t scaled = int64_t { e.position } << 24;
            e.progress = static_cast<int32_t> (scaled / e.length);
            e.progressRemainder = static_cast<int32_t> (scaled % e.length);
            e.level = levelInSegment (e);
            return;
        }
        e.level = e.target;
        // With loopStart 1 and loopEnd 3 the segments run 0, 1, 2, 3, 2, 3 and so on until key-up;
        // with both at 2 the envelope holds at point 2.
        if (! e.released && gate && e.segment == pe.loopEnd)
        {
            if (e.segment > lastPoint[n])
            {
                e.done = true;
                return;
            }
            if (e.segment <= pe.loopStart)
                return;   // sustain: hold here; the next call finds the segment complete again
            enterSegment (n, pe.loopStart + 1, e.target);
        }
        else if (e.segment >= lastPoint[n])
        {
            e.done = true;
            return;
        }
        else
        {
            enterSegment (n, e.segment + 1, e.target);
        }
    }
}

void FmxLayer::start (std::shared_ptr<const xdsp::FmxProgram> newProgram, int newNote, int newVelocity,
                      bool keepPhases, const FmxMacros* macros) noexcept
{
    // The old program is let go even when the new one is null.
    program = std::move (newProgram);
    if (program == nullptr || dspTables == nullptr)
    {
        active = false;
        return;
    }
    const xdsp::FmxProgram& p = *program;
    const FmxTables& t = ensureFmxTables();

    active = gate = true;
    note = newNote;
    velocity = newVelocity < 1 ? 1 : (newVelocity > 127 ? 127 : newVelocity);
    sampleRate = dspTables->dspSampleRate() > 0 ? dspTables->dspSampleRate() : 44100;
    const int64_t key = note;

    for (int n = 0; n < kUnits; ++n)
    {
        const int32_t lp = p.envelopes[n].lastPoint;
        // Limited first, because it bounds the indexes into the point arrays from here on.
        lastPoint[n] = lp < 0 ? 0 : (lp > xdsp::kFmxMaxLastPoint ? xdsp::kFmxMaxLastPoint : lp);
        // Octaves of time in Q24; key 60 and velocity 64 are neutral. A keyRate of 100 at key 72
        // gives 100 * -12 / 1200 = -1, so times halve.
        const int64_t x = (p.keyRate[n] * (60 - key) * kQ24) / 1200 - (p.velocityRate[n] * int64_t { velocity - 64 } * kQ24) / 6400;
        timeScale[n] = x < -24 * kQ24 ? 0 : pow2 (x);
    }

    // EASY macros on the operators' envelopes.
    const int32_t modTime = macroValue (macros, &FmxMacros::modEnvTime, xparam::MTIM);
    const int32_t attack = macroValue (macros, &FmxMacros::ampAttack, xparam::MATK);
    const int32_t decay = macroValue (macros, &FmxMacros::ampDecay, xparam::MDEC);
    const int32_t sustain = macroValue (macros, &FmxMacros::ampSustain, xparam::MSUS);
    const int32_t releaseTime = macroValue (macros, &FmxMacros::ampRelease, xparam::MREL);
    // The five scales are the same for every point they apply to.
    const int32_t modTimeScale = pow2 (-int64_t { modTime } * kQ24 / 40);
    // An attack of 33 doubles the time, while a modEnvTime of 40 halves it.
    const int32_t attackScale = pow2 (int64_t { attack } * kQ24 / 33);
    const int32_t releaseScale = pow2 (int64_t { releaseTime } * kQ24 / 33);
    const int32_t decayScale = pow2 (int64_t { decay } * kQ24 / 33);
    const int32_t sustainScale = pow2 (int64_t { sustain } * kQ24 / 40);
    // Back to 1.0 everywhere, so nothing of the last note's macros remains and units 6 to 8 are
    // unaffected by them.
    for (int n = 0; n < kUnits; ++n)
        for (int j = 0; j < xdsp::kFmxPoints; ++j)
            segmentTimeScale[n][j] = segmentLevelScale[n][j] = kQ24;
    for (int k = 0; k < kOperators; ++k)
    {
        const int last = lastPoint[k];
        // Without an output route the operator only shapes other units, so just the modulator time
        // applies.
        if (p.matrix[k][xdsp::FmxMatrix::out] == 0)
        {
            if (modTime != 0)
                for (int j = 0; j <= last; ++j)
                    segmentTimeScale[k][j] = modTimeScale;
            continue;
        }
        const int loopEnd = p.envelopes[k].loopEnd;
        const int peakRange = last < loopEnd ? last : loopEnd;
        // Levels 0, 1.0, 0.6, 0 with loopEnd 2 put the peak at 1: segments 0 and 1 follow attack,
        // 2 follows decay and sustain, 3 follows release. Of equal peaks the first counts.
        int peak = 0;
        for (int j = 1; j <= peakRange; ++j)
            if (p.envLevelQ24[k][j] > p.envLevelQ24[k][peak])
                peak = j;
        for (int j = 0; j <= last; ++j)
        {
            if (j <= peak)
                segmentTimeScale[k][j] = attackScale;
            else if (j > loopEnd)
                segmentTimeScale[k][j] = releaseScale;
            else
            {
                segmentTimeScale[k][j] = decayScale;
                segmentLevelScale[k][j] = sustainScale;
            }
        }
    }

    // Output gains from key scaling and velocity.
    for (int k = 0; k < kOperators; ++k)
    {
        const int64_t g = (int64_t { xdsp::decibelGain (p.curveValue (k, note) / 10) }
                           * fmxVelocityGain (t, velocity, p.velocitySens[k])) >> 24;
        // Held just under 16.0, so that render's products with level and level factor fit 64 bits.
        unitGain[k] = static_cast<int32_t> (g > 0x0FFFFFFF ? 0x0FFFFFFF : g);
    }
    const int32_t gainX = fmxVelocityGain (t, velocity, p.velocitySens[6]);
    unitGain[6] = gainX > 0x0FFFFFFF ? 0x0FFFFFFF : gainX;

    // Pitch: equal temperament from the key; the program's transpose and fine tune.
    const int64_t pitch = (p.signedGlobal (G::transpose) + key) * 128
                          + (int64_t { p.signedGlobal (G::tuneCents) } * 128) / 100;
    // The pitch counts 1/128 semitones: key 69 is 8832, and 50 cents add 64.
    const uint32_t b = static_cast<uint32_t> (dspTables->noteIncrementAt (pitch));
    for (int k = 0; k < kOperators; ++k)
    {
        const uint64_t inc = (uint64_t (uint32_t (p.ratioQ16[k] < 0 ? 0 : p.ratioQ16[k])) * b) >> 16;
        // At most half a cycle per sample.
        baseIncrement[k] = static_cast<uint32_t> (inc > 0x7FFFFFFF ? 0x7FFFFFFF : inc);
        // Independent of the key: 1000 mHz at 48000 Hz is 89478 per sample.
        offsetIncrement[k] = fixed::saturate32 (int64_t { p.offsetMilliHz[k] } * (int64_t { 1 } << 32) / (int64_t { sampleRate } * 1000));
        if (! keepPhases)
            phase[k] = 0;
    }

    // Routing. Matrix amounts count by magnitude (a signed byte, limited to 100).
    for (int s = 0; s < 8; ++s)
    {
        const int8_t* m = p.matrix[s];
        const bool on = p.unitOn[s] != 0;
        // The diagonal is an operator's own output and goes to feedback instead. A unit that is
        // off gets 0 on every route.
        for (int k = 0; k < kOperators; ++k)
            modulation[s][k] = on && k != s ? fmxParameterCurve (t, FmxCurveRow::phaseModulation, magnitude (m[k])) : 0;
        if (s < kOperators)
            feedback[s] = on ? fmxParameterCurve (t, FmxCurveRow::feedback, magnitude (m[s])) : 0;
        routing[s].toX = on ? fmxParameterCurve (t, FmxCurveRow::amount, magnitude (m[xdsp::FmxMatrix::toX])) : 0;
        routing[s].toZ = on ? fmxParameterCurve (t, FmxCurveRow::amount, magnitude (m[xdsp::FmxMatrix::toZ])) : 0;
        routing[s].out = on ? fmxParameterCurve (t, FmxCurveRow::amount, magnitude (m[xdsp::FmxMatrix::out])) : 0;
        const int pan = m[xdsp::FmxMatrix::pan] < -100 ? -100 : (m[xdsp::FmxMatrix::pan] > 100 ? 100 : m[xdsp::FmxMatrix::pan]);
        // The centre gives 1.0 on both sides, a full pan 2.0 on one and 0 on the other.
        panLeft[s] = (100 - pan) * 32768 / 100;
        panRight[s] = (pan + 100) * 32768 / 100;
    }

    // Z, X and the LFOs. Byte values are limited to 100 before every table read.
    zCutoff = fmxParameterCurve (t, FmxCurveRow::cutoff, p.global (G::filterCutoff)) + p.curveValue (7, note) * 128 / 100;
    zSpread = p.global (G::filterSpread) * 80;
    zEnvAmount = p.signedGlobal (G::filterEnvAmount) * 12288 / 100;
    zResonance[0] = fmxParameterCurve (t, FmxCurveRow::resonance, p.global (G::filterResonance));
    zResonance[1] = fmxParameterCurve (t, FmxCurveRow::resonance, p.global (G::filterResonance2));
    zMode[0] = limit100 (p.global (G::filterMode1));
    zMode[1] = limit100 (p.global (G::filterMode2));
    zSerial = p.global (G::filterSerial);
    zMix = limit100 (p.global (G::filterMix));
    noiseCutoff = fmxParameterCurve (t, FmxCurveRow::cutoff, p.global (G::noiseCutoff)) + p.curveValue (6, note) * 128 / 100;
    noiseResonance = fmxParameterCurve (t, FmxCurveRow::resonance, p.global (G::noiseResonance));
    noiseGain = fmxParameterCurve (t, FmxCurveRow::noiseLevel, p.global (G::noiseLevel));
    saturatorDrive = fmxParameterCurve (t, FmxCurveRow::saturatorDrive, p.global (G::saturatorGain));
    saturatorLevel = fmxParameterCurve (t, FmxCurveRow::saturatorLimit, p.global (G::saturatorLimit));
    saturatorInverse = fmxParameterCurve (t, FmxCurveRow::saturatorInverse, p.global (G::saturatorLimit));
    saturatorOffset = static_cast<int32_t> (int64_t { limit100 (p.global (G::saturatorBias)) } * saturatorLevel / 100);
    pitchEnvDepth = p.global (G::pitchEnvAmount) * p.global (G::pitchEnvAmount) * 4875 / 10000;
    const int rates[2] = { p.global (G::lfo1Rate), p.global (G::lfo2Rate) };
    const int delays[2] = { p.global (G::lfo1Delay), p.global (G::lfo2Delay) };
    for (int i = 0; i < 2; ++i)
    {
        // A curve value of 65536 at 48000 Hz gives 89478, one cycle per second.
        lfoIncrement[i] = static_cast<uint32_t> ((uint64_t (uint32_t (fmxParameterCurve (t, FmxCurveRow::lfoRate, rates[i]))) << 16) / uint64_t (uint32_t (sampleRate)));
        lfoDelay[i] = fixed::saturate32 (int64_t { fmxParameterCurve (t, FmxCurveRow::lfoDelay, delays[i]) } * sampleRate / 1000000);
    }
    // Reset even with keepPhases, so the LFO delays run again.
    elapsed = 0;

    if (! keepPhases)
    {
        lfoPhase[0] = lfoPhase[1] = 0;
        zFilter[0].clearState();
        zFilter[1].clearState();
        noiseFilter.clearState();
        for (int u = 0; u < 8; ++u)
            output[u] = previousOutput[u] = 0;
    }

    for (int n = 0; n < kUnits; ++n)
    {
        // Comes last, since segmentLength reads the sample rate, last points and scales set above.
        // Levels start from 0 even with keepPhases.
        envelopes[n].released = false;
        envelopes[n].level = 0;
        enterSegment (n, 0, 0);
    }
}

void FmxLayer::release() noexcept
{
    // A second key-up is ignored; it would restart the fades.
    if (! active || ! gate)
        return;
    gate = false;
    for (int n = 0; n < kUnits; ++n)
    {
        FmxEnvelopeState& e = envelopes[n];
        const int loopEnd = program->envelopes[n].loopEnd;
        e.released = true;
        if (loopEnd < lastPoint[n])
        {
            // Starts from the current level, so there is no jump. With loopEnd 2 and last point 4,
            // a key-up in segment 1 goes on with 3, then 4.
            if (e.segment <= loopEnd + 1)
                enterSegment (n, loopEnd + 1, e.level);
        }
        else
        {
            // A 30 ms straight fade to 0 (scaled by the envelope's time tracking).
            enterSegment (n, lastPoint[n] + 1, e.level);
        }
    }
}

int32_t FmxLayer::amplitude() const noexcept
{
    if (program == nullptr || ! active)
        return 0;
    int32_t loudest = 0;
    // Counts neither pure modulators nor X and Z, and leaves out velocity and key scaling.
    for (int k = 0; k < kOperators; ++k)
        if (routing[k].out != 0 && envelopes[k].level > loudest)
            loudest = envelopes[k].level;
    return loudest > kQ24 ? kQ24 : loudest;
}
