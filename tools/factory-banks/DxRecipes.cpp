/*
 * Turns a few choices per instrument family into a six-operator DX voice plus settings outside the
 * voice. Each function names the Sound, picks an algorithm, fills entries of v.op (index 0 is
 * operator 1) and then chains set() calls. Nothing is range-checked here: sums such as c.decay + 4
 * are tested when writeVoiceBytes lays out the voice, and a value out of range ends the generator.
 * In env() the four rates come first, then the four levels. With algorithm 5 the indices 0, 2 and
 * 4 are carriers, each modulated by the index after it.
 */
#include "DxRecipes.h"

#include "engine/params/ExtendedParameters.h"

namespace factory
{
// The carriers fall at c.decay, c.decay + 4 and c.decay + 2, so the default 25 gives rates 25, 29
// and 27 and the pairs do not fade in step. Their third level is 0, so the note dies away even
// while the key is held. c.decay may be at most 95.
Sound electricPiano (const char* name, const PianoChoice& c)
{
    Sound s (name, "E.Piano");
    Voice& v = s.voice;
    v.algorithm = 5;  // three carrier-modulator pairs
    v.feedback = 6;
    v.op[0] = Operator().out (99).ratio (1).env (96, c.decay, 25, 67, 99, 75, 0, 0).vel (2).keyRate (3);
    v.op[1] = Operator().out (c.bodyLevel).ratio (1).env (95, 50, 35, 78, 99, 75, 0, 0).vel (3).keyRate (2);
    v.op[2] = Operator().out (90).ratio (1).det (9).env (95, c.decay + 4, 20, 50, 99, 95, 0, 0).vel (2).keyRate (3);
    // The strike: a high ratio that is gone in a moment, stronger the harder the key is hit
    // and softer up the keyboard.
    v.op[3] = Operator().out (c.tineLevel).ratio (c.tineRatio).env (98, 65, 20, 50, 99, 0, 0, 0).vel (7).scale (60, 0, 0, 30, 1);
    v.op[4] = Operator().out (78).ratio (1).det (5).env (96, c.decay + 2, 25, 67, 99, 75, 0, 0).vel (1).keyRate (3);
    v.op[5] = Operator().out (45).ratio (1).env (95, 50, 35, 78, 99, 70, 0, 0).vel (3);
    // Tremolo from the voice's own LFO, which moves the carriers' levels smoothly.
    if (c.tremolo > 0)
    {
        v.lfoSpeed = 36;
        v.lfoAmpDepth = c.tremolo;
        // The modulators are left out, because moving their levels would change the brightness
        // instead of the loudness.
        for (const int carrier : { 0, 2, 4 })
            v.op[carrier].am (2);
    }
    s.set (xparam::RVMX, 18).set (xparam::CHMX, c.chorus).set (xparam::CHRT, 30);
    return s;
}

// Carriers rise at c.attack and modulators at c.lag, 70 against 55 by default, so the brightness
// arrives after the note. In the pitch envelope 50 is the played pitch: the note starts there,
// dips to 46 and returns to 50.
Sound brass (const char* name, const BrassChoice& c)
{
    Sound s (name, "Brass");
    Voice& v = s.voice;
    v.algorithm = 22;  // one modulator on operator 1, operator 6 on three carriers
    v.feedback = 7;
    const Envelope carrier { c.attack, 40, 30, 60, 99, 92, 88, 0 };
    const Envelope lips { c.lag, 45, 30, 60, 99, 88, 82, 0 };
    v.op[0] = Operator().out (96).ratio (1).vel (1);
    v.op[0].eg = carrier;
    v.op[1] = Operator().out (c.brightness).ratio (1).vel (3);
    v.op[1].eg = lips;
    // Detune 7 is the centre of 0..14, so the default of 3 puts this carrier at 10 and the next at
    // 4. c.detune has to stay within 7.
    v.op[2] = Operator().out (90).ratio (1).det (7 + c.detune).vel (1);
    v.op[2].eg = carrier;
    v.op[3] = Operator().out (88).ratio (1).det (7 - c.detune).vel (1);
    v.op[3].eg = carrier;
    v.op[4] = Operator().out (70).ratio (2).vel (1);
    v.op[4].eg = carrier;
    // Set 8 below the other modulator, 78 for the default 86, so c.brightness must be at least 8.
    v.op[5] = Operator().out (c.brightness - 8).ratio (1).vel (3);
    v.op[5].eg = lips;
    // A player's scoop into the note.
    v.pitch = { 84, 95, 99, 60, 46, 50, 50, 50 };
    s.set (xparam::VBDP, 12).set (xparam::VBDL, 90).set (xparam::RVMX, 20);
    if (c.voices > 1)
        s.set (xparam::VUNI, c.voices).set (xparam::VDET, 12);
    if (c.filterCutoff > 0)
        s.set (xparam::FMOD, 1).set (xparam::FCUT, c.filterCutoff).set (xparam::FRES, 20).set (xparam::FENV, 45)
            .set (xparam::FEA, 40).set (xparam::FED, 80).set (xparam::FES, 60);
    return s;
}

Sound bass (const char* name, const BassChoice& c)
{
    Sound s (name, "Bass");
    Voice& v = s.voice;
    v.algorithm = 5;
    v.feedback = c.feedback;
    // A held note settles at c.sustain - 8, which is 77 for the default 85, so c.sustain must be
    // at least 8.
    const Envelope carrier { 99, 45, 35, c.release, 99, c.sustain, c.sustain - 8, 0 };
    v.op[0] = Operator().out (c.sub).ratio (0).vel (2);  // an octave below
    v.op[0].eg = carrier;
    v.op[1] = Operator().out (50).ratio (0).env (99, 70, 50, 70, 99, 60, 50, 0).vel (2);
    v.op[2] = Operator().out (95).ratio (1).vel (3);
    v.op[2].eg = carrier;
    // The pluck: bright at the attack, falling back quickly.
    v.op[3] = Operator().out (c.pluck).ratio (c.modRatio).env (99, c.pluckDecay, 50, 70, 99, 55, 40, 0).vel (5);
    v.op[4] = Operator().out (80).ratio (1).det (8).vel (2);
    v.op[4].eg = carrier;
    v.op[5] = Operator().out (70).ratio (1).env (99, 60, 40, 70, 99, 70, 60, 0).vel (3);
    s.set (xparam::RVMX, 4);
    return s;
}

// The second level of each operator is 0, so the note decays fully even under a held key. All
// decay rates build on c.ring: with 30 the main carriers fall at 30 and 36, their modulators at 42
// and 45 and the strike partial at 55. The largest offset is 25, so c.ring may be at most 74.
Sound bell (const char* name, const BellChoice& c)
{
    Sound s (name, "Bell");
    Voice& v = s.voice;
    v.algorithm = 5;
    v.feedback = 2;
    v.op[0] = Operator().out (95).ratio (1).env (99, c.ring, 20, c.release, 99, 0, 0, 0).vel (2).keyRate (3);
    v.op[1] = Operator().out (c.index).ratio (c.ratioCoarse, c.ratioFine).env (99, c.ring + 12, 20, c.release, 99, 0, 0, 0).vel (4);
    v.op[2] = Operator().out (80).ratio (c.partialCoarse, c.partialFine).env (99, c.ring + 6, 20, c.release, 99, 0, 0, 0).vel (2).keyRate (3);
    v.op[3] = Operator().out (c.index - 15).ratio (1, 41).env (99, c.ring + 15, 20, c.release, 99, 0, 0, 0).vel (4);
    // The strike partial, high and short.
    v.op[4] = Operator().out (66).ratio (5, 40).env (99, c.ring + 25, 20, c.release, 99, 0, 0, 0).vel (4).keyRate (4);
    v.op[5] = Operator().out (45).ratio (3).env (99, c.ring + 20, 20, c.release, 99, 0, 0, 0).vel (3);
    if (c.shimmer > 0)
    {
        v.lfoSpeed = 30;
        v.lfoAmpDepth = c.shimmer;
        v.op[0].am (2);
        v.op[2].am (2);
    }
    s.set (xparam::RVMX, 30).set (xparam::RVSZ, 70);
    return s;
}

Sound organ (const char* name, const OrganChoice& c)
{
    Sound s (name, "Organ");
    Voice& v = s.voice;
    v.algorithm = 32;  // six carriers
    v.feedback = 0;
    // Coarse 0 is half the note and coarse 1 with fine 50 is 1.5, so the operators sound at 0.5,
    // 1, 1.5, 2, 3 and 4 times the note, in the order of c.bars.
    const int coarse[6] = { 0, 1, 1, 2, 3, 4 };
    const int fine[6] = { 0, 0, 50, 0, 0, 0 };
    for (int i = 0; i < 6; ++i)
        v.op[i] = Operator().out (c.bars[i]).ratio (coarse[i], fine[i]).env (99, 99, 99, 82, 99, 99, 99, 0);
    // This replaces the fifth operator after the loop has filled it, so c.bars[4] has no effect
    // here. Its second level is 0, so it fades while the others hold.
    if (c.percussion > 0)
        v.op[4] = Operator().out (c.percussion).ratio (3).env (99, 55, 99, 82, 99, 0, 0, 0).vel (1);
    v.lfoSpeed = 34;
    v.lfoWave = 0;
    v.lfoPitchDepth = c.vibrato;
    v.pitchModSens = 3;
    // The rotating speaker: a fast chorus.
    s.set (xparam::CHMX, c.leslie).set (xparam::CHRT, 70).set (xparam::CDRV, c.drive).set (xparam::RVMX, 15);
    return s;
}

Sound pad (const char* name, const char* category, const PadChoice& c)
{
    Sound s (name, category);
    Voice& v = s.voice;
    v.algorithm = 5;
    v.feedback = 4;
    const Envelope carrier { c.attack, 30, 20, c.release, 99, 92, 85, 0 };
    const Envelope glow { c.swell, 25, 20, c.release, 99, 85, 75, 0 };
    v.op[0] = Operator().out (92).ratio (1).det (5).vel (1);
    v.op[0].eg = carrier;
    v.op[1] = Operator().out (c.modLevel).ratio (c.modRatio).vel (2);
    v.op[1].eg = glow;
    v.op[2] = Operator().out (90).ratio (1).det (9).vel (1);
    v.op[2].eg = carrier;
    // The modulators step down from c.modLevel, 62, 58 and 52 by default. The last is 10 below, so
    // c.modLevel must be at least 10.
    v.op[3] = Operator().out (c.modLevel - 4).ratio (c.modRatio).vel (2);
    v.op[3].eg = glow;
    v.op[4] = Operator().out (c.octave).ratio (2).det (7).vel (1);
    v.op[4].eg = carrier;
    v.op[5] = Operator().out (c.modLevel - 10).ratio (1).vel (2);
    v.op[5].eg = glow;
    s.set (xparam::CHMX, 40).set (xparam::RVMX, 35).set (xparam::RVSZ, 75);
    if (c.voices > 1)
        s.set (xparam::VUNI, c.voices).set (xparam::VDET, c.detune);
    if (c.vibrato > 0)
        s.set (xparam::VBDP, c.vibrato).set (xparam::VBDL, 95);
    if (c.filterSweep > 0)
        s.set (xparam::FMOD, 2).set (xparam::FCUT, 84).set (xparam::FRES, 25).set (xparam::L2FL, c.filterSweep).set (xparam::L2RT, 22);
    return s;
}

Sound lead (const char* name, const LeadChoice& c)
{
    Sound s (name, "Lead");
    Voice& v = s.voice;
    v.algorithm = 2;  // operator 2 feeds back on itself into operator 1
    v.feedback = c.feedback;
    const Envelope gate { 99, 50, 40, 65, 99, 90, 85, 0 };
    v.op[0] = Operator().out (99).ratio (1).vel (2);
    v.op[0].eg = gate;
    v.op[1] = Operator().out (c.index).ratio (c.modRatio).env (99, 45, 40, 65, 99, 85, 80, 0).vel (3);
    v.op[2] = Operator().out (c.octaveLevel).ratio (2).det (9).vel (2);
    v.op[2].eg = gate;
    // Operator 4 modulates operator 3, so it is heard only as far as c.octaveLevel lets that
    // carrier sound.
    v.op[3] = Operator().out (60).ratio (1).env (99, 45, 40, 65, 99, 80, 75, 0).vel (3);
    s.set (xparam::VBDP, 18).set (xparam::VBDL, 85).set (xparam::VBRT, 90).set (xparam::DLMX, c.echo).set (xparam::DLTM, 330)
        .set (xparam::RVMX, 15);
    if (c.voices > 1)
        s.set (xparam::VUNI, c.voices).set (xparam::VDET, 10);
    return s;
}

// With c.decay at 40 the carriers fall at rates 40, 45 and 52 and their modulators at 60, 75 and
// 60, so the note starts bright and mellows. The largest offset is 20, so c.decay may be at most
// 79.
Sound pluck (const char* name, const char* category, const PluckChoice& c)
{
    Sound s (name, category);
    Voice& v = s.voice;
    v.algorithm = 5;
    v.feedback = 3;
    v.op[0] = Operator().out (97).ratio (1).env (99, c.decay, 30, c.release, 99, 50, 0, 0).vel (2).keyRate (3);
    v.op[1] = Operator().out (c.body).ratio (1).env (99, c.decay + 20, 40, c.release, 99, 30, 0, 0).vel (4);
    // When detuned, 10 here and 4 on the fifth operator lie three steps either side of the centre
    // 7, so the sound spreads without drifting sharp or flat.
    v.op[2] = Operator().out (85).ratio (1).det (c.detuned ? 10 : 7).env (99, c.decay + 5, 30, c.release, 99, 40, 0, 0).vel (2).keyRate (3);
    // The bite of the pluck: a higher ratio that decays at once.
    v.op[3] = Operator().out (c.bite).ratio (c.biteRatio).env (99, 75, 50, c.release, 99, 0, 0, 0).vel (6);
    v.op[4] = Operator().out (60).ratio (2).det (c.detuned ? 4 : 7).env (99, c.decay + 12, 30, c.release, 99, 30, 0, 0).vel (2).keyRate (3);
    v.op[5] = Operator().out (40).ratio (1).env (99, c.decay + 20, 30, c.release, 99, 20, 0, 0).vel (3);
    s.set (xparam::RVMX, 22);
    if (c.echo > 0)
        s.set (xparam::DLMX, c.echo).set (xparam::DLTM, 280).set (xparam::DLFB, 40);
    return s;
}

Sound percussion (const char* name, const PercChoice& c)
{
    Sound s (name, "Perc");
    Voice& v = s.voice;
    v.algorithm = 5;
    v.feedback = 0;
    v.op[0] = Operator().out (97).env (99, c.decay, 40, 60, 99, 0, 0, 0).vel (3).keyRate (2);
    // A fixed carrier keeps one frequency across the keyboard. c.carrierRatio still sets the
    // overtone on v.op[2], which goes on following the keys.
    if (c.fixed)
        v.op[0].fixedHz (2, c.fixedFine);
    else
        v.op[0].ratio (c.carrierRatio);
    v.op[1] = Operator().out (c.index).ratio (c.modCoarse, c.modFine).env (99, c.decay + 15, 40, 60, 99, 0, 0, 0).vel (5);
    // Four times the carrier ratio is two octaves up. Coarse ratios end at 31, so c.carrierRatio
    // may be at most 7.
    v.op[2] = Operator().out (62).ratio (4 * c.carrierRatio).env (99, c.decay + 10, 40, 60, 99, 0, 0, 0).vel (3).keyRate (3);
    v.op[3] = Operator().out (40).ratio (1).env (99, c.decay + 20, 40, 60, 99, 0, 0, 0).vel (4);
    // The pitch starts at 50, jumps at rate 99 to 50 + c.pitchDrop and falls back at rate 72. A
    // drop of 20 peaks at 70; more than 49 would pass the limit of 99.
    if (c.pitchDrop > 0)
        v.pitch = { 99, 72, 99, 99, 50 + c.pitchDrop, 50, 50, 50 };
    if (c.tremolo > 0)
    {
        v.lfoSpeed = 38;
        v.lfoAmpDepth = c.tremolo;
        v.op[0].am (2);
        v.op[2].am (2);
    }
    s.set (xparam::RVMX, 18);
    return s;
}

Sound wind (const char* name, const char* category, const WindChoice& c)
{
    Sound s (name, category);
    Voice& v = s.voice;
    v.algorithm = 5;
    v.feedback = 7;
    const Envelope breathEnv { c.attack, 50, 40, 60, 99, 92, 88, 0 };
    v.op[0] = Operator().out (97).ratio (1).vel (1);
    v.op[0].eg = breathEnv;
    // At c.attack - 5, 50 for the default 55, the modulator opens more slowly than its carrier, so
    // the note starts soft. c.attack must be at least 5.
    v.op[1] = Operator().out (62).ratio (1).env (c.attack - 5, 50, 40, 60, 99, 85, 80, 0).vel (2);
    v.op[2] = Operator().out (c.formantLevel).ratio (c.formant).vel (1);
    v.op[2].eg = breathEnv;
    v.op[3] = Operator().out (58).ratio (1).env (c.attack - 5, 50, 40, 60, 99, 80, 75, 0).vel (2);
    // Breath: a carrier phase-modulated by an operator that feeds back on itself until it is
    // noise.
    v.op[4] = Operator().out (c.breath).ratio (7).env (85, 60, 50, 60, 99, 80, 72, 0).vel (2);
    // The level stays at 99 until the key is released, so the noise source is steady and the
    // envelope of the operator above shapes the breath.
    v.op[5] = Operator().out (85).ratio (11).env (99, 99, 99, 60, 99, 99, 99, 0);
    s.set (xparam::VBDP, c.vibrato).set (xparam::VBDL, 80).set (xparam::RVMX, 25).set (xparam::CHMX, 15);
    if (c.voices > 1)
        s.set (xparam::VUNI, c.voices).set (xparam::VDET, 14);
    return s;
}
} // namespace factory
