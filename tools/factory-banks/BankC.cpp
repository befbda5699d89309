/*
 * Builds 32 FMX sounds and returns them by value in one vector, in push order. Five recipes do the
 * work: analog, breath, motion and metal take a name, a group and a Choice struct, while drum
 * takes a name and a Drum value. Some results are adjusted after the recipe, either by a chained
 * set() or, for Punch Bass, by writing to the FMX program itself. The level table is applied last,
 * to the filled vector, and finds its sounds by name.
 */
#include "FactoryBanks.h"
#include "FmxRecipes.h"

#include "engine/params/ExtendedParameters.h"

// Bank C: FMX programs, each family of the FMX recipes once, then variants.
namespace factory
{
std::vector<Sound> bankC()
{
    std::vector<Sound> b;

    // A local called bass is fine here, since this bank makes its basses with analog() and calls
    // no recipe of that name. In the DX banks it would hide the bass() function.
    AnalogChoice bass;
    bass.cutoff = 34;
    bass.resonance = 45;
    bass.envAmount = 50;
    // Times in this bank are milliseconds, so a larger number is slower, the reverse of the rates
    // in the DX banks. Sustains are fractions: the filter envelope falls to 0.35 of its height in
    // 250 ms, while the loudness stays near full at 0.9.
    bass.filterDecayMs = 250.0f;
    bass.filterSustain = 0.35f;
    bass.attackMs = 1.0f;
    bass.decayMs = 400.0f;
    bass.sustain = 0.9f;
    bass.releaseMs = 120.0f;
    bass.sub = 55;
    bass.velocity = 45;
    // The group is an argument because one recipe serves many groups: analog() also makes pads,
    // leads, plucks, brass, keys, effects and strings below.
    b.push_back (analog ("Analog Bass", "Bass", bass));

    AnalogChoice filterPad;
    filterPad.oscillators = 3;
    // An offset in Hz beats at the same speed on each key, where one in cents would beat faster as
    // the pitch rises.
    filterPad.detuneHz = 1.2f;
    filterPad.cutoff = 30;
    filterPad.resonance = 50;
    filterPad.envAmount = 55;
    filterPad.filterDecayMs = 3000.0f;
    filterPad.filterSustain = 0.3f;
    filterPad.attackMs = 900.0f;
    filterPad.decayMs = 800.0f;
    filterPad.sustain = 0.9f;
    filterPad.releaseMs = 1500.0f;
    filterPad.voices = 2;
    filterPad.lfoToCutoff = 14;
    filterPad.reverb = 40;
    b.push_back (analog ("Filter Pad", "Pad", filterPad));

    AnalogChoice saw;
    saw.oscillators = 1;
    saw.cutoff = 50;
    saw.resonance = 50;
    saw.envAmount = 45;
    saw.filterDecayMs = 500.0f;
    saw.filterSustain = 0.5f;
    saw.attackMs = 3.0f;
    saw.decayMs = 200.0f;
    saw.sustain = 0.95f;
    saw.releaseMs = 200.0f;
    saw.echo = 22;
    b.push_back (analog ("Saw Lead", "Lead", saw));

    BreathChoice flute;
    flute.noise = 55;
    flute.noiseBand = 72;
    b.push_back (breath ("Breath Flute", "Lead", flute));

    // Drums have no Choice struct. The Drum value selects the whole sound, so a kick can only be
    // changed inside drum() or on the Sound it returns.
    b.push_back (drum ("Kick Drum", Drum::kick));
    b.push_back (drum ("Snare Drum", Drum::snare));
    b.push_back (drum ("Closed Hat", Drum::closedHat));
    b.push_back (drum ("Hand Clap", Drum::clap));
    MotionChoice motionPad;
    motionPad.lfoToCutoff = 18;
    b.push_back (motion ("Motion Pad", "Pad", motionPad));
    b.push_back (metal ("Bar Chimes", "Bell", {}));

    AnalogChoice resonant;
    resonant.oscillators = 1;
    resonant.cutoff = 36;
    resonant.resonance = 80;
    resonant.envAmount = 60;
    resonant.filterDecayMs = 300.0f;
    resonant.filterSustain = 0.15f;
    resonant.attackMs = 1.0f;
    resonant.decayMs = 500.0f;
    // With no sustain the note dies away even while the key is held, which makes this a pluck. The
    // filter's 300 ms decay is shorter than the 500 ms of the loudness, so the tone darkens before
    // it fades.
    resonant.sustain = 0.0f;
    resonant.releaseMs = 300.0f;
    resonant.echo = 14;
    resonant.velocity = 45;
    b.push_back (analog ("Resonant Pluck", "Pluck", resonant));

    AnalogChoice pulse;
    pulse.wave = 8;
    pulse.oscillators = 1;
    pulse.cutoff = 38;
    pulse.resonance = 30;
    pulse.envAmount = 45;
    pulse.filterDecayMs = 200.0f;
    pulse.filterSustain = 0.35f;
    pulse.releaseMs = 100.0f;
    pulse.sub = 40;
    pulse.bite = 20;
    pulse.velocity = 45;
    b.push_back (analog ("Pulse Bass", "Bass", pulse));

    AnalogChoice polyBrass;
    polyBrass.oscillators = 3;
    polyBrass.cutoff = 42;
    polyBrass.resonance = 20;
    polyBrass.envAmount = 40;
    polyBrass.filterDecayMs = 600.0f;
    polyBrass.filterSustain = 0.6f;
    polyBrass.attackMs = 60.0f;
    polyBrass.decayMs = 400.0f;
    polyBrass.sustain = 0.85f;
    polyBrass.releaseMs = 300.0f;
    polyBrass.voices = 2;
    polyBrass.velocity = 45;
    b.push_back (analog ("Poly Brass", "Brass", polyBrass));

    AnalogChoice square;
    square.wave = 4;
    square.cutoff = 60;
    square.resonance = 25;
    square.envAmount = 25;
    square.releaseMs = 180.0f;
    square.detuneHz = 0.5f;
    square.echo = 15;
    b.push_back (analog ("Hollow Square", "Lead", square));

    BreathChoice breathPad;
    breathPad.wave = 6;
    breathPad.formantWave = 19;
    breathPad.noise = 45;
    breathPad.noiseBand = 55;
    breathPad.vibrato = 6;
    breathPad.attackMs = 600.0f;
    breathPad.releaseMs = 1200.0f;
    breathPad.voices = 2;
    breathPad.chorus = 40;
    breathPad.reverb = 16;
    b.push_back (breath ("Breath Pad", "Pad", breathPad));

    BreathChoice ah;
    ah.formantWave = 21;
    ah.toneLevel = 60;
    ah.formantLevel = 86;
    ah.noise = 25;
    ah.noiseBand = 65;
    ah.vibrato = 18;
    ah.attackMs = 150.0f;
    b.push_back (breath ("Vocal Ah", "Vox", ah));

    b.push_back (drum ("Open Hat", Drum::openHat));
    b.push_back (drum ("Floor Tom", Drum::tom));
    b.push_back (drum ("Shaker", Drum::shaker));
    b.push_back (drum ("Laser Zap", Drum::zap));

    MotionChoice pulseMotion;
    // A loop of 250 ms comes round four times a second, which is heard as a pulse. The 20 ms
    // attack is short enough for the first round to be heard; a pad-like attack would cover
    // several.
    pulseMotion.loopMs = 250.0f;
    pulseMotion.depth = 45;
    pulseMotion.ratio = 3;
    pulseMotion.cutoff = 60;
    pulseMotion.lfoToCutoff = 15;
    pulseMotion.attackMs = 20.0f;
    pulseMotion.releaseMs = 500.0f;
    pulseMotion.voices = 1;
    pulseMotion.echo = 25;
    b.push_back (motion ("Pulse Motion", "Synth", pulseMotion));

    MetalChoice bowed;
    // The half-second attack removes the strike, and with the four-second ring it makes the metal
    // recipe sound bowed. Metal Pluck below leaves the attack alone and keeps its strike.
    bowed.attackMs = 500.0f;
    bowed.ringMs = 4000.0f;
    bowed.filterMode = 50;
    bowed.cutoff = 65;
    bowed.resonance = 60;
    bowed.index = 25;
    b.push_back (metal ("Bowed Metal", "Pad", bowed));

    AnalogChoice acid;
    acid.oscillators = 1;
    acid.cutoff = 30;
    acid.resonance = 75;
    acid.envAmount = 65;
    // The filter closes to 0.2 in 150 ms while the loudness holds at 0.8, so the movement heard in
    // each note is the filter's. A longer decay here would blunt the squelch.
    acid.filterDecayMs = 150.0f;
    acid.filterSustain = 0.2f;
    acid.attackMs = 1.0f;
    acid.decayMs = 250.0f;
    acid.sustain = 0.8f;
    acid.releaseMs = 80.0f;
    acid.velocity = 45;
    b.push_back (analog ("Acid Line", "Bass", acid));

    AnalogChoice wah;
    wah.wave = 8;
    wah.oscillators = 1;
    wah.cutoff = 40;
    wah.resonance = 50;
    wah.mode = 50;
    wah.envAmount = 60;
    wah.filterDecayMs = 220.0f;
    wah.filterSustain = 0.1f;
    wah.attackMs = 1.0f;
    wah.decayMs = 500.0f;
    wah.sustain = 0.2f;
    wah.releaseMs = 100.0f;
    wah.bite = 25;
    wah.velocity = 45;
    // set() runs on the finished sound, so its value replaces whatever analog() chose for that
    // parameter.
    b.push_back (analog ("Wah Clav", "Keys", wah).set (xparam::COUT, 40));

    AnalogChoice sweep;
    sweep.oscillators = 1;
    sweep.noise = 100;
    sweep.cutoff = 20;
    sweep.resonance = 75;
    sweep.envAmount = 70;
    sweep.filterDecayMs = 3000.0f;
    // With the sustain at 0 the filter falls all the way back to the cutoff of 20 over three
    // seconds. The loudness takes 1.5 s to rise and then holds at 0.7, so the fall is heard as a
    // darkening and not as a fade.
    sweep.filterSustain = 0.0f;
    sweep.attackMs = 1500.0f;
    sweep.decayMs = 2000.0f;
    sweep.sustain = 0.7f;
    sweep.releaseMs = 1500.0f;
    sweep.reverb = 40;
    b.push_back (analog ("Noise Sweep", "FX", sweep));

    AnalogChoice machine;
    machine.oscillators = 3;
    machine.detuneHz = 1.8f;
    machine.wave = 9;
    machine.cutoff = 58;
    machine.resonance = 10;
    machine.envAmount = 10;
    machine.attackMs = 150.0f;
    machine.decayMs = 500.0f;
    machine.sustain = 0.9f;
    machine.releaseMs = 800.0f;
    machine.voices = 2;
    machine.reverb = 35;
    b.push_back (analog ("String Machine", "Strings", machine).set (xparam::CHMX, 30));

    MetalChoice metalPluck;
    // FMX ratios are plain floats, with no coarse and fine parts as in the DX banks. Whole numbers
    // such as 4 and 3 keep the partials harmonic, so the pluck has a clear pitch.
    metalPluck.modRatio = 4.0f;
    metalPluck.partialRatio = 3.0f;
    metalPluck.index = 30;
    metalPluck.ringMs = 1500.0f;
    metalPluck.filterMode = 100;
    metalPluck.cutoff = 50;
    metalPluck.resonance = 30;
    b.push_back (metal ("Metal Pluck", "Pluck", metalPluck));

    MotionChoice drone;
    // One round takes three seconds, twelve times as long as in Pulse Motion, so the change is
    // felt as drift and not as rhythm.
    drone.loopMs = 3000.0f;
    drone.depth = 30;
    drone.ratio = 1;
    drone.cutoff = 40;
    drone.lfoToCutoff = 14;
    drone.lfoRate = 10;
    drone.attackMs = 900.0f;
    drone.releaseMs = 2000.0f;
    drone.voices = 2;
    drone.wave = 9;
    drone.depth = 42;
    b.push_back (motion ("Dark Drone", "Pad", drone).set (xparam::COUT, 0));

    AnalogChoice syncSweep;
    syncSweep.bite = 60;
    syncSweep.cutoff = 70;
    syncSweep.resonance = 30;
    // The amount is signed. A negative value turns the sweep round: the envelope pulls the cutoff
    // below 70 at its peak and lets it climb back as it falls over 800 ms.
    syncSweep.envAmount = -30;
    syncSweep.filterDecayMs = 800.0f;
    syncSweep.releaseMs = 220.0f;
    syncSweep.echo = 20;
    b.push_back (analog ("Sync Sweep", "Lead", syncSweep));

    AnalogChoice punch;
    // A sine and its sub struck hard: an FM bite and a pitch that drops into the note.
    punch.wave = 1;
    punch.oscillators = 1;
    punch.cutoff = 70;
    punch.resonance = 0;
    // At 0 the filter envelope has no effect and the cutoff stays at 70, so the filter times left
    // unset here do not matter. The attack comes from the bite and the pitch drop instead.
    punch.envAmount = 0;
    punch.sub = 60;
    punch.bite = 80;
    punch.decayMs = 300.0f;
    punch.sustain = 0.5f;
    punch.releaseMs = 150.0f;
    punch.velocity = 45;
    Sound punchBass = analog ("Punch Bass", "Bass", punch);
    // Writing through *fmx needs a sound that carries an FMX program, as one from analog() must.
    // The amount only sets how far the pitch moves; the envelope on the next line gives the
    // movement its shape, so the two belong together.
    setGlobal (*punchBass.fmx, xdsp::FmxGlobal::pitchEnvAmount, 35);
    // The envelope jumps to 1.0 in 0.1 ms and is back at 0.0 after 40 ms. Ending at zero is what
    // lets the note settle on its true pitch; any other end level would leave it out of tune while
    // held.
    setEnvelope (*punchBass.fmx, 8, { { 0.1f, 1.0f }, { 40.0f, 0.0f, 0.8f } }, 1);
    b.push_back (punchBass);

    BreathChoice panFlute;
    panFlute.wave = 7;
    panFlute.noise = 85;
    panFlute.noiseBand = 78;
    panFlute.vibrato = 8;
    panFlute.attackMs = 60.0f;
    b.push_back (breath ("Pan Flute", "Lead", panFlute));

    MetalChoice shimmer;
    shimmer.modRatio = 7.0f;
    // The 5.4 that Tubular Bells in bank A has to split into coarse 5 and fine 8 is written
    // directly here. Being no whole number, it gives the bell its inharmonic edge, while modRatio
    // stays at a whole 7.
    shimmer.partialRatio = 5.4f;
    shimmer.index = 28;
    shimmer.ringMs = 3500.0f;
    shimmer.filterMode = 100;
    shimmer.cutoff = 55;
    shimmer.resonance = 35;
    b.push_back (metal ("Shimmer Bells", "Bell", shimmer));
    // Each sound's level in tenths of a dB, as measured against the rest of the library.
    setLevels (b, {
        { "Analog Bass", -41 }, { "Filter Pad", -47 }, { "Saw Lead", -47 }, { "Breath Flute", -51 },
        { "Kick Drum", -19 }, { "Snare Drum", 49 }, { "Closed Hat", 7 }, { "Hand Clap", 55 },
        { "Motion Pad", -69 }, { "Bar Chimes", 31 }, { "Resonant Pluck", 12 }, { "Pulse Bass", 46 },
        { "Poly Brass", -25 }, { "Hollow Square", -61 }, { "Breath Pad", -33 }, { "Vocal Ah", -48 },
        { "Open Hat", -29 }, { "Floor Tom", -32 }, { "Shaker", 59 }, { "Laser Zap", -24 },
        { "Pulse Motion", -89 }, { "Bowed Metal", 17 }, { "Acid Line", -76 }, { "Wah Clav", 83 },
        { "Noise Sweep", -133 }, { "String Machine", -10 }, { "Metal Pluck", 2 }, { "Dark Drone", 60 },
        { "Sync Sweep", -24 }, { "Punch Bass", 1 }, { "Pan Flute", -24 }, { "Shimmer Bells", 16 }
    });
    // Each of the 32 sounds has its entry in the table above, so a new or renamed sound needs one
    // as well. The numbers are tenths: -133 lowers Noise Sweep by 13.3 dB and 83 raises Wah Clav
    // by 8.3 dB.
    return b;
}
} // namespace factory
