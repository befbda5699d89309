/*
 * Builds a list of 32 synth programs and returns it by value. Each program starts from a recipe
 * (analog, breath, drum, motion, metal or riser) that turns a name, and usually a category and a
 * small struct of choices, into a Sound. Some Sounds are then edited directly through their fmx
 * program or with set before being appended. Once the list is complete, a table keyed by program
 * name gives each one its level, so a name appears twice here, at the recipe call and in the
 * table, and both spellings have to agree.
 */
#include "FactoryBanks.h"
#include "FmxRecipes.h"

#include "engine/params/ExtendedParameters.h"

// Bank D: more FMX programs, the families of bank C in other voicings.
namespace factory
{
// Takes no input and keeps no state between calls, so each call builds the whole bank afresh. The
// order of the push_back calls is the order of the programs in the result; the level table follows
// the same order to ease comparison, but its entries carry names.
std::vector<Sound> bankD()
{
    std::vector<Sound> b;

    // A choice struct is filled in before its recipe call; a field not assigned here keeps
    // whatever its type starts it with, so changing a default there also changes the programs that
    // leave that field out.
    AnalogChoice mono;
    mono.oscillators = 1;
    mono.cutoff = 32;
    mono.resonance = 65;
    mono.envAmount = 55;
    mono.filterDecayMs = 300.0f;
    mono.filterSustain = 0.35f;
    mono.decayMs = 500.0f;
    mono.sustain = 0.4f;
    mono.attackMs = 1.0f;
    mono.releaseMs = 90.0f;
    mono.sub = 30;
    mono.bite = 40;
    mono.velocity = 45;
    b.push_back (analog ("Mono Bass", "Bass", mono));

    AnalogChoice softPad;
    softPad.wave = 8;
    // Two tones 0.4 Hz apart beat once every 2.5 seconds, slow enough to be heard as drift rather
    // than as two pitches.
    softPad.detuneHz = 0.4f;
    softPad.cutoff = 45;
    softPad.resonance = 15;
    softPad.envAmount = 20;
    softPad.filterDecayMs = 1800.0f;
    softPad.filterSustain = 0.7f;
    softPad.attackMs = 500.0f;
    softPad.decayMs = 1000.0f;
    softPad.sustain = 0.9f;
    softPad.releaseMs = 1400.0f;
    softPad.voices = 2;
    softPad.lfoToCutoff = 8;
    softPad.reverb = 45;
    b.push_back (analog ("Soft Analog Pad", "Pad", softPad));

    AnalogChoice fat;
    fat.oscillators = 3;
    fat.detuneHz = 2.2f;
    fat.cutoff = 66;
    fat.sub = 50;
    fat.resonance = 40;
    fat.envAmount = 30;
    fat.releaseMs = 250.0f;
    fat.voices = 2;
    fat.echo = 18;
    b.push_back (analog ("Fat Lead", "Lead", fat));

    BreathChoice ocarina;
    ocarina.noise = 30;
    ocarina.noiseBand = 60;
    ocarina.vibrato = 12;
    ocarina.attackMs = 40.0f;
    b.push_back (breath ("Ocarina", "Lead", ocarina));

    // Lower and longer than the kick of bank C.
    Sound deep = drum ("Deep Kick", Drum::kick);
    // Edits to a built program come after drum, whose own settings they replace, and before
    // push_back, so that the stored copy carries them.
    setGlobal (*deep.fmx, xdsp::FmxGlobal::pitchEnvAmount, 48);
    // Envelope times are in milliseconds and the index counts from 0, so time[1] is the second
    // segment: here a fall of 0.65 seconds.
    deep.fmx->envelopes[0].time[1] = 650.0f;
    b.push_back (deep);

    // A snare with the noise band higher and shorter: the rim.
    Sound rim = drum ("Rim Shot", Drum::snare);
    setGlobal (*rim.fmx, xdsp::FmxGlobal::filterCutoff, 88);
    // Envelope 6 shapes the noise, so this shortens the noise alone and leaves the other envelopes
    // as the snare recipe set them.
    rim.fmx->envelopes[6].time[1] = 120.0f;
    // A ratio that is not a whole number puts partials off the harmonic series, which gives a
    // knock rather than a note.
    rim.fmx->ratio[1] = 2.3f;
    b.push_back (rim);

    Sound pedal = drum ("Pedal Hat", Drum::closedHat);
    setGlobal (*pedal.fmx, xdsp::FmxGlobal::filterCutoff, 81);
    // Units 0 and 1 and the noise envelope 6 are shortened together; one left out would keep the
    // recipe's time and ring on after the others had stopped.
    for (const int unit : { 0, 1, 6 })
        pedal.fmx->envelopes[unit].time[1] = 60.0f;
    b.push_back (pedal.set (xparam::CLGN, 120));

    // One burst of noise, higher: a snap rather than a clap.
    Sound snap = drum ("Finger Snap", Drum::shaker);
    // Replaces the whole noise envelope instead of one time: up to full in 0.3 ms, then down to
    // zero in 70 ms. With a single rise there is a single burst.
    setEnvelope (*snap.fmx, 6, { { 0.3f, 1.0f }, { 70.0f, 0.0f, 0.8f }, { 30.0f, 0.0f } }, 1);
    setGlobal (*snap.fmx, xdsp::FmxGlobal::filterMode1, 50);
    setGlobal (*snap.fmx, xdsp::FmxGlobal::filterMode2, 50);
    setGlobal (*snap.fmx, xdsp::FmxGlobal::filterCutoff, 80);
    b.push_back (snap.set (xparam::CLGN, 120));

    MotionChoice evolving;
    // The 1200 ms attack covers three quarters of the first 1600 ms loop, so the motion emerges
    // while the pad is still fading in.
    evolving.loopMs = 1600.0f;
    evolving.depth = 40;
    evolving.ratio = 3;
    evolving.cutoff = 50;
    evolving.lfoToCutoff = 10;
    evolving.lfoRate = 18;
    evolving.attackMs = 1200.0f;
    evolving.releaseMs = 1800.0f;
    evolving.voices = 2;
    b.push_back (motion ("Evolving Pad", "Pad", evolving));

    MetalChoice temple;
    // Neither ratio is whole, so the partials do not line up as harmonics and the ring sounds like
    // struck metal.
    temple.modRatio = 1.7f;
    temple.partialRatio = 4.2f;
    temple.index = 38;
    temple.ringMs = 3000.0f;
    temple.filterMode = 50;
    temple.cutoff = 58;
    temple.resonance = 50;
    b.push_back (metal ("Temple Bell", "Bell", temple));

    AnalogChoice bright;
    bright.wave = 9;
    bright.oscillators = 2;
    bright.cutoff = 64;
    bright.resonance = 20;
    bright.envAmount = 50;
    bright.filterDecayMs = 300.0f;
    bright.filterSustain = 0.05f;
    bright.attackMs = 1.0f;
    bright.decayMs = 2000.0f;
    // With no sustain a held key still dies away over the 2000 ms decay. The filter has already
    // closed to 0.05 after 300 ms, which leaves a bright attack on a darker tail.
    bright.sustain = 0.0f;
    bright.releaseMs = 400.0f;
    bright.echo = 12;
    bright.velocity = 45;
    b.push_back (analog ("Bright Pluck", "Pluck", bright));

    AnalogChoice rubber;
    rubber.oscillators = 1;
    rubber.wave = 4;
    rubber.mode = 50;
    rubber.cutoff = 30;
    rubber.resonance = 50;
    rubber.envAmount = 40;
    rubber.filterDecayMs = 350.0f;
    rubber.filterSustain = 0.2f;
    rubber.attackMs = 1.0f;
    rubber.releaseMs = 100.0f;
    rubber.sub = 80;
    rubber.velocity = 45;
    b.push_back (analog ("Rubber Bass", "Bass", rubber));

    AnalogChoice stab;
    stab.oscillators = 3;
    stab.cutoff = 38;
    stab.resonance = 25;
    stab.envAmount = 55;
    // The filter settles after 250 ms and the level after 350 ms, so a held note loses its
    // brightness first and then drops to 0.3.
    stab.filterDecayMs = 250.0f;
    stab.filterSustain = 0.2f;
    stab.attackMs = 5.0f;
    stab.decayMs = 350.0f;
    stab.sustain = 0.3f;
    stab.releaseMs = 200.0f;
    stab.bite = 20;
    stab.velocity = 45;
    b.push_back (analog ("Brass Stab", "Brass", stab));

    AnalogChoice reed;
    reed.wave = 4;
    reed.oscillators = 1;
    reed.mode = 30;
    reed.cutoff = 55;
    reed.resonance = 45;
    reed.envAmount = 15;
    reed.attackMs = 30.0f;
    reed.releaseMs = 150.0f;
    reed.bite = 25;
    Sound reedLead = analog ("Reed Lead", "Lead", reed);
    // Vibrato is added to the finished program rather than through the choice struct, which is why
    // this Sound needs a name before it is appended.
    vibrato (*reedLead.fmx, 12, 55, 45);
    b.push_back (reedLead);

    BreathChoice choir;
    choir.formantWave = 19;
    choir.toneLevel = 66;
    choir.formantLevel = 80;
    choir.noise = 30;
    choir.noiseBand = 58;
    choir.vibrato = 10;
    choir.attackMs = 400.0f;
    choir.releaseMs = 900.0f;
    choir.voices = 3;
    choir.chorus = 35;
    choir.reverb = 16;
    b.push_back (breath ("Choir Pad", "Vox", choir));

    BreathChoice ooh;
    ooh.wave = 6;
    ooh.formantWave = 23;
    ooh.toneLevel = 64;
    ooh.formantLevel = 80;
    ooh.noise = 20;
    ooh.noiseBand = 50;
    ooh.vibrato = 16;
    ooh.attackMs = 120.0f;
    b.push_back (breath ("Solo Voice", "Vox", ooh));

    // An open hat that rings for a second and a half with more metal in it.
    Sound ride = drum ("Ride Cymbal", Drum::openHat);
    // The same three units as in the pedal hat, lengthened instead of shortened; they have to move
    // together here too.
    for (const int unit : { 0, 1, 6 })
        ride.fmx->envelopes[unit].time[1] = 1500.0f;
    ride.fmx->matrix[0][xdsp::FmxMatrix::toZ] = 90;
    setGlobal (*ride.fmx, xdsp::FmxGlobal::noiseLevel, 60);
    b.push_back (ride.set (xparam::CLGN, 20));

    Sound conga = drum ("Conga", Drum::tom);
    // Overrides the transpose that the tom recipe set, so a later change to the tom's tuning does
    // not reach this program.
    setGlobal (*conga.fmx, xdsp::FmxGlobal::transpose, 0);
    setGlobal (*conga.fmx, xdsp::FmxGlobal::pitchEnvAmount, 20);
    conga.fmx->envelopes[0].time[1] = 260.0f;
    b.push_back (conga.set (xparam::RVMX, 0));

    b.push_back (drum ("Tambourine", Drum::tambourine));

    b.push_back (riser ("Riser FX"));

    MotionChoice step;
    // A 180 ms loop repeats about five and a half times a second, so it is heard as a rhythm; the
    // 5 ms attack lets the first step through.
    step.loopMs = 180.0f;
    step.depth = 50;
    step.ratio = 2;
    step.cutoff = 65;
    step.lfoToCutoff = 0;
    step.attackMs = 5.0f;
    step.releaseMs = 400.0f;
    step.voices = 1;
    step.echo = 30;
    step.wave = 4;
    b.push_back (motion ("Step Motion", "Synth", step));

    MetalChoice ice;
    ice.modRatio = 5.0f;
    ice.partialRatio = 3.5f;
    ice.index = 22;
    ice.ringMs = 5000.0f;
    // The slow attack hides the strike of the metal recipe, leaving only the ring, which is what
    // makes a drone of it.
    ice.attackMs = 800.0f;
    ice.filterMode = 100;
    ice.cutoff = 60;
    ice.resonance = 55;
    b.push_back (metal ("Ice Drone", "Pad", ice));

    AnalogChoice squelch;
    squelch.oscillators = 1;
    squelch.wave = 8;
    squelch.cutoff = 26;
    // The highest resonance and envelope amount of the analog programs here, over a low cutoff:
    // the sound is mostly the resonant peak sweeping down within 220 ms.
    squelch.resonance = 85;
    squelch.envAmount = 75;
    squelch.filterDecayMs = 220.0f;
    squelch.filterSustain = 0.25f;
    squelch.attackMs = 1.0f;
    squelch.releaseMs = 70.0f;
    squelch.velocity = 45;
    b.push_back (analog ("Squelch Bass", "Bass", squelch));

    AnalogChoice funk;
    funk.oscillators = 2;
    funk.wave = 5;
    funk.mode = 50;
    funk.cutoff = 35;
    funk.resonance = 65;
    funk.envAmount = 45;
    // The filter closes in 160 ms, about half the 300 ms level decay, so the sweep is over while
    // the note is still loud.
    funk.filterDecayMs = 160.0f;
    funk.filterSustain = 0.3f;
    funk.attackMs = 1.0f;
    funk.decayMs = 300.0f;
    funk.sustain = 0.5f;
    funk.releaseMs = 120.0f;
    funk.velocity = 45;
    b.push_back (analog ("Funk Wah", "Keys", funk));

    AnalogChoice thunder;
    thunder.oscillators = 1;
    thunder.wave = 1;
    thunder.noise = 100;
    thunder.cutoff = 12;
    thunder.resonance = 40;
    thunder.envAmount = 40;
    // The filter falls over 2.5 seconds and the level over 3, so the noise darkens into a rumble
    // as it fades.
    thunder.filterDecayMs = 2500.0f;
    thunder.filterSustain = 0.1f;
    thunder.attackMs = 30.0f;
    thunder.decayMs = 3000.0f;
    thunder.sustain = 0.3f;
    thunder.releaseMs = 2000.0f;
    thunder.reverb = 50;
    b.push_back (analog ("Thunder FX", "FX", thunder));

    AnalogChoice strings;
    strings.oscillators = 2;
    strings.wave = 9;
    strings.detuneHz = 1.6f;
    strings.cutoff = 50;
    strings.resonance = 20;
    strings.envAmount = 15;
    strings.attackMs = 450.0f;
    strings.decayMs = 800.0f;
    strings.sustain = 0.9f;
    strings.releaseMs = 1100.0f;
    strings.voices = 2;
    strings.lfoToCutoff = 8;
    strings.reverb = 40;
    b.push_back (analog ("Warm Strings", "Strings", strings));

    MetalChoice plucked;
    // Whole ratios, unlike those of the bells, keep the partials harmonic, so this has a clear
    // pitch.
    plucked.modRatio = 2.0f;
    plucked.partialRatio = 4.0f;
    plucked.index = 40;
    plucked.ringMs = 900.0f;
    plucked.filterMode = 20;
    plucked.cutoff = 62;
    plucked.resonance = 40;
    b.push_back (metal ("Plucked Glass", "Pluck", plucked));

    MotionChoice space;
    space.loopMs = 5000.0f;
    space.depth = 25;
    space.ratio = 5;
    space.cutoff = 45;
    space.lfoToCutoff = 40;
    space.lfoRate = 6;
    space.attackMs = 2000.0f;
    space.releaseMs = 2500.0f;
    space.voices = 3;
    space.reverb = 55;
    space.echo = 25;
    b.push_back (motion ("Space Drone", "FX", space));

    AnalogChoice soft;
    soft.wave = 6;
    soft.oscillators = 1;
    soft.detuneHz = 0.5f;
    soft.cutoff = 70;
    soft.resonance = 10;
    soft.envAmount = 10;
    soft.attackMs = 40.0f;
    soft.releaseMs = 300.0f;
    soft.echo = 15;
    // The set call works on the recipe's result before softLead is initialised from it; vibrato
    // then edits the named Sound, as for the reed lead.
    Sound softLead = analog ("Soft Lead", "Lead", soft).set (xparam::CHMX, 25);
    vibrato (*softLead.fmx, 14, 52, 50);
    b.push_back (softLead);

    AnalogChoice sine;
    sine.wave = 1;
    sine.oscillators = 1;
    sine.cutoff = 50;
    sine.resonance = 0;
    // With no envelope amount and no resonance the filter neither sweeps nor peaks, so the tone
    // stays even through the note.
    sine.envAmount = 0;
    sine.attackMs = 3.0f;
    sine.releaseMs = 120.0f;
    sine.sub = 70;
    sine.velocity = 45;
    b.push_back (analog ("Sine Bass", "Bass", sine));

    BreathChoice bamboo;
    bamboo.wave = 2;
    bamboo.noise = 65;
    bamboo.noiseBand = 66;
    bamboo.vibrato = 20;
    bamboo.attackMs = 70.0f;
    // An explicit 0 switches the chorus off whatever BreathChoice starts with.
    bamboo.chorus = 0;
    b.push_back (breath ("Bamboo Flute", "Lead", bamboo));

    MetalChoice windBells;
    windBells.modRatio = 6.3f;
    windBells.partialRatio = 2.4f;
    windBells.index = 30;
    windBells.ringMs = 4000.0f;
    windBells.attackMs = 300.0f;
    windBells.filterMode = 60;
    windBells.cutoff = 68;
    windBells.resonance = 40;
    b.push_back (metal ("Wind Bells", "Bell", windBells));
    // Each sound's level in tenths of a dB, as measured against the rest of the library.
    setLevels (b, {
        { "Mono Bass", 7 }, { "Soft Analog Pad", 36 }, { "Fat Lead", -38 }, { "Ocarina", -49 },
        { "Deep Kick", -48 }, { "Rim Shot", 64 }, { "Pedal Hat", 38 }, { "Finger Snap", 87 },
        { "Evolving Pad", -18 }, { "Temple Bell", 1 }, { "Bright Pluck", -10 }, { "Rubber Bass", -43 },
        { "Brass Stab", 80 }, { "Reed Lead", 61 }, { "Choir Pad", -40 }, { "Solo Voice", -36 },
        { "Ride Cymbal", -59 }, { "Conga", -11 }, { "Tambourine", -6 }, { "Riser FX", -49 },
        { "Step Motion", -112 }, { "Ice Drone", 7 }, { "Squelch Bass", -131 }, { "Funk Wah", 104 },
        { "Thunder FX", -79 }, { "Warm Strings", -16 }, { "Plucked Glass", -14 }, { "Space Drone", -58 },
        { "Soft Lead", -7 }, { "Sine Bass", -30 }, { "Bamboo Flute", -65 }, { "Wind Bells", 0 }
    });
    // The levels go on after the last push_back because setLevels is handed the finished list.
    // They run from -131, which is 13.1 dB down, to 104, which is 10.4 dB up. A new program needs
    // an entry of its own, and a changed recipe may need its level measured again.
    return b;
}
} // namespace factory
