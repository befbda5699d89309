#include "FmxRecipes.h"

#include "engine/params/ExtendedParameters.h"

namespace factory
{
namespace
{
using namespace xdsp;

constexpr float kFast = 0.8f;  // segments that change quickly first, as natural decays do

// Matrix and modulation table amounts are stored as signed bytes, so callers have to stay within
// -128..127; a larger value would not survive the cast.
int8_t signedByte (int v)
{
    return static_cast<int8_t> (v);
}

// Attack to full level, decay to the sustain level, held while the key is down, release to 0.
void adsr (FmxProgram& p, int unit, float attackMs, float decayMs, float sustain, float releaseMs)
{
    // Times are segment lengths, not positions from the start of the note. Points count from 0, so
    // sustain point 1 is the end of the decay.
    setEnvelope (p, unit, { { attackMs, 1.0f }, { decayMs, sustain, kFast }, { releaseMs, 0.0f, kFast } }, 1);
}

// A sound that dies away while the key is held and, once released, within releaseMs.
void strike (FmxProgram& p, int unit, float attackMs, float decayMs, float releaseMs)
{
    // The held point is itself at level 0, so a long note falls silent after attack and decay; the
    // release segment matters only when the key comes up earlier.
    setEnvelope (p, unit, { { attackMs, 1.0f }, { decayMs, 0.0f, kFast }, { releaseMs, 0.0f, kFast } }, 1);
}

// Z on, heard at full level: both filters in series with the same response.
void filter (FmxProgram& p, int cutoff, int resonance, int mode, int envAmount)
{
    // Overwrites the filter's output level, so breath and metal set their lower one after this
    // call. The second resonance is an integer half: 35 gives 17.
    p.unitOn[7] = 1;
    p.matrix[7][FmxMatrix::out] = 100;
    setGlobal (p, FmxGlobal::filterSerial, 100);
    setGlobal (p, FmxGlobal::filterMix, 100);
    setGlobal (p, FmxGlobal::filterMode1, mode);
    setGlobal (p, FmxGlobal::filterMode2, mode);
    setGlobal (p, FmxGlobal::filterCutoff, cutoff);
    setGlobal (p, FmxGlobal::filterSpread, 4);
    setGlobal (p, FmxGlobal::filterResonance, resonance);
    setGlobal (p, FmxGlobal::filterResonance2, resonance / 2);
    setGlobal (p, FmxGlobal::filterEnvAmount, envAmount);
}

// The filter's cutoff follows the key by `share` of its distance from middle C.
void keyTrack (FmxProgram& p, int curve, float share)
{
    // Two points make a straight line that crosses 0 at key 60 and rises by `share` per key. With
    // a share of 0.6 it runs from -36 at key 0 to 40.2 at key 127, and key 72 gives 7.2.
    auto& c = p.curves[curve];
    c = FmxCurve();
    c.lastPoint = 1;
    c.key[0] = 0.0f;
    c.key[1] = 127.0f;
    c.value[0] = -60.0f * share;
    c.value[1] = 67.0f * share;
    c.shape[0] = c.shape[1] = 0.5f;
}

// Operator `unit`'s level from `fromKey` up falls to `dbAtC7` at key 96 (and on at that slope):
// what keeps a rich wave or a high ratio from folding back past the top of the band there.
void fadeHigh (FmxProgram& p, int unit, int fromKey, float dbAtC7)
{
    auto& c = p.curves[unit];
    c = FmxCurve();
    c.lastPoint = 2;
    c.key[0] = 0.0f;
    c.key[1] = static_cast<float> (fromKey);
    c.key[2] = 127.0f;
    c.value[0] = c.value[1] = 0.0f;
    c.value[2] = dbAtC7 * (127.0f - static_cast<float> (fromKey)) / (96.0f - static_cast<float> (fromKey));
    c.shape[0] = c.shape[1] = c.shape[2] = 0.5f;
}

// The other way round: silent below `fromKey`, full from `toKey`; the operator that takes over
// the high keys from one that fades there. Full before the other has faded far, so the hand-over
// leaves no hole in the level.
void fadeInHigh (FmxProgram& p, int unit, int fromKey, int toKey)
{
    auto& c = p.curves[unit];
    c = FmxCurve();
    c.lastPoint = 2;
    c.key[0] = static_cast<float> (fromKey);
    c.key[1] = static_cast<float> (toKey);
    c.key[2] = 127.0f;
    c.value[0] = -60.0f;
    c.value[1] = c.value[2] = 0.0f;
    c.shape[0] = c.shape[1] = c.shape[2] = 0.5f;
}

// Sets the route only; the operator itself must be switched on with setOperator.
void toFilter (FmxProgram& p, int unit, int amount)
{
    p.matrix[unit][FmxMatrix::toZ] = signedByte (amount);
}

// The noise of X on, into the filter (or heard directly), shaped by envelope 6. Its own
// low-pass sits at 15 kHz: left open, the noise keeps more of its top at 48 kHz than at
// higher rates.
void noise (FmxProgram& p, int level, int intoFilter, int direct)
{
    p.unitOn[6] = 1;
    setGlobal (p, FmxGlobal::noiseLevel, level);
    setGlobal (p, FmxGlobal::noiseCutoff, 90);
    setGlobal (p, FmxGlobal::noiseResonance, 0);
    p.matrix[6][FmxMatrix::toZ] = signedByte (intoFilter);
    p.matrix[6][FmxMatrix::out] = signedByte (direct);
}

Sound soundOf (const char* name, const char* category, FmxProgram program)
{
    Sound s (name, category);
    s.fmx = std::move (program);
    return s;
}

// The voice's gentle low-pass, opened by velocity: the harder the key, the brighter the note.
void velocityOpens (Sound& s, int cutoff, int amount)
{
    s.set (xparam::FMOD, 2).set (xparam::FCUT, cutoff).set (xparam::FRES, 0).set (xparam::FVEL, amount);
}
} // namespace

Sound analog (const char* name, const char* category, const AnalogChoice& c)
{
    auto p = silentProgram (name);
    // Up to three oscillators a little apart and each softer than the one before, so that
    // they drift without cancelling; units 0, 1 and 5. They fade above C6, where operator 2
    // takes over with the first three harmonics of the same wave alone.
    const int units[3] = { 0, 1, 5 };
    const float detune[3] = { 0.0f, c.detuneHz, -0.7f * c.detuneHz };
    const int pan[3] = { 0, -35, 35 };
    const int level[3] = { 100, 58, 46 };
    for (int k = 0; k < c.oscillators; ++k)
    {
        const int u = units[k];
        setOperator (p, u, 1.0f, c.wave, 0, pan[k], detune[k]);
        toFilter (p, u, level[k]);
        adsr (p, u, c.attackMs, c.decayMs, c.sustain, c.releaseMs);
        p.velocitySens[u] = 25;
        fadeHigh (p, u, 80, -40.0f);
    }
    setOperator (p, 2, 1.0f, c.wave == 4 || c.wave == 8 ? 10 : 11, 0);
    toFilter (p, 2, 100);
    adsr (p, 2, c.attackMs, c.decayMs, c.sustain, c.releaseMs);
    p.velocitySens[2] = 25;
    fadeInHigh (p, 2, 68, 84);
    if (c.sub > 0)
    {
        setOperator (p, 3, 0.5f, 1, c.sub);
        adsr (p, 3, c.attackMs, c.decayMs, c.sustain, c.releaseMs);
    }
    if (c.bite > 0)
    {
        // A ratio-2 operator that decays at once: the attack's edge.
        setOperator (p, 4, 2.0f, 1, 0);
        strike (p, 4, 1.0f, 120.0f, 50.0f);
        for (int k = 0; k < c.oscillators; ++k)
            modulate (p, 4, units[k], c.bite);
        p.velocitySens[4] = 50;
        fadeHigh (p, 4, 72, -30.0f);
    }
    if (c.noise > 0)
    {
        noise (p, c.noise, 70, 0);
        adsr (p, 6, c.attackMs, c.decayMs, c.sustain, c.releaseMs);
    }
    filter (p, c.cutoff, c.resonance, c.mode, c.envAmount);
    setEnvelope (p, 7, { { 2.0f, 1.0f }, { c.filterDecayMs, c.filterSustain, kFast }, { c.releaseMs, 0.0f, kFast } }, 1);
    keyTrack (p, 7, 0.6f);
    if (c.lfoToCutoff != 0)
    {
        p.modTable[FmxModRow::lfo1Depth][7] = signedByte (c.lfoToCutoff);
        setGlobal (p, FmxGlobal::lfo1Rate, 20);
    }
    Sound s = soundOf (name, category, std::move (p));
    // Filtered sawtooths are loud beside the DX sounds: level them down to the others.
    s.set (xparam::RVMX, c.reverb).set (xparam::COUT, c.noise > 0 && c.oscillators == 1 ? 0 : -50);
    if (c.voices > 1)
        s.unison (c.voices, c.spread);
    if (c.echo > 0)
        s.set (xparam::DLMX, c.echo).set (xparam::DLTM, 300).set (xparam::DLFB, 38);
    if (c.velocity > 0)
        velocityOpens (s, c.velocityCutoff, c.velocity);
    return s;
}

Sound drum (const char* name, Drum kind)
{
    auto p = silentProgram (name);
    const char* category = "Perc";
    switch (kind)
    {
        case Drum::kick:
            // A sine an octave below the key whose pitch falls 17 semitones in 45 ms, and a
            // click of noise that grows with velocity.
            setGlobal (p, FmxGlobal::transpose, -12);
            setOperator (p, 0, 1.0f, 1, 100);
            strike (p, 0, 0.5f, 320.0f, 80.0f);
            p.velocitySens[0] = 20;
            setGlobal (p, FmxGlobal::pitchEnvAmount, 60);
            setEnvelope (p, 8, { { 0.1f, 1.0f }, { 45.0f, 0.0f, kFast } }, 1);
            noise (p, 40, 0, 60);
            setEnvelope (p, 6, { { 1.5f, 1.0f }, { 14.0f, 0.0f, kFast }, { 10.0f, 0.0f, kFast } }, 1);
            p.velocitySens[6] = 70;
            break;

        case Drum::snare:
            // Two tuned heads and the wires' noise, which velocity brings forward.
            setOperator (p, 0, 1.0f, 1, 80);
            strike (p, 0, 0.5f, 120.0f, 60.0f);
            setOperator (p, 1, 1.6f, 1, 50);
            strike (p, 1, 0.5f, 80.0f, 60.0f);
            setGlobal (p, FmxGlobal::pitchEnvAmount, 30);
            setEnvelope (p, 8, { { 0.1f, 1.0f }, { 30.0f, 0.0f, kFast } }, 1);
            noise (p, 100, 100, 0);
            strike (p, 6, 0.5f, 320.0f, 80.0f);
            p.velocitySens[6] = 40;
            filter (p, 78, 20, 50, 0);
            break;

        case Drum::closedHat:
        case Drum::openHat:
            // Noise and two square-ish operators at inharmonic ratios, high-passed; the
            // operators fade on the top keys, where their partials would fold back.
            setOperator (p, 0, 7.3f, 4, 0);
            setOperator (p, 1, 11.1f, 4, 0);
            modulate (p, 1, 0, 60);
            toFilter (p, 0, 70);
            fadeHigh (p, 0, 78, -72.0f);
            fadeHigh (p, 1, 78, -72.0f);
            noise (p, 100, 100, 0);
            for (const int unit : { 0, 1, 6 })
                strike (p, unit, 0.3f, kind == Drum::closedHat ? 110.0f : 520.0f, 40.0f);
            p.velocitySens[0] = 40;
            filter (p, 76, 25, 100, 0);
            break;

        case Drum::clap:
            // Three quick bursts of band-passed noise and a short tail.
            noise (p, 100, 100, 0);
            setEnvelope (p, 6, { { 0.5f, 1.0f }, { 9.0f, 0.15f }, { 0.5f, 1.0f }, { 9.0f, 0.15f }, { 0.5f, 1.0f }, { 190.0f, 0.0f, kFast } }, 5);
            filter (p, 66, 30, 50, 0);
            break;

        case Drum::tom:
            // The head's lowest mode and its next one, 1.59 times higher and shorter.
            setGlobal (p, FmxGlobal::transpose, -7);
            setOperator (p, 0, 1.0f, 1, 100);
            strike (p, 0, 0.5f, 420.0f, 100.0f);
            p.velocitySens[0] = 20;
            setOperator (p, 1, 1.59f, 1, 50);
            strike (p, 1, 0.5f, 180.0f, 80.0f);
            p.velocitySens[1] = 50;
            setGlobal (p, FmxGlobal::pitchEnvAmount, 35);
            setEnvelope (p, 8, { { 0.1f, 1.0f }, { 120.0f, 0.0f, kFast } }, 1);
            noise (p, 40, 0, 50);
            setEnvelope (p, 6, { { 1.5f, 1.0f }, { 30.0f, 0.0f, kFast }, { 20.0f, 0.0f, kFast } }, 1);
            p.velocitySens[6] = 70;
            break;

        case Drum::shaker:
        case Drum::tambourine:
            noise (p, 100, 100, 0);
            setEnvelope (p, 6, { { 35.0f, 1.0f, 0.3f }, { 90.0f, 0.0f, kFast }, { 40.0f, 0.0f } }, 1);
            filter (p, 72, 20, 100, 0);
            if (kind == Drum::tambourine)
            {
                // The jingles: metallic operators beside the noise, gone on the top keys.
                setOperator (p, 0, 9.7f, 4, 0);
                setOperator (p, 1, 13.3f, 4, 0);
                modulate (p, 1, 0, 55);
                toFilter (p, 0, 90);
                setEnvelope (p, 6, { { 20.0f, 1.0f, 0.3f }, { 160.0f, 0.0f, kFast }, { 60.0f, 0.0f } }, 1);
                p.envelopes[0] = p.envelopes[1] = p.envelopes[6];
                fadeHigh (p, 0, 72, -72.0f);
                fadeHigh (p, 1, 72, -72.0f);
            }
            break;

        case Drum::zap:
            // A sine modulated at 1:1 whose pitch falls four octaves: a laser.
            category = "FX";
            setOperator (p, 0, 1.0f, 1, 100);
            setOperator (p, 1, 1.0f, 1, 0);
            modulate (p, 1, 0, 45);
            strike (p, 0, 0.5f, 350.0f, 100.0f);
            strike (p, 1, 0.5f, 200.0f, 100.0f);
            setGlobal (p, FmxGlobal::pitchEnvAmount, 100);
            setEnvelope (p, 8, { { 0.1f, 1.0f }, { 300.0f, -0.2f, kFast } }, 1);
            break;
    }
    Sound s = soundOf (name, category, std::move (p));
    s.set (xparam::RVMX, 5);
    // Noise through a narrow filter is quiet: driven into the limiter, it stands beside the
    // tuned drums.
    if (kind == Drum::closedHat || kind == Drum::clap || kind == Drum::shaker)
        s.set (xparam::CLGN, 100);
    else if (kind == Drum::openHat)
        s.set (xparam::CLGN, 70);
    else if (kind == Drum::tambourine)
        s.set (xparam::CLGN, 50);
    return s;
}

Sound breath (const char* name, const char* category, const BreathChoice& c)
{
    auto p = silentProgram (name);
    setOperator (p, 0, 1.0f, c.wave, c.toneLevel);
    adsr (p, 0, c.attackMs, 250.0f, 0.85f, c.releaseMs);
    p.velocitySens[0] = 20;
    if (c.formantWave > 0)
    {
        // In tune with the tone, so the two never beat; it fades on the top keys, where the
        // formant's harmonics would pass the top of the band.
        setOperator (p, 1, 1.0f, c.formantWave, c.formantLevel);
        adsr (p, 1, c.attackMs * 1.3f, 300.0f, 0.8f, c.releaseMs);
        fadeHigh (p, 1, 72, -30.0f);
    }
    noise (p, c.noise, 100, 0);
    setEnvelope (p, 6, { { c.attackMs * 0.6f, 1.0f }, { 300.0f, 0.45f, kFast }, { c.releaseMs, 0.0f, kFast } }, 1);
    filter (p, c.noiseBand, 55, 50, 0);
    p.matrix[7][FmxMatrix::out] = 85;
    keyTrack (p, 7, 1.0f);
    vibrato (p, c.vibrato, 55, 40);
    Sound s = soundOf (name, category, std::move (p));
    s.set (xparam::RVMX, c.reverb).set (xparam::CHMX, c.chorus);
    if (c.voices > 1)
        s.unison (c.voices, 8);
    return s;
}

Sound motion (const char* name, const char* category, const MotionChoice& c)
{
    auto p = silentProgram (name);
    // Carriers at 1 and 2 (units 0 and 1); a rich wave hands the high keys over to units 4
    // and 5, which play its first harmonics alone.
    const bool rich = c.wave != 1;
    for (const int unit : { 0, 1, 4, 5 })
    {
        if (unit >= 4 && ! rich)
            break;
        const bool high = unit >= 4;
        setOperator (p, unit, unit == 0 || unit == 4 ? 1.0f : 2.0f, high ? 11 : c.wave, 0, unit == 0 || unit == 4 ? -25 : 25);
        toFilter (p, unit, unit == 0 || unit == 4 ? 100 : 70);
        adsr (p, unit, c.attackMs, 600.0f, 0.9f, c.releaseMs);
        if (high)
            fadeInHigh (p, unit, 68, 84);
        else
            fadeHigh (p, unit, rich ? 80 : 84, rich ? -40.0f : -12.0f);
    }
    // Modulators whose envelopes cycle while the key is held, at two different lengths, and
    // never far below full: the timbre moves, the level stays.
    setOperator (p, 2, static_cast<float> (c.ratio), 1, 0);
    setOperator (p, 3, 1.0f, 1, 0);
    modulate (p, 2, 0, c.depth);
    modulate (p, 3, 1, c.depth);
    if (rich)
    {
        modulate (p, 2, 4, c.depth);
        modulate (p, 3, 5, c.depth);
    }
    setEnvelope (p, 2, { { c.attackMs, 1.0f }, { c.loopMs * 0.5f, 0.45f }, { c.loopMs * 0.5f, 1.0f }, { c.releaseMs, 0.0f, kFast } }, 2, 0);
    setEnvelope (p, 3, { { c.attackMs, 0.5f }, { c.loopMs * 0.75f, 1.0f }, { c.loopMs * 0.75f, 0.5f }, { c.releaseMs, 0.0f, kFast } }, 2, 0);
    fadeHigh (p, 2, 72, -30.0f);
    fadeHigh (p, 3, 72, -30.0f);
    filter (p, c.cutoff, 35, 0, 0);
    keyTrack (p, 7, 0.5f);
    p.modTable[FmxModRow::lfo1Depth][7] = signedByte (c.lfoToCutoff);
    setGlobal (p, FmxGlobal::lfo1Rate, c.lfoRate);
    Sound s = soundOf (name, category, std::move (p));
    s.set (xparam::RVMX, c.reverb).set (xparam::RVSZ, 75).set (xparam::CHMX, 25).set (xparam::COUT, -30);
    if (c.voices > 1)
        s.unison (c.voices, 12);
    if (c.echo > 0)
        s.set (xparam::DLMX, c.echo).set (xparam::DLTM, 420).set (xparam::DLFB, 40);
    return s;
}

Sound metal (const char* name, const char* category, const MetalChoice& c)
{
    auto p = silentProgram (name);
    setOperator (p, 0, 1.0f, 1, 55);
    setOperator (p, 1, c.modRatio, 1, 0);
    setOperator (p, 2, c.partialRatio, 1, 40);
    setOperator (p, 3, 1.41f, 1, 0);
    modulate (p, 1, 0, c.index);
    modulate (p, 3, 2, c.index - 10);
    toFilter (p, 0, 80);
    toFilter (p, 2, 60);
    // The carriers ring on after the key is up; the modulators fade first.
    for (const int unit : { 0, 2 })
        setEnvelope (p, unit, { { c.attackMs, 1.0f }, { c.ringMs, 0.0f, kFast }, { c.ringMs * 0.5f, 0.0f, kFast } }, 1);
    for (const int unit : { 1, 3 })
        setEnvelope (p, unit, { { c.attackMs, 1.0f }, { c.ringMs * 0.3f, 0.0f, kFast }, { c.ringMs * 0.2f, 0.0f, kFast } }, 1);
    p.velocitySens[1] = 60;
    p.velocitySens[3] = 60;
    // High keys: the modulators and the upper partial soften, as their sidebands would run
    // past the top of the band.
    fadeHigh (p, 1, 72, -36.0f);
    fadeHigh (p, 3, 72, -30.0f);
    fadeHigh (p, 2, 84, -12.0f);
    filter (p, c.cutoff, c.resonance, c.filterMode, 0);
    p.matrix[7][FmxMatrix::out] = 70;
    keyTrack (p, 7, 1.0f);
    Sound s = soundOf (name, category, std::move (p));
    s.set (xparam::RVMX, c.reverb).set (xparam::RVSZ, 70);
    return s;
}

// A noise-and-sawtooth swell whose pitch, filter and level all climb while the key is held.
Sound riser (const char* name)
{
    auto p = silentProgram (name);
    setOperator (p, 0, 1.0f, 11, 0);
    setOperator (p, 1, 1.0f, 11, 0, -40, 1.5f);
    setOperator (p, 2, 2.0f, 1, 0, 40, -1.0f);
    for (const int unit : { 0, 1, 2 })
    {
        toFilter (p, unit, unit == 2 ? 60 : 90);
        setEnvelope (p, unit, { { 2800.0f, 1.0f }, { 400.0f, 0.0f, kFast } }, 0);
    }
    noise (p, 100, 100, 0);
    setEnvelope (p, 6, { { 2800.0f, 1.0f }, { 400.0f, 0.0f, kFast } }, 0);
    // An octave of pitch and most of the filter's range over three seconds; let go early, it
    // glides the rest of the way up as it fades.
    setGlobal (p, FmxGlobal::pitchEnvAmount, 70);
    setEnvelope (p, 8, { { 1.0f, -0.5f }, { 3000.0f, 0.0f, 0.4f }, { 400.0f, 0.0f } }, 1);
    filter (p, 40, 55, 0, 55);
    setEnvelope (p, 7, { { 3000.0f, 1.0f, 0.4f }, { 400.0f, 0.0f } }, 0);
    keyTrack (p, 7, 0.5f);
    Sound s = soundOf (name, "FX", std::move (p));
    s.set (xparam::RVMX, 30).set (xparam::DLMX, 25).set (xparam::DLFB, 40).set (xparam::COUT, -40);
    return s;
}
} // namespace factory
