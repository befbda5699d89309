/*
 * Builds 32 DX sounds in code and returns them by value in one vector, in the order they are
 * pushed. For each sound a Choice struct takes the settings that differ, a recipe function turns
 * it into a Sound, and push_back stores the result. The first eight calls use eight different
 * recipes; percussion and wind join further down. A sound that needs more than its recipe offers
 * is edited in a local before it is stored. At the end a table keyed by sound name sets the levels
 * of the whole vector.
 */
#include "DxRecipes.h"
#include "FactoryBanks.h"

#include "engine/params/ExtendedParameters.h"

// Bank A, the default bank: one sound of every family first, then their variants.
namespace factory
{
std::vector<Sound> bankA()
{
    std::vector<Sound> b;
    // Empty braces pass a Choice with nothing changed, so this is the recipe's base sound. Fields
    // that a named Choice leaves unassigned also keep their starting values, so changing a default
    // in a Choice struct changes every sound that does not set that field.
    b.push_back (electricPiano ("Tine Piano", {}));
    b.push_back (brass ("Brass Section", {}));
    BassChoice round;
    round.feedback = 3;
    round.sub = 68;
    round.sustain = 90;
    b.push_back (bass ("Round Bass", round));
    b.push_back (bell ("Glass Bells", {}));
    b.push_back (organ ("Drawbar Organ", {}));
    b.push_back (pad ("Warm Pad", "Pad", {}));
    b.push_back (lead ("Solo Lead", {}));
    PluckChoice nylon;
    nylon.bite = 66;
    nylon.body = 80;
    b.push_back (pluck ("Nylon Pluck", "Pluck", nylon));

    PercChoice marimba;
    marimba.index = 55;
    marimba.decay = 48;
    b.push_back (percussion ("Marimba", marimba));

    PianoChoice mellow;
    mellow.tineLevel = 46;
    mellow.bark = 78;
    mellow.body = 90;
    mellow.ring = 20;
    mellow.body = 90;
    mellow.shineRatio = 1;
    mellow.shineLevel = 46;
    mellow.tremolo = 40;
    mellow.tineRatio = 7;
    mellow.chorus = 30;
    b.push_back (electricPiano ("Mellow Tines", mellow));

    BrassChoice horns;
    // Attack is a DX rate, not a time: a higher number is faster. At 45 the horns swell in, while
    // Synth Brass below starts far sooner at 85.
    horns.attack = 45;
    horns.lag = 38;
    horns.brightness = 80;
    horns.octave = 55;
    b.push_back (brass ("Horn Swell", horns));

    // The slap: the thumb's pop is a high modulator that is gone in a moment.
    BassChoice slap;
    slap.pluck = 86;
    slap.pluckDecay = 72;
    slap.pluckSustain = 84;
    slap.edgeRatio = 5;
    slap.edge = 84;
    // Also a rate, so the high value is what makes the pop short; lowering it would let the edge
    // ring on into the note.
    slap.edgeDecay = 75;
    slap.sub = 40;
    b.push_back (bass ("Slap Bass", slap));

    // A tube's partials: 1, 2.76 and 5.4 times the lowest.
    BellChoice tubular;
    // A DX ratio is coarse times (1 + fine / 100), so fine scales the coarse step instead of
    // adding hundredths to it. The partial is 2 x 1.38 = 2.76 and the strike 5 x 1.08 = 5.4.
    // Entering 2.76 as coarse 2 and fine 76 would give 3.52.
    tubular.ratioCoarse = 1;
    tubular.ratioFine = 75;
    tubular.partialCoarse = 2;
    tubular.partialFine = 38;
    tubular.strikeCoarse = 5;
    tubular.strikeFine = 8;
    tubular.ring = 27;
    b.push_back (bell ("Tubular Bells", tubular));

    OrganChoice percussive;
    const int percussiveBars[6] = { 0, 99, 0, 95, 0, 87 };
    // A C array cannot be assigned as a whole, so the six values are copied over those the struct
    // starts with. The 6 here has to match the array's length, as nothing derives one from the
    // other.
    std::copy (percussiveBars, percussiveBars + 6, percussive.bars);
    percussive.percussion = 90;
    b.push_back (organ ("Perc Organ", percussive));

    PadChoice ensemble;
    ensemble.attack = 50;
    ensemble.release = 45;
    ensemble.modLevel = 80;
    ensemble.feedback = 6;
    ensemble.octave = 55;
    ensemble.swell = 48;
    ensemble.voices = 2;
    ensemble.detune = 8;
    ensemble.vibrato = 10;
    b.push_back (pad ("String Ensemble", "Strings", ensemble));

    BrassChoice synth;
    synth.attack = 85;
    synth.lag = 70;
    synth.brightness = 88;
    synth.feedback = 5;
    synth.octave = 0;
    synth.detune = 2;
    synth.voices = 2;
    synth.spread = 10;
    synth.vibrato = 0;
    synth.filterCutoff = 64;
    // brass() takes no group name, unlike pad(), pluck() and wind(), so as() files the finished
    // sound under "Synth". Its name stays as it was, which the level table relies on.
    b.push_back (as (brass ("Synth Brass", synth), "Synth"));

    PluckChoice clav;
    clav.biteRatio = 3;
    clav.bite = 86;
    clav.biteDecay = 55;
    clav.body = 84;
    clav.shine = 70;
    clav.feedback = 5;
    clav.decay = 50;
    clav.release = 80;
    b.push_back (pluck ("Funky Clav", "Keys", clav));

    PluckChoice harp;
    harp.biteRatio = 4;
    harp.bite = 60;
    harp.body = 78;
    harp.shine = 56;
    harp.decay = 33;
    harp.release = 25;
    b.push_back (pluck ("Concert Harp", "Pluck", harp));

    PercChoice kalimba;
    kalimba.modCoarse = 7;
    kalimba.index = 60;
    kalimba.overtoneRatio = 5;
    kalimba.overtoneFine = 90;
    kalimba.decay = 48;
    b.push_back (percussion ("Kalimba", kalimba));

    PianoChoice bright;
    bright.tineRatio = 7;
    bright.tineLevel = 66;
    bright.bark = 82;
    bright.body = 88;
    bright.ring = 48;
    bright.shineRatio = 4;
    bright.chorus = 0;
    b.push_back (as (electricPiano ("Bright Piano", bright), "Keys"));

    WindChoice flute;
    flute.reed = 60;
    flute.formant = 2;
    flute.formantLevel = 74;
    flute.breath = 78;
    flute.attack = 60;
    flute.vibrato = 22;
    b.push_back (wind ("Alto Flute", "Lead", flute));

    WindChoice choir;
    choir.formant = 3;
    choir.formantLevel = 86;
    choir.breath = 60;
    choir.attack = 45;
    choir.vibrato = 18;
    choir.voices = 2;
    choir.detune = 6;
    b.push_back (wind ("Ooh Choir", "Vox", choir));

    PercChoice logDrum;
    // The ratio is 1 x 1.41 = 1.41, not a whole number, so against a carrier at 1 the sidebands
    // fall between the harmonics: 1 + 1.41 = 2.41, and 1 - 1.41 folds back to 0.41. That gives a
    // struck, woody tone.
    logDrum.modCoarse = 1;
    logDrum.modFine = 41;
    logDrum.index = 50;
    logDrum.modFade = 8;
    logDrum.overtoneRatio = 2;
    logDrum.overtoneFine = 40;
    logDrum.decay = 58;
    logDrum.pitchDrop = 8;
    b.push_back (percussion ("Log Drum", logDrum));

    PadChoice sweep;
    sweep.attack = 40;
    sweep.release = 40;
    sweep.modLevel = 76;
    sweep.modRatio = 2;
    sweep.octave = 55;
    sweep.swell = 30;
    sweep.detune = 12;
    sweep.filterSweep = 45;
    b.push_back (pad ("Sweep Pad", "Pad", sweep));

    BassChoice sub;
    sub.pluck = 50;
    sub.pluckDecay = 50;
    sub.pluckSustain = 70;
    sub.edge = 50;
    sub.feedback = 0;
    sub.sub = 80;
    sub.sustain = 92;
    sub.release = 72;
    b.push_back (bass ("Sub Bass", sub));

    PercChoice vibes;
    vibes.index = 45;
    vibes.decay = 34;
    vibes.tremolo = 30;
    b.push_back (percussion ("Vibraphone", vibes));

    // A comb tooth: its second mode lies far above the first.
    BellChoice musicBox;
    musicBox.ratioCoarse = 5;
    musicBox.ratioFine = 0;
    // The partial lands at 4 x 1.35 = 5.4 and the strike at 9 x 1.20 = 10.8.
    musicBox.partialCoarse = 4;
    musicBox.partialFine = 35;
    musicBox.strikeCoarse = 9;
    musicBox.strikeFine = 20;
    musicBox.index = 60;
    musicBox.ring = 42;
    musicBox.release = 45;
    b.push_back (bell ("Music Box", musicBox));

    LeadChoice square;
    // With the carrier at 1, a modulator at 2 gives odd harmonics only, as in a square wave: 1 + 2
    // = 3, 1 + 4 = 5, and 1 - 2 folds back onto 1. Feedback 0 below keeps the modulator a plain
    // sine.
    square.modRatio = 2;
    square.index = 86;
    square.octaveLevel = 40;
    square.voices = 2;
    square.feedback = 0;
    square.echo = 25;
    b.push_back (lead ("Square Lead", square));

    PluckChoice harpsichord;
    harpsichord.biteRatio = 5;
    harpsichord.bite = 82;
    harpsichord.biteDecay = 45;
    harpsichord.body = 84;
    harpsichord.shine = 76;
    harpsichord.feedback = 6;
    harpsichord.decay = 44;
    harpsichord.release = 72;
    harpsichord.detuned = true;
    b.push_back (pluck ("Harpsichord", "Keys", harpsichord));

    // A pan's note: tuned partials at 1, 2 and 3 and a quick ping.
    PercChoice steel;
    // Partials 2 and 3 are set here; the 1 comes from carrierRatio, which is left at its starting
    // value.
    steel.modCoarse = 2;
    steel.index = 70;
    steel.modFade = 8;
    steel.overtoneRatio = 3;
    steel.overtone = 84;
    steel.decay = 38;
    steel.pitchDrop = 3;
    b.push_back (percussion ("Steel Drum", steel));

    // A slow triangle on the pitch and a filter that sweeps against it, echoed: a sound
    // effect rather than an instrument.
    PadChoice space;
    space.attack = 60;
    space.modRatio = 3;
    space.modLevel = 70;
    space.filterSweep = 60;
    // The sound is held in a local because its LFO is set after the recipe has run. push_back
    // stores a copy, so a voice field changed after that call would not reach the bank.
    Sound spaceSweep = pad ("Space Sweep", "FX", space);
    spaceSweep.voice.lfoWave = 0;
    spaceSweep.voice.lfoSpeed = 18;
    spaceSweep.voice.lfoPitchDepth = 40;
    // The returned value is dropped, so this line depends on set() changing spaceSweep itself and
    // handing the same sound on to the next call.
    spaceSweep.set (xparam::DLMX, 35).set (xparam::DLFB, 45);
    b.push_back (spaceSweep);

    PluckChoice echo;
    echo.biteRatio = 5;
    echo.bite = 80;
    echo.body = 84;
    echo.decay = 40;
    echo.release = 60;
    echo.echo = 42;
    b.push_back (pluck ("Echo Pluck", "Pluck", echo));
    // Each sound's level in tenths of a dB, as measured against the rest of the library.
    setLevels (b, {
        { "Tine Piano", 10 }, { "Brass Section", 6 }, { "Round Bass", 60 }, { "Glass Bells", 10 },
        { "Drawbar Organ", -112 }, { "Warm Pad", 8 }, { "Solo Lead", 29 }, { "Nylon Pluck", -21 },
        { "Marimba", 11 }, { "Mellow Tines", -17 }, { "Horn Swell", 9 }, { "Slap Bass", 83 },
        { "Tubular Bells", 11 }, { "Perc Organ", -96 }, { "String Ensemble", 19 }, { "Synth Brass", 13 },
        { "Funky Clav", 13 }, { "Concert Harp", 25 }, { "Kalimba", 10 }, { "Bright Piano", -11 },
        { "Alto Flute", 9 }, { "Ooh Choir", 1 }, { "Log Drum", 59 }, { "Sweep Pad", -24 }, { "Sub Bass", 34 },
        { "Vibraphone", 31 }, { "Music Box", -20 }, { "Square Lead", -3 }, { "Harpsichord", -11 },
        { "Steel Drum", -50 }, { "Space Sweep", -6 }, { "Echo Pluck", -28 }
    });
    // The levels go in after the last push_back, because setLevels works on the vector as it
    // stands. Its pairs carry names, not positions, so renaming a sound means changing its table
    // entry too. In tenths of a dB, 83 is +8.3 dB and -112 is -11.2 dB.
    return b;
}
} // namespace factory
