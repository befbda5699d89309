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

// Electric piano: pairs of 1:1 operators give the body, a high-ratio modulator that decays
// fast gives the tine's strike; velocity opens the tine.
struct PianoChoice
{
    int tineRatio = 14;   // the strike's ratio (14: metallic tine, 3..7: reedier)
    int tineLevel = 58;   // how loud the strike is
    int bodyLevel = 60;   // 1:1 modulation: warmth and bark
    int decay = 25;       // carrier decay rate: lower rings longer
    int tremolo = 0;      // LFO amplitude modulation of the carriers
    int chorus = 30;
};
Sound electricPiano (const char* name, const PianoChoice& c);

// Brass: a 1:1 sawtooth-like spectrum from feedback and a modulator whose envelope lags the
// carrier's, so the tone brightens after the attack as a player's lips do.
struct BrassChoice
{
    int attack = 70;      // carrier attack rate
    int lag = 55;         // modulator attack rate: lower is a slower swell of brightness
    int brightness = 86;  // modulator level
    int detune = 3;       // spread of the section's carriers
    int voices = 1;       // unison players
    int filterCutoff = 0; // 0: no voice filter; else a low-pass with an envelope
};
Sound brass (const char* name, const BrassChoice& c);

// Bass: a 1:1 or 1:2 pair with feedback for the saw-like body, a modulator that decays
// quickly for the pluck, and a sub carrier an octave down.
struct BassChoice
{
    int modRatio = 1;      // 1: saw-like, 2: hollow, 3 or more: metallic pluck
    int pluck = 80;        // level of the decaying modulator
    int pluckDecay = 60;   // its decay rate
    int feedback = 6;
    int sub = 70;          // level of the sub carrier (0: none)
    int sustain = 85;      // carrier sustain level
    int release = 70;
};
Sound bass (const char* name, const BassChoice& c);

// Bells: carriers and modulators at inharmonic ratios (the partials of a struck bar or bell
// are not multiples of one frequency); modulators decay faster than carriers, so the strike
// is bright and the ring pure.
struct BellChoice
{
    int ratioCoarse = 3, ratioFine = 50;  // the main modulator (3.5)
    int partialCoarse = 2, partialFine = 76; // a second, inharmonic carrier
    int index = 72;     // brightness of the strike
    int ring = 30;      // carrier decay rate: lower rings longer
    int release = 40;
    int shimmer = 0;    // LFO amplitude modulation
};
Sound bell (const char* name, const BellChoice& c);

// Organ: every operator a carrier (algorithm 32) at the footages of drawbars; levels are the
// drawbars. The envelope is a gate; a fast-decaying high partial adds the key's percussion.
struct OrganChoice
{
    int bars[6] = { 80, 99, 70, 80, 0, 60 };  // 16', 8', 5 1/3', 4', 2 2/3', 2'
    int percussion = 0;    // level of the decaying 2 2/3' click (replaces that drawbar)
    int vibrato = 4;       // LFO pitch depth
    int leslie = 30;       // a fast chorus
    int drive = 10;        // analog drive
};
Sound organ (const char* name, const OrganChoice& c);

// Pads and strings: detuned 1:1 pairs with slow envelopes and gentle modulation; unison,
// chorus and reverb widen them.
struct PadChoice
{
    int attack = 45;       // carrier attack rate: lower is slower
    int release = 42;
    int modLevel = 62;     // brightness
    int modRatio = 1;      // 1 saw-like, 2 hollow, 3 nasal
    int octave = 60;       // level of the carrier an octave up
    int swell = 40;        // modulator attack rate (brightness swell)
    int voices = 2;
    int detune = 20;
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
    int octaveLevel = 0;   // an octave-up carrier
    int portamento = 0;
    int echo = 20;
    int voices = 1;
};
Sound lead (const char* name, const LeadChoice& c);

// Plucked and struck strings: the modulator decays faster than the carrier; a second pair
// at a higher ratio gives the bite of the pluck.
struct PluckChoice
{
    int biteRatio = 3;
    int bite = 70;
    int body = 62;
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
    int decay = 50;
    int pitchDrop = 0;     // pitch envelope start above the note (0: none)
    bool fixed = false;    // fixed-frequency carrier (drums), its frequency from fixedFine
    int fixedFine = 0;
    int tremolo = 0;
};
Sound percussion (const char* name, const PercChoice& c);

// Winds and voices: a carrier near the fundamental, weak modulation, formant carriers at
// higher ratios, breath from a noisy feedback operator, vibrato.
struct WindChoice
{
    int formant = 3;       // ratio of the formant carrier
    int formantLevel = 80;
    int breath = 72;       // level of the noise carrier
    int attack = 55;
    int vibrato = 25;
    int voices = 1;
};
Sound wind (const char* name, const char* category, const WindChoice& c);
} // namespace factory
