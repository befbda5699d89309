#pragma once

#include "FactorySound.h"

// DX sounds by family. Each recipe builds a voice from one FM principle and takes the few
// choices that make its variants sound different; the banks call them with names.
namespace factory
{
// The same sound filed under another category.
inline Sound as (Sound s, const char* category)
{
    s.category = category;
    return s;
}

// Electric piano: a 1:1 pair gives the body, whose modulator barks at the attack (the harder
// the key, the more) and keeps a little brightness while the note rings; a second 1:1
// carrier takes the tine's strike from a high-ratio modulator that is gone in a moment; a
// third pair adds the ring above the body, fading slower than the strike.
struct PianoChoice
{
    int tineRatio = 14;   // the strike's ratio (14: metallic tine, 3..7: reedier)
    int tineLevel = 60;   // how loud the strike is
    int bark = 80;        // 1:1 modulation at the attack
    int body = 90;        // what of it stays while the note rings (envelope level)
    int ring = 30;        // carrier decay rate: lower rings longer
    int shineRatio = 3;   // the upper ring's modulator
    int shineLevel = 58;
    int feedback = 3;     // on that modulator: above 4 it turns reedy
    int tremolo = 0;      // LFO amplitude modulation of the carriers
    int chorus = 25;
    int drive = 0;
};
Sound electricPiano (const char* name, const PianoChoice& c);

// Brass: a 1:1 sawtooth-like spectrum from feedback and a modulator whose envelope lags the
// carrier's, so the tone brightens after the attack as a player's lips do.
struct BrassChoice
{
    int attack = 70;      // carrier attack rate
    int lag = 55;         // modulator attack rate: lower is a slower swell of brightness
    int brightness = 86;  // modulator level
    int sustain = 86;     // the modulators' level while the note is held
    int feedback = 7;
    int detune = 1;       // spread of the section's carriers
    int octave = 70;      // an octave-up carrier
    int voices = 1;       // unison players
    int spread = 8;       // their detune
    int vibrato = 12;
    int filterCutoff = 0; // 0: no voice filter; else a low-pass with an envelope
};
Sound brass (const char* name, const BrassChoice& c);

// Bass: a 1:1 or 1:2 pair with feedback for the saw-like body, a modulator that decays
// quickly for the pluck, and a sub carrier an octave down.
struct BassChoice
{
    int modRatio = 1;      // 1: saw-like, 2: hollow, 3 or more: metallic pluck
    int pluck = 84;        // level of the plucking modulator
    int pluckDecay = 60;   // its decay rate
    int pluckSustain = 88; // the level it falls back to
    int edgeRatio = 1;     // the second modulator: 1 round, higher for a pick or a slap
    int edge = 70;
    int edgeDecay = 60;
    int feedback = 6;
    int sub = 62;          // level of the sub carrier (0: none)
    int sustain = 85;      // carrier sustain level
    int release = 70;
};
Sound bass (const char* name, const BassChoice& c);

// Bells: carriers and modulators at inharmonic ratios (the partials of a struck bar or bell
// are not multiples of one frequency).
struct BellChoice
{
    int ratioCoarse = 3, ratioFine = 50;     // the main modulator (3.5)
    int partialCoarse = 2, partialFine = 76; // a second, inharmonic carrier
    int partialLevel = 84;
    int strikeCoarse = 5, strikeFine = 40;   // a third carrier, high and shorter
    int strike = 66;
    int index = 72;     // brightness of the strike
    int ring = 30;      // carrier decay rate: lower rings longer
    int release = 40;
    int shimmer = 0;    // LFO amplitude modulation
};
Sound bell (const char* name, const BellChoice& c);

// Organ: every operator a carrier (algorithm 32) at the footages of drawbars; levels are the
// drawbars (each drawbar step about four levels). The envelope is a gate; a fast-decaying
// 2 2/3' partial adds the key's percussion.
struct OrganChoice
{
    int bars[6] = { 91, 99, 99, 91, 0, 83 };  // 16', 8', 5 1/3', 4', 2 2/3', 2'
    int percussion = 0;    // level of the decaying 2 2/3' (replaces that drawbar)
    int grit = 0;          // feedback on the 2' operator
    int vibrato = 4;       // LFO pitch depth
    int leslie = 30;       // a fast chorus
    int drive = 10;        // analog drive
};
Sound organ (const char* name, const OrganChoice& c);

// Pads and strings: 1:1 pairs in tune with slow envelopes and modulation that glows while the
// key is held; unison voices, chorus and reverb widen them.
struct PadChoice
{
    int attack = 45;       // carrier attack rate: lower is slower
    int release = 42;
    int modLevel = 72;     // brightness
    int modRatio = 1;      // 1 saw-like, 2 hollow, 3 nasal
    int feedback = 4;
    int octave = 60;       // level of the carrier an octave up
    int swell = 40;        // modulator attack rate (brightness swell)
    int voices = 2;
    int detune = 10;
    int chorus = 35;
    int vibrato = 0;
    int filterSweep = 0;   // LFO 2 on a low-pass filter
};
Sound pad (const char* name, const char* category, const PadChoice& c);

// Leads: one bright stack with delayed vibrato and echo.
struct LeadChoice
{
    int modRatio = 1;      // 1 saw-like (with feedback), 2 square-like, 3 nasal
    int index = 82;
    int feedback = 7;
    int bloom = 99;        // modulator attack rate
    int octaveLevel = 0;   // an octave-up carrier
    int portamento = 0;
    int echo = 20;
    int voices = 1;
};
Sound lead (const char* name, const LeadChoice& c);

// Plucked and struck strings: the modulators decay a little faster than the carriers; a
// second pair at a higher ratio gives the bite of the pluck.
struct PluckChoice
{
    int biteRatio = 3;
    int bite = 74;
    int biteDecay = 60;  // how soon the bite falls back
    int body = 80;
    int shine = 60;      // the 1:1 modulator of the octave carrier
    int feedback = 3;
    int attack = 99;
    int decay = 40;      // carrier decay rate
    int release = 55;
    int echo = 0;
    bool detuned = false;
};
Sound pluck (const char* name, const char* category, const PluckChoice& c);

// Percussion: short envelopes, a pitch envelope that drops at the strike, inharmonic or fixed
// frequencies for drums and mallets.
struct PercChoice
{
    int carrierRatio = 1;
    int modCoarse = 4, modFine = 0;
    int index = 65;
    int modFade = 15;      // how much sooner the modulator decays than the carrier
    int overtoneRatio = 4, overtoneFine = 0;  // a second carrier: the bar's or the drum's upper mode
    int overtone = 62;
    int attack = 99;
    int decay = 50;
    int pitchDrop = 0;     // pitch envelope start above the note (0: none)
    bool fixed = false;    // fixed-frequency carrier (drums), its frequency from fixedFine
    int fixedFine = 0;
    int tremolo = 0;
};
Sound percussion (const char* name, const PercChoice& c);

// Winds and voices: a carrier near the fundamental with a reed modulator, formant carriers
// at higher ratios, breath from a noisy feedback operator, vibrato.
struct WindChoice
{
    int reedRatio = 1;     // 1 saw-like, 2 odd harmonics (a clarinet's)
    int reed = 70;         // its level
    int formant = 3;       // ratio of the formant carrier
    int formantLevel = 80;
    int breath = 72;       // level of the noise carrier
    int attack = 55;
    int vibrato = 25;
    int voices = 1;
    int detune = 8;
};
Sound wind (const char* name, const char* category, const WindChoice& c);
} // namespace factory
