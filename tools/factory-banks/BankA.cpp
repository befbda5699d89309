/*
 * Builds a bank of 32 sounds by filling small choice structs and handing each one, with a display
 * name, to a recipe function that returns a Sound. The sounds are appended one at a time, so the
 * order of the code is the order of the bank, and inserting one shifts the index of those after
 * it. A field that a block doesn't set keeps the default of its choice struct, so editing a
 * default also changes sounds here. Nothing is shared between calls, since each call fills a new
 * vector.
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
    // Empty braces build the recipe's choice struct from its defaults, so these eight sounds are
    // the plain recipes and follow any change to those defaults.
    b.push_back (electricPiano ("Tine Piano", {}));
    b.push_back (brass ("Brass Section", {}));
    b.push_back (bass ("Round Bass", {}));
    b.push_back (bell ("Glass Bells", {}));
    b.push_back (organ ("Drawbar Organ", {}));
    b.push_back (pad ("Warm Pad", "Pad", {}));
    b.push_back (lead ("Solo Lead", {}));
    b.push_back (pluck ("Nylon Pluck", "Pluck", {}));

    // Declared without braces, so a field left unset gets its value only from the struct itself. A
    // field added to PercChoice needs an initializer there.
    PercChoice marimba;
    marimba.index = 55;
    marimba.decay = 52;
    b.push_back (percussion ("Marimba", marimba));

    PianoChoice mellow;
    mellow.tineRatio = 7;
    mellow.tineLevel = 40;
    mellow.bodyLevel = 52;
    mellow.decay = 22;
    mellow.tremolo = 35;
    b.push_back (electricPiano ("Mellow Tines", mellow));

    BrassChoice horns;
    horns.attack = 45;
    horns.lag = 38;
    horns.brightness = 76;
    horns.detune = 2;
    b.push_back (brass ("Horn Swell", horns));

    BassChoice slap;
    slap.modRatio = 3;
    slap.pluck = 88;
    slap.pluckDecay = 75;
    slap.feedback = 5;
    slap.sub = 50;
    b.push_back (bass ("Slap Bass", slap));

    BellChoice tubular;
    // Coarse and fine work as a pair. In DX tuning the fine part adds hundredths of the coarse
    // ratio, so 1 and 75 give 1.75, while 3 and 0 give exactly 3. The zero is written out because
    // an unset fine part would keep its default.
    tubular.ratioCoarse = 1;
    tubular.ratioFine = 75;
    tubular.partialCoarse = 3;
    tubular.partialFine = 0;
    tubular.ring = 27;
    b.push_back (bell ("Tubular Bells", tubular));

    OrganChoice percussive;
    // Only bars 0, 2, 3 and 5 are replaced. Bars 1 and 4 keep the default registration of
    // OrganChoice, so the result depends on it.
    percussive.bars[0] = 0;
    percussive.bars[2] = 0;
    percussive.bars[3] = 85;
    percussive.bars[5] = 70;
    percussive.percussion = 85;
    b.push_back (organ ("Perc Organ", percussive));

    PadChoice ensemble;
    ensemble.attack = 50;
    ensemble.release = 45;
    ensemble.modLevel = 66;
    ensemble.octave = 40;
    ensemble.swell = 48;
    ensemble.voices = 3;
    ensemble.detune = 18;
    ensemble.vibrato = 10;
    b.push_back (pad ("String Ensemble", "Strings", ensemble));

    BrassChoice synth;
    synth.attack = 85;
    synth.lag = 70;
    synth.brightness = 88;
    synth.detune = 5;
    synth.voices = 2;
    synth.filterCutoff = 72;
    // The brass recipe takes no category argument, unlike pad, pluck and wind, so as() supplies
    // "Synth" for this one.
    b.push_back (as (brass ("Synth Brass", synth), "Synth"));

    PluckChoice clav;
    clav.biteRatio = 4;
    clav.bite = 85;
    clav.body = 80;
    clav.decay = 55;
    clav.release = 80;
    b.push_back (pluck ("Funky Clav", "Keys", clav));

    PluckChoice harp;
    harp.biteRatio = 6;
    harp.bite = 58;
    harp.body = 42;
    harp.decay = 35;
    harp.release = 45;
    b.push_back (pluck ("Concert Harp", "Pluck", harp));

    PercChoice kalimba;
    kalimba.modCoarse = 7;
    kalimba.index = 60;
    kalimba.decay = 48;
    b.push_back (percussion ("Kalimba", kalimba));

    PianoChoice bright;
    bright.tineRatio = 5;
    bright.tineLevel = 66;
    bright.bodyLevel = 68;
    bright.decay = 30;
    bright.chorus = 0;
    b.push_back (as (electricPiano ("Bright Piano", bright), "Keys"));

    WindChoice flute;
    flute.formant = 2;
    flute.formantLevel = 74;
    flute.breath = 78;
    flute.attack = 60;
    flute.vibrato = 22;
    b.push_back (wind ("Breathy Flute", "Lead", flute));

    WindChoice choir;
    choir.formant = 3;
    choir.formantLevel = 86;
    choir.breath = 60;
    choir.attack = 45;
    choir.vibrato = 18;
    choir.voices = 3;
    b.push_back (wind ("Ooh Choir", "Vox", choir));

    PercChoice logDrum;
    // A ratio of 1.41 is close to the square root of 2, so the sidebands fall between the
    // harmonics and the tone is more drum than string.
    logDrum.modCoarse = 1;
    logDrum.modFine = 41;
    logDrum.index = 50;
    logDrum.decay = 58;
    logDrum.pitchDrop = 8;
    b.push_back (percussion ("Log Drum", logDrum));

    PadChoice sweep;
    sweep.attack = 40;
    sweep.release = 40;
    sweep.modLevel = 70;
    sweep.modRatio = 2;
    sweep.octave = 55;
    sweep.swell = 30;
    sweep.detune = 25;
    sweep.filterSweep = 45;
    b.push_back (pad ("Sweep Pad", "Pad", sweep));

    BassChoice sub;
    sub.pluck = 50;
    sub.pluckDecay = 50;
    sub.feedback = 0;
    sub.sub = 80;
    sub.sustain = 92;
    sub.release = 72;
    b.push_back (bass ("Sub Bass", sub));

    PercChoice vibes;
    vibes.index = 45;
    vibes.decay = 40;
    vibes.tremolo = 35;
    b.push_back (percussion ("Vibraphone", vibes));

    BellChoice musicBox;
    musicBox.ratioCoarse = 5;
    musicBox.ratioFine = 0;
    musicBox.partialCoarse = 3;
    musicBox.partialFine = 0;
    musicBox.index = 60;
    musicBox.ring = 42;
    musicBox.release = 45;
    b.push_back (bell ("Music Box", musicBox));

    LeadChoice square;
    // With the carrier at 1, a modulator at 2 puts sidebands at 1 + 2 = 3, 1 + 4 = 5 and so on,
    // and the lower ones fold back onto 1 and 3. Only odd harmonics remain, as in a square wave.
    square.modRatio = 2;
    square.index = 78;
    square.feedback = 0;
    square.echo = 25;
    b.push_back (lead ("Square Lead", square));

    PluckChoice harpsichord;
    harpsichord.biteRatio = 5;
    harpsichord.bite = 80;
    harpsichord.body = 75;
    harpsichord.decay = 45;
    harpsichord.release = 72;
    harpsichord.detuned = true;
    b.push_back (pluck ("Harpsichord", "Keys", harpsichord));

    PercChoice steel;
    steel.modCoarse = 2;
    steel.index = 62;
    steel.decay = 42;
    steel.pitchDrop = 3;
    b.push_back (percussion ("Steel Drum", steel));

    // Sample-and-hold on the pitch, echoed: a sound effect rather than an instrument.
    PadChoice space;
    space.attack = 60;
    space.modRatio = 3;
    space.modLevel = 66;
    // Kept in a named local because the LFO fields belong to the finished voice, not to PadChoice.
    // These edits must come before push_back, which stores a copy that later changes to the local
    // would not reach.
    Sound spaceSweep = pad ("Space Sweep", "FX", space);
    spaceSweep.voice.lfoWave = 5;
    spaceSweep.voice.lfoSpeed = 60;
    spaceSweep.voice.lfoPitchDepth = 30;
    spaceSweep.set (xparam::DLMX, 35).set (xparam::DLFB, 45);
    b.push_back (spaceSweep);

    PluckChoice echo;
    echo.bite = 72;
    echo.body = 60;
    echo.decay = 50;
    echo.release = 60;
    echo.echo = 35;
    b.push_back (pluck ("Echo Pluck", "Pluck", echo));
    return b;
}
} // namespace factory
