#include "DxRecipes.h"

#include "engine/params/ExtendedParameters.h"

namespace factory
{
Sound electricPiano (const char* name, const PianoChoice& c)
{
    Sound s (name, "E.Piano");
    Voice& v = s.voice;
    v.algorithm = 5;  // three carrier-modulator pairs
    v.feedback = c.feedback;
    v.op[0] = Operator().out (99).ratio (1).env (96, c.ring, c.ring - 8, 62, 99, 82, 0, 0).vel (2).keyRate (2);
    v.op[1] = Operator().out (c.bark).ratio (1).env (96, 42, 24, 60, 99, c.body, c.body - 25, 0).vel (6).keyRate (2)
                  .fadeHigh (40);
    v.op[2] = Operator().out (86).ratio (1).det (8).env (96, c.ring + 6, c.ring - 5, 62, 99, 70, 0, 0).vel (2).keyRate (2);
    // The strike: a high ratio that is gone in a moment, stronger the harder the key is hit
    // and much softer up the keyboard, where its partials would pass the top of the band.
    v.op[3] = Operator().out (c.tineLevel).ratio (c.tineRatio).env (98, 60, 28, 60, 99, 30, 0, 0).vel (7).fadeHigh (80);
    v.op[4] = Operator().out (78).ratio (1).det (6).env (96, c.ring + 3, c.ring - 8, 62, 99, 75, 0, 0).vel (2).keyRate (2);
    v.op[5] = Operator().out (c.shineLevel).ratio (c.shineRatio).env (96, 45, 26, 60, 99, 62, 36, 0).vel (5).keyRate (2)
                  .fadeHigh (50);
    // Tremolo from the voice's own LFO, which moves the carriers' levels smoothly.
    if (c.tremolo > 0)
    {
        v.lfoSpeed = 36;
        v.lfoAmpDepth = c.tremolo;
        for (const int carrier : { 0, 2, 4 })
            v.op[carrier].am (1);
    }
    s.set (xparam::RVMX, 18).set (xparam::CHMX, c.chorus).set (xparam::CHRT, 30);
    if (c.drive > 0)
        s.set (xparam::CDRV, c.drive);
    return s;
}

Sound brass (const char* name, const BrassChoice& c)
{
    Sound s (name, "Brass");
    Voice& v = s.voice;
    v.algorithm = 22;  // one modulator on operator 1, operator 6 on three carriers
    v.feedback = c.feedback;
    const Envelope carrier { c.attack, 40, 30, 60, 99, 92, 88, 0 };
    const Envelope lips { c.lag, 45, 30, 60, 99, 90, c.sustain, 0 };
    v.op[0] = Operator().out (96).ratio (1).vel (1);
    v.op[0].eg = carrier;
    // The lips: brightness that lags the tone, follows the breath (velocity) and eases off
    // up the keyboard, where the feedback's harmonics would pass the top of the band.
    v.op[1] = Operator().out (c.brightness).ratio (1).vel (5).fadeHigh (45);
    v.op[1].eg = lips;
    v.op[2] = Operator().out (86).ratio (1).det (7 + c.detune).vel (1);
    v.op[2].eg = carrier;
    v.op[3] = Operator().out (80).ratio (1).det (7 - c.detune).vel (1);
    v.op[3].eg = carrier;
    v.op[4] = Operator().out (c.octave).ratio (2).vel (1);
    v.op[4].eg = carrier;
    v.op[5] = Operator().out (c.brightness - 6).ratio (1).vel (5).fadeHigh (50);
    v.op[5].eg = lips;
    // A player's scoop into the note.
    v.pitch = { 84, 95, 99, 60, 46, 50, 50, 50 };
    s.set (xparam::VBDP, c.vibrato).set (xparam::VBDL, 90).set (xparam::RVMX, 14);
    if (c.voices > 1)
        s.unison (c.voices, c.spread);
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
    const Envelope carrier { 99, 45, 35, c.release, 99, c.sustain, c.sustain - 8, 0 };
    v.op[0] = Operator().out (c.sub).ratio (0).vel (2);  // an octave below
    v.op[0].eg = carrier;
    v.op[1] = Operator().out (50).ratio (0).env (99, 70, 50, 70, 99, 80, 72, 0).vel (3);
    v.op[2] = Operator().out (95).ratio (1).vel (2);
    v.op[2].eg = carrier;
    // The pluck: bright at the attack, falling back to what the string keeps, more of both
    // the harder the string is struck.
    v.op[3] = Operator().out (c.pluck).ratio (c.modRatio).env (99, c.pluckDecay, 30, 70, 99, c.pluckSustain, c.pluckSustain - 10, 0)
                  .vel (6).fadeHigh (40);
    v.op[4] = Operator().out (80).ratio (1).det (8).vel (2);
    v.op[4].eg = carrier;
    // The edge: a second modulator whose ratio and decay give the finger, the pick or the slap.
    v.op[5] = Operator().out (c.edge).ratio (c.edgeRatio).env (99, c.edgeDecay, 40, 70, 99, 74, 60, 0).vel (7)
                  .fadeHigh (50);
    s.set (xparam::RVMX, 4);
    return s;
}

Sound bell (const char* name, const BellChoice& c)
{
    Sound s (name, "Bell");
    Voice& v = s.voice;
    v.algorithm = 5;
    v.feedback = 2;
    // Three carriers at the bell's own partials: the upper one rings longest, as the metal's
    // upper modes do, and the modulators fade only a little sooner than the carriers, so the
    // ring keeps its metal as long as it lasts.
    v.op[0] = Operator().out (95).ratio (1).env (99, c.ring, 20, c.release, 99, 0, 0, 0).vel (2).keyRate (2);
    v.op[1] = Operator().out (c.index).ratio (c.ratioCoarse, c.ratioFine).env (99, c.ring + 3, 20, c.release, 99, 0, 0, 0).vel (5)
                  .fadeHigh (60);
    v.op[2] = Operator().out (c.partialLevel).ratio (c.partialCoarse, c.partialFine).env (99, c.ring - 3, 20, c.release, 99, 0, 0, 0)
                  .vel (2).keyRate (1).fadeHigh (30);
    v.op[3] = Operator().out (c.index - 12).ratio (1, 41).env (99, c.ring + 2, 20, c.release, 99, 0, 0, 0).vel (5).fadeHigh (60);
    // The strike partial, high and shorter.
    v.op[4] = Operator().out (c.strike).ratio (c.strikeCoarse, c.strikeFine).env (99, c.ring + 10, 20, c.release, 99, 0, 0, 0).vel (4)
                  .keyRate (3).fadeHigh (60);
    v.op[5] = Operator().out (45).ratio (3).env (99, c.ring + 8, 20, c.release, 99, 0, 0, 0).vel (4).fadeHigh (60);
    if (c.shimmer > 0)
    {
        v.lfoSpeed = 30;
        v.lfoAmpDepth = c.shimmer;
        v.op[0].am (1);
        v.op[2].am (1);
    }
    // A bright room: its damping would leave the ring a plain sine.
    s.set (xparam::RVMX, 20).set (xparam::RVSZ, 70).set (xparam::RVDP, 20);
    return s;
}

Sound organ (const char* name, const OrganChoice& c)
{
    Sound s (name, "Organ");
    Voice& v = s.voice;
    v.algorithm = 32;  // six carriers
    v.feedback = c.grit;
    const int coarse[6] = { 0, 1, 1, 2, 3, 4 };
    const int fine[6] = { 0, 0, 50, 0, 0, 0 };
    for (int i = 0; i < 6; ++i)
        v.op[i] = Operator().out (c.bars[i]).ratio (coarse[i], fine[i]).env (99, 99, 99, 82, 99, 99, 99, 0);
    if (c.percussion > 0)
        v.op[4] = Operator().out (c.percussion).ratio (3).env (99, 52, 99, 82, 99, 0, 0, 0).vel (1);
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
    v.feedback = c.feedback;
    const Envelope carrier { c.attack, 30, 20, c.release, 99, 92, 85, 0 };
    const Envelope glow { c.swell, 25, 20, c.release, 99, 90, 84, 0 };
    v.op[0] = Operator().out (92).ratio (1).vel (1);
    v.op[0].eg = carrier;
    v.op[1] = Operator().out (c.modLevel).ratio (c.modRatio).vel (3).fadeHigh (35);
    v.op[1].eg = glow;
    // The second carrier in tune with the first: the ensemble comes from unison voices and the
    // chorus, whose copies never cancel the way two equal detuned carriers do.
    v.op[2] = Operator().out (84).ratio (1).det (7).vel (1);
    v.op[2].eg = carrier;
    v.op[3] = Operator().out (c.modLevel - 4).ratio (c.modRatio).vel (3).fadeHigh (35);
    v.op[3].eg = glow;
    v.op[4] = Operator().out (c.octave).ratio (2).det (7).vel (1);
    v.op[4].eg = carrier;
    v.op[5] = Operator().out (c.modLevel - 8).ratio (1).vel (3).fadeHigh (40);
    v.op[5].eg = glow;
    s.set (xparam::CHMX, c.chorus).set (xparam::RVMX, 14).set (xparam::RVSZ, 60);
    if (c.voices > 1)
        s.unison (c.voices, c.detune);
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
    v.op[1] = Operator().out (c.index).ratio (c.modRatio).env (c.bloom, 45, 40, 65, 99, 90, 86, 0).vel (5).fadeHigh (55);
    v.op[2] = Operator().out (c.octaveLevel).ratio (2).det (8).vel (2);
    v.op[2].eg = gate;
    v.op[3] = Operator().out (66).ratio (1).env (99, 45, 40, 65, 99, 88, 82, 0).vel (4).fadeHigh (55);
    s.set (xparam::VBDP, 18).set (xparam::VBDL, 85).set (xparam::VBRT, 90).set (xparam::DLMX, c.echo).set (xparam::DLTM, 330)
        .set (xparam::RVMX, 15);
    if (c.voices > 1)
        s.set (xparam::VUNI, c.voices).set (xparam::VDET, 10);
    return s;
}

Sound pluck (const char* name, const char* category, const PluckChoice& c)
{
    Sound s (name, category);
    Voice& v = s.voice;
    v.algorithm = 5;
    v.feedback = c.feedback;
    // Carriers fall to a quieter ring and then away; the modulators follow them a little
    // faster, so the string darkens as it dies instead of turning into a sine at once.
    v.op[0] = Operator().out (97).ratio (1).env (c.attack, c.decay, c.decay - 12, c.release, 99, 70, 0, 0).vel (2).keyRate (3);
    v.op[1] = Operator().out (c.body).ratio (1).env (c.attack, c.decay + 6, c.decay - 8, c.release, 99, 86, 0, 0).vel (6).keyRate (3)
                  .fadeHigh (40);
    v.op[2] = Operator().out (85).ratio (1).det (c.detuned ? 9 : 7).env (c.attack, c.decay + 4, c.decay - 10, c.release, 99, 64, 0, 0)
                  .vel (2).keyRate (3);
    // The bite of the pluck: a higher ratio that falls back quickly to a trace.
    v.op[3] = Operator().out (c.bite).ratio (c.biteRatio).env (c.attack, c.biteDecay, c.decay - 6, c.release, 99, 76, 0, 0).vel (7)
                  .keyRate (3).fadeHigh (60);
    v.op[4] = Operator().out (60).ratio (2).det (c.detuned ? 5 : 7).env (c.attack, c.decay + 8, c.decay - 10, c.release, 99, 60, 0, 0)
                  .vel (2).keyRate (3);
    v.op[5] = Operator().out (c.shine).ratio (1).env (c.attack, c.decay + 8, c.decay - 8, c.release, 99, 84, 0, 0).vel (6).keyRate (3)
                  .fadeHigh (40);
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
    v.op[0] = Operator().out (97).env (c.attack, c.decay, 40, 60, 99, 0, 0, 0).vel (3).keyRate (2);
    if (c.fixed)
        v.op[0].fixedHz (2, c.fixedFine);
    else
        v.op[0].ratio (c.carrierRatio);
    v.op[1] = Operator().out (c.index).ratio (c.modCoarse, c.modFine).env (c.attack, c.decay + c.modFade, 40, 60, 99, 0, 0, 0).vel (6)
                  .fadeHigh (60);
    v.op[2] = Operator().out (c.overtone).ratio (c.overtoneRatio, c.overtoneFine).env (c.attack, c.decay + 8, 40, 60, 99, 0, 0, 0).vel (3).keyRate (3)
                  .fadeHigh (50);
    v.op[3] = Operator().out (40).ratio (1).env (c.attack, c.decay + 20, 40, 60, 99, 0, 0, 0).vel (5);
    if (c.pitchDrop > 0)
        v.pitch = { 99, 72, 99, 99, 50 + c.pitchDrop, 50, 50, 50 };
    if (c.tremolo > 0)
    {
        v.lfoSpeed = 38;
        v.lfoAmpDepth = c.tremolo;
        v.op[0].am (1);
        v.op[2].am (1);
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
    v.op[1] = Operator().out (c.reed).ratio (c.reedRatio).env (c.attack - 5, 50, 40, 60, 99, 90, 86, 0).vel (4).fadeHigh (45);
    v.op[2] = Operator().out (c.formantLevel).ratio (c.formant).vel (1).fadeHigh (40);
    v.op[2].eg = breathEnv;
    v.op[3] = Operator().out (58).ratio (1).env (c.attack - 5, 50, 40, 60, 99, 80, 75, 0).vel (3);
    // Breath: a carrier phase-modulated by an operator that feeds back on itself until it is
    // noise.
    v.op[4] = Operator().out (c.breath).ratio (7).env (85, 60, 50, 60, 99, 80, 72, 0).vel (2).fadeHigh (40);
    v.op[5] = Operator().out (85).ratio (11).env (99, 99, 99, 60, 99, 99, 99, 0).fadeHigh (50);
    s.set (xparam::VBDP, c.vibrato).set (xparam::VBDL, 80).set (xparam::RVMX, 14).set (xparam::CHMX, 15);
    if (c.voices > 1)
        s.unison (c.voices, c.detune);
    return s;
}
} // namespace factory
