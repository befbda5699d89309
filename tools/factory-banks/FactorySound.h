#pragma once

#include "engine/fmx/FmxProgram.h"
#include "engine/params/ExtendedParameters.h"
#include "patches/PatchRecord.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The words the factory sounds are written in: a DX7 voice as a player programs it on the
// panel (operators 1 to 6, algorithms 1 to 32, values as the panel shows them), the extended
// settings by row, and an FMX program for the sounds that carry one.
namespace factory
{
// Four rates and four levels, 0..99, as the DX7 envelope has them.
struct Envelope
{
    int r1 = 99, r2 = 99, r3 = 99, r4 = 99;
    int l1 = 99, l2 = 99, l3 = 99, l4 = 0;
};

struct Operator
{
    Envelope eg;
    int level = 0;          // output level 0..99
    int coarse = 1;         // ratio: 0 = 0.5, 1..31; fixed: 0..3 = 1, 10, 100, 1000 Hz
    int fine = 0;           // ratio * (1 + fine / 100); fixed: * 10^(fine / 100)
    int detune = 7;         // 0..14, 7 = none
    bool fixed = false;
    int velocity = 0;       // key velocity sensitivity 0..7
    int rateScaling = 0;    // 0..7: higher keys run the envelope faster
    int ampMod = 0;         // 0..3
    int breakPoint = 39;    // 0..99, 39 = C3
    int leftDepth = 0, rightDepth = 0;
    int leftCurve = 0, rightCurve = 0;  // 0 -LIN, 1 -EXP, 2 +EXP, 3 +LIN

    Operator& out (int v) { level = v; return *this; }
    Operator& ratio (int c, int f = 0) { coarse = c; fine = f; fixed = false; return *this; }
    Operator& fixedHz (int range, int f) { coarse = range; fine = f; fixed = true; return *this; }
    Operator& env (int a, int b, int c, int d, int la, int lb, int lc, int ld)
    {
        eg = { a, b, c, d, la, lb, lc, ld };
        return *this;
    }
    Operator& vel (int v) { velocity = v; return *this; }
    Operator& det (int d) { detune = d; return *this; }
    Operator& keyRate (int r) { rateScaling = r; return *this; }
    Operator& am (int a) { ampMod = a; return *this; }
    // Softer from F4 up, linearly: `depth` 40 takes 24 dB off at C7. How FM sounds keep their
    // highest keys clean: a modulator's sidebands, or a carrier's high ratio, would otherwise
    // run past the top of the band there.
    Operator& fadeHigh (int depth) { return scale (48, 0, 0, depth, 0); }
    // Level scaling around the break point: depth and curve below it and above it.
    Operator& scale (int point, int left, int lCurve, int right, int rCurve)
    {
        breakPoint = point;
        leftDepth = left;
        leftCurve = lCurve;
        rightDepth = right;
        rightCurve = rCurve;
        return *this;
    }
};

struct Voice
{
    int algorithm = 1;  // 1..32
    int feedback = 0;   // 0..7
    Operator op[6];     // op[0] is operator 1
    Envelope pitch { 99, 99, 99, 99, 50, 50, 50, 50 };
    int lfoSpeed = 35, lfoDelay = 0, lfoPitchDepth = 0, lfoAmpDepth = 0;
    bool lfoKeySync = false;
    int lfoWave = 4;    // 0 triangle, 1 saw down, 2 saw up, 3 square, 4 sine, 5 sample and hold
    int pitchModSens = 3;
    int transpose = 24; // 24 = C3, no transpose
    bool oscKeySync = true;
};

// The 155 voice bytes, named.
void writeVoiceBytes (const Voice& voice, const std::string& name, uint8_t* bytes);

struct Sound
{
    std::string name;      // 1..16 printable characters
    std::string category;  // one of the patch categories
    Voice voice;
    std::vector<std::pair<int, int>> settings;  // extended rows and their values
    std::optional<xdsp::FmxProgram> fmx;

    Sound (std::string n, std::string c) : name (std::move (n)), category (std::move (c)) {}
    Sound& set (int row, int value)
    {
        settings.emplace_back (row, value);
        return *this;
    }
    // Unison layers panned apart: each channel hears one of two, so they never cancel there.
    Sound& unison (int voices, int detune)
    {
        return set (xparam::VUNI, voices).set (xparam::VDET, detune).set (xparam::VWID, 100);
    }
};

// Every sound's master level moved by its entry (tenths of a dB), so that the bank's sounds
// sit at one loudness: sustained sounds by the BS.1770 loudness of a C major chord, struck
// and plucked ones by its loudest 400 ms. A name the bank lacks, or a sound without an entry,
// is a mistake in the bank's code: the generator stops.
void setLevels (std::vector<Sound>& bank, const std::vector<std::pair<const char*, int>>& levels);

// The record a bank stores for the sound: the voice with all operators on, the extended
// values from their defaults with the sound's settings applied, the default user wave, and
// the FMX program's bytes.
xdsp::PatchRecord recordOf (const Sound& sound);

//==============================================================================
// FMX programs.

// A program with every unit off, no routing, and envelopes that hold at full level.
xdsp::FmxProgram silentProgram (const std::string& name);

struct Point
{
    float ms;
    float level;
    float slope = 0.5f;  // 0.5 straight, above faster (exponential), below slower
};

// Envelope `unit` through the points; while the key is held it stops at point `sustain` (or
// loops back to after point `loopStart` when that lies before it).
void setEnvelope (xdsp::FmxProgram& program, int unit, const std::vector<Point>& points, int sustain, int loopStart = -1);

// Operator `unit` (0..5 for A..F) on with its ratio, wave, output level and pan.
void setOperator (xdsp::FmxProgram& program, int unit, float ratio, int wave, int outLevel, int pan = 0,
                  float offsetHz = 0.0f);

// Phase modulation from unit `from` into operator `to` (feedback when they are the same).
void modulate (xdsp::FmxProgram& program, int from, int to, int amount);

// Global byte `index` (an xdsp::FmxGlobal); a signed global takes its negative values too.
void setGlobal (xdsp::FmxProgram& program, int index, int value);

// LFO 1 on the pitch: its depth there, its rate and its delay.
void vibrato (xdsp::FmxProgram& program, int depth, int rate, int delay);
} // namespace factory
