#pragma once

#include "FactorySound.h"

// FMX sounds by family: each carries an FMX program that uses the dual filter Z, the noise
// unit X and the multi-point envelopes, so that the factory banks show what the DX voice
// alone cannot do.
namespace factory
{
// Subtractive: sawtooth or pulse operators a little apart into the Z filter, whose cutoff an
// envelope sweeps; optional sub operator, FM bite and noise, and a low-pass that velocity
// opens.
struct AnalogChoice
{
    int wave = 5;               // 5 sawtooth, 4 rounded square, 8 pulse-like
    int oscillators = 2;        // 1..3, detuned against each other
    float detuneHz = 0.8f;
    int cutoff = 35;            // Z cutoff 0..100
    int resonance = 40;
    int envAmount = 45;         // cutoff envelope depth, -100..100
    int mode = 0;               // Z response: 0 low-pass, 50 band-pass, 100 high-pass
    float filterDecayMs = 400.0f, filterSustain = 0.3f;
    float attackMs = 2.0f, decayMs = 300.0f, sustain = 0.8f, releaseMs = 250.0f;
    int sub = 0;                // a sine an octave below
    int bite = 0;               // FM from a decaying operator at ratio 2
    int noise = 0;              // noise into the filter
    int lfoToCutoff = 0;        // LFO 1 on the cutoff
    int voices = 1;             // unison layers
    int spread = 10;            // their detune
    int echo = 0;
    int reverb = 15;
    int velocity = 0;           // how far velocity opens the voice's low-pass (0: none)
    int velocityCutoff = 70;    // where that low-pass sits before velocity opens it
};
Sound analog (const char* name, const char* category, const AnalogChoice& c);

// Drums and hits made of noise and pitch: the X unit's noise through Z, an operator whose
// pitch envelope drops for the body.
enum class Drum
{
    kick,
    snare,
    closedHat,
    openHat,
    clap,
    tom,
    shaker,
    tambourine,
    zap,
};
Sound drum (const char* name, Drum kind);

// Breath: a tone from one or two operators (formant waves for voices), with band-passed noise
// that follows the key, and delayed vibrato.
struct BreathChoice
{
    int wave = 1;              // the tone's wave
    int formantWave = 0;       // 19..25 formant waves, 0 none
    int toneLevel = 75;
    int formantLevel = 60;     // a voice's formants stand above its fundamental
    int noise = 60;            // breath noise
    int noiseBand = 60;        // band-pass centre of the breath, 0..100
    int vibrato = 15;          // LFO 1 on pitch
    float attackMs = 80.0f, releaseMs = 300.0f;
    int voices = 1;
    int chorus = 20;
    int reverb = 14;
};
Sound breath (const char* name, const char* category, const BreathChoice& c);

// Motion: carriers at 1 and 2 modulated by operators whose envelopes loop while the key is
// held, through a low-pass filter that an LFO moves: pads and textures that keep changing.
struct MotionChoice
{
    float loopMs = 400.0f;     // length of one modulator cycle
    int depth = 35;            // modulation amount
    int ratio = 2;             // modulator ratio
    int cutoff = 55;
    int lfoToCutoff = 30;
    int lfoRate = 25;
    float attackMs = 600.0f, releaseMs = 1200.0f;
    int voices = 2;
    int reverb = 40;
    int echo = 0;
    int wave = 1;              // carrier wave
};
Sound motion (const char* name, const char* category, const MotionChoice& c);

// Struck and bowed metal: operators at inharmonic ratios, their modulators decaying first,
// and a resonant filter that colours the ring.
struct MetalChoice
{
    float modRatio = 3.5f;
    float partialRatio = 2.76f;
    int index = 35;
    float ringMs = 2500.0f;
    int filterMode = 70;
    int cutoff = 60;
    int resonance = 45;
    float attackMs = 1.0f;
    int reverb = 35;
};
Sound metal (const char* name, const char* category, const MetalChoice& c);

// A build-up for the end of a phrase: noise and a sawtooth whose pitch, filter and level
// climb for three seconds while the key is held.
Sound riser (const char* name);
} // namespace factory
