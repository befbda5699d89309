/*
 * Builds a second set of 32 DX sounds and returns them by value in one vector, in push order. Each
 * block fills a Choice struct, passes it to a recipe function and stores the resulting Sound; two
 * sounds get further changes that their Choice does not make, Church Organ through chained set()
 * calls and Wind Gusts through its voice fields. The level table comes last, since it works on the
 * filled vector and refers to the sounds by name. The blocks share nothing but that vector, so one
 * can be changed without touching the others.
 */
#include "DxRecipes.h"
#include "FactoryBanks.h"

#include "engine/params/ExtendedParameters.h"

// Bank B: more DX sounds, the families of bank A in other voicings.
namespace factory
{
std::vector<Sound> bankB()
{
    std::vector<Sound> b;

    // Only the fields named in a block differ from the struct's starting values. A zero such as
    // chorus = 0 is therefore a real setting: removing the line brings back the default, which
    // need not be zero.
    PianoChoice stage;
    stage.tineLevel = 66;
    stage.bark = 86;
    stage.body = 88;
    stage.ring = 36;
    stage.shineRatio = 2;
    stage.chorus = 0;
    stage.drive = 35;
    b.push_back (electricPiano ("Stage Tines", stage));

    PianoChoice hard;
    hard.tineRatio = 19;
    hard.tineLevel = 72;
    hard.bark = 84;
    hard.body = 86;
    hard.ring = 40;
    hard.shineRatio = 5;
    hard.chorus = 15;
    b.push_back (electricPiano ("Hard Tines", hard));

    PianoChoice reed;
    reed.tineRatio = 3;
    reed.tineLevel = 72;
    reed.bark = 88;
    reed.body = 92;
    reed.ring = 37;
    reed.shineRatio = 2;
    reed.shineLevel = 70;
    reed.feedback = 6;
    reed.tremolo = 45;
    reed.chorus = 0;
    b.push_back (electricPiano ("Reed Piano", reed));

    BrassChoice fat;
    fat.attack = 75;
    fat.lag = 60;
    fat.brightness = 88;
    fat.detune = 2;
    fat.voices = 2;
    fat.spread = 10;
    b.push_back (brass ("Fat Brass", fat));

    BrassChoice soft;
    soft.attack = 52;
    soft.lag = 42;
    soft.brightness = 78;
    soft.sustain = 84;
    soft.octave = 50;
    soft.vibrato = 8;
    b.push_back (brass ("Soft Horns", soft));

    BrassChoice trumpet;
    trumpet.attack = 78;
    trumpet.lag = 62;
    trumpet.brightness = 86;
    trumpet.detune = 0;
    trumpet.octave = 60;
    trumpet.vibrato = 16;
    b.push_back (brass ("Trumpet", trumpet));

    BassChoice finger;
    finger.pluck = 82;
    finger.pluckDecay = 55;
    finger.pluckSustain = 88;
    finger.edge = 64;
    finger.feedback = 4;
    finger.sub = 55;
    finger.sustain = 78;
    finger.release = 75;
    b.push_back (bass ("Finger Bass", finger));

    BassChoice hollow;
    // Against a carrier at 1, a modulator at 2 puts the sidebands on odd harmonics only (1 + 2 =
    // 3, 1 + 4 = 5), which is what makes the tone hollow.
    hollow.modRatio = 2;
    hollow.pluck = 90;
    hollow.pluckDecay = 62;
    hollow.sub = 60;
    b.push_back (bass ("Hollow Bass", hollow));

    BassChoice wood;
    wood.pluck = 80;
    wood.pluckDecay = 50;
    wood.pluckSustain = 86;
    wood.edgeRatio = 3;
    wood.edge = 60;
    wood.feedback = 2;
    wood.sub = 40;
    wood.sustain = 50;
    wood.release = 65;
    b.push_back (bass ("Wood Bass", wood));

    OrganChoice church;
    const int churchBars[6] = { 90, 99, 0, 93, 85, 89 };
    // The six levels replace the ones the struct starts with. The end pointer is one past the last
    // element, so the array's length and this 6 have to change together.
    std::copy (churchBars, churchBars + 6, church.bars);
    church.vibrato = 0;
    church.leslie = 0;
    church.drive = 0;
    // These two parameters are set on the finished sound, not through OrganChoice. The temporary
    // from organ() lives until the end of the statement, so both set() calls have run on it before
    // push_back stores it.
    b.push_back (organ ("Church Organ", church).set (xparam::RVMX, 40).set (xparam::RVSZ, 85));

    OrganChoice rock;
    const int rockBars[6] = { 99, 99, 99, 95, 0, 0 };
    std::copy (rockBars, rockBars + 6, rock.bars);
    rock.vibrato = 6;
    rock.leslie = 40;
    rock.drive = 60;
    b.push_back (organ ("Rock Organ", rock));

    OrganChoice jazz;
    const int jazzBars[6] = { 95, 99, 91, 0, 0, 0 };
    std::copy (jazzBars, jazzBars + 6, jazz.bars);
    jazz.percussion = 86;
    jazz.leslie = 25;
    b.push_back (organ ("Jazz Organ", jazz));

    // A church bell's partials: the prime, a minor third above it, the fifth's modulation.
    BellChoice cathedral;
    // With ratio = coarse x (1 + fine / 100), the modulator sits at 1 x 1.50 = 1.5, a fifth, and
    // the partial at 1 x 1.19 = 1.19, close to the 1.189 of a tempered minor third. The strike is
    // an exact octave, 2.0.
    cathedral.ratioCoarse = 1;
    cathedral.ratioFine = 50;
    cathedral.partialCoarse = 1;
    cathedral.partialFine = 19;
    cathedral.strikeCoarse = 2;
    cathedral.strikeFine = 0;
    cathedral.index = 78;
    cathedral.ring = 25;
    cathedral.release = 36;
    b.push_back (bell ("Cathedral Bell", cathedral));

    BellChoice gamelan;
    // None of the three ratios is a whole number: 1 x 1.57 = 1.57, 3 x 1.62 = 4.86 and 2 x 1.30 =
    // 2.6. Rounding them to whole numbers would pull the partials into a harmonic series and lose
    // the metallic clang.
    gamelan.ratioCoarse = 1;
    gamelan.ratioFine = 57;
    gamelan.partialCoarse = 3;
    gamelan.partialFine = 62;
    gamelan.strikeCoarse = 2;
    gamelan.strikeFine = 30;
    gamelan.index = 65;
    gamelan.ring = 34;
    gamelan.shimmer = 20;
    b.push_back (bell ("Gamelan", gamelan));

    BellChoice crystal;
    crystal.ratioCoarse = 7;
    crystal.ratioFine = 0;
    // Here only the partial is off the harmonic series, at 4 x 1.20 = 4.8; the ratios 7 and 11 are
    // whole, which keeps the sound clearer than the gamelan.
    crystal.partialCoarse = 4;
    crystal.partialFine = 20;
    crystal.strikeCoarse = 11;
    crystal.strikeFine = 0;
    crystal.index = 58;
    crystal.ring = 40;
    b.push_back (bell ("Crystal Keys", crystal));

    PadChoice slow;
    // Envelope numbers in this bank are DX rates, so low means slow: 38 fades in, while the
    // pizzicato below speaks at once with 90. The same holds for release.
    slow.attack = 38;
    slow.release = 40;
    slow.modLevel = 78;
    slow.feedback = 6;
    slow.octave = 45;
    slow.swell = 34;
    slow.voices = 2;
    slow.detune = 10;
    slow.vibrato = 12;
    b.push_back (pad ("Slow Strings", "Strings", slow));

    PluckChoice pizzicato;
    pizzicato.biteRatio = 2;
    pizzicato.bite = 56;
    pizzicato.body = 82;
    pizzicato.attack = 90;
    pizzicato.decay = 52;
    pizzicato.release = 60;
    b.push_back (pluck ("Pizzicato", "Strings", pizzicato));

    PadChoice cello;
    cello.attack = 55;
    cello.release = 50;
    cello.modLevel = 85;
    cello.feedback = 6;
    cello.octave = 0;
    cello.swell = 50;
    cello.voices = 1;
    cello.chorus = 20;
    cello.vibrato = 20;
    b.push_back (pad ("Cello", "Strings", cello));

    PadChoice glass;
    // With the carrier at 1, a modulator at 3 leaves out each third harmonic: 1 + 3 = 4, 1 - 3
    // folds to 2, 1 + 6 = 7 and 1 - 6 folds to 5, so 3, 6 and 9 stay empty.
    glass.modRatio = 3;
    glass.modLevel = 70;
    glass.octave = 70;
    glass.attack = 42;
    glass.release = 38;
    glass.swell = 36;
    glass.detune = 8;
    b.push_back (pad ("Glass Pad", "Pad", glass));

    PadChoice dark;
    dark.modLevel = 62;
    dark.octave = 30;
    dark.attack = 36;
    dark.release = 36;
    dark.voices = 2;
    dark.detune = 10;
    dark.filterSweep = 25;
    b.push_back (pad ("Dark Pad", "Pad", dark));

    LeadChoice sync;
    sync.modRatio = 3;
    sync.index = 86;
    sync.feedback = 5;
    sync.octaveLevel = 50;
    sync.echo = 18;
    b.push_back (lead ("Sync Lead", sync));

    WindChoice whistle;
    whistle.reed = 50;
    whistle.formant = 1;
    whistle.formantLevel = 0;
    whistle.breath = 60;
    whistle.attack = 62;
    whistle.vibrato = 30;
    b.push_back (wind ("Whistle", "Lead", whistle));

    PluckChoice koto;
    koto.biteRatio = 4;
    koto.bite = 84;
    koto.biteDecay = 50;
    koto.body = 82;
    koto.decay = 38;
    koto.release = 58;
    b.push_back (pluck ("Koto", "Pluck", koto));

    // The sitar's bridge keeps it buzzing: a high bite that hardly falls back.
    PluckChoice sitar;
    sitar.biteRatio = 9;
    sitar.bite = 80;
    // As a rate, 40 is slower than the koto's 50 above, so the bite lasts longer into the note.
    // Raising it would turn the buzz back into a plain pluck.
    sitar.biteDecay = 40;
    sitar.body = 86;
    sitar.shine = 72;
    sitar.feedback = 7;
    sitar.decay = 36;
    sitar.release = 50;
    sitar.detuned = true;
    b.push_back (pluck ("Sitar", "Pluck", sitar));

    PercChoice xylophone;
    xylophone.modCoarse = 3;
    xylophone.index = 58;
    xylophone.overtoneRatio = 3;
    xylophone.overtone = 82;
    xylophone.modFade = 4;
    xylophone.decay = 60;
    b.push_back (percussion ("Xylophone", xylophone));

    PercChoice tom;
    // A fixed DX operator keeps one frequency whichever key is played, instead of following the
    // note as a ratio does.
    tom.fixed = true;
    tom.fixedFine = 20;
    // 1 x 1.41 = 1.41 is no whole-number ratio, so the modulation adds drum-like partials that do
    // not line up with the harmonics.
    tom.modCoarse = 1;
    tom.modFine = 41;
    tom.index = 55;
    tom.decay = 55;
    tom.pitchDrop = 12;
    b.push_back (percussion ("Rack Tom", tom));

    PercChoice knock;
    // Carrier and modulator both move here: 2 against 5 x 1.30 = 6.5. The first sidebands are 2 +
    // 6.5 = 8.5 and 2 - 6.5, which folds to 4.5, so the knock has little sense of pitch.
    knock.carrierRatio = 2;
    knock.modCoarse = 5;
    knock.modFine = 30;
    knock.index = 70;
    knock.overtoneRatio = 8;
    knock.decay = 64;
    b.push_back (percussion ("Wood Knock", knock));

    WindChoice harmonica;
    harmonica.reed = 80;
    harmonica.formant = 4;
    harmonica.formantLevel = 84;
    harmonica.breath = 66;
    harmonica.attack = 70;
    harmonica.vibrato = 15;
    b.push_back (wind ("Harmonica", "Lead", harmonica));

    WindChoice oboe;
    oboe.reed = 78;
    oboe.formant = 5;
    oboe.formantLevel = 82;
    oboe.breath = 55;
    oboe.attack = 64;
    oboe.vibrato = 20;
    b.push_back (wind ("Oboe", "Lead", oboe));

    // A clarinet's spectrum has mostly odd harmonics: carrier 1, modulator 2.
    LeadChoice clarinet;
    // The sidebands fall at 1 + 2 = 3 and 1 + 4 = 5, while 1 - 2 folds back onto 1. An odd
    // modRatio would bring in even harmonics, since 1 + 3 = 4, and lose the reed colour.
    clarinet.modRatio = 2;
    clarinet.index = 80;
    clarinet.bloom = 70;
    clarinet.feedback = 0;
    clarinet.echo = 0;
    b.push_back (lead ("Clarinet", clarinet));

    WindChoice voxPad;
    voxPad.formant = 2;
    voxPad.formantLevel = 84;
    voxPad.breath = 50;
    voxPad.attack = 40;
    voxPad.vibrato = 12;
    voxPad.voices = 2;
    voxPad.detune = 6;
    b.push_back (wind ("Vox Pad", "Vox", voxPad));

    WindChoice gusts;
    gusts.formant = 9;
    gusts.formantLevel = 60;
    gusts.breath = 92;
    gusts.attack = 40;
    gusts.vibrato = 0;
    // The local cannot be called wind: that name would already hide the recipe function inside its
    // own initialiser.
    Sound windFx = wind ("Wind Gusts", "FX", gusts);
    windFx.voice.lfoWave = 0;
    windFx.voice.lfoSpeed = 12;
    windFx.voice.lfoAmpDepth = 60;
    // On a DX7 the LFO's amplitude depth reaches only operators with a sensitivity above zero. The
    // depth of 60 set above needs this line to be heard on op[4]; 3 is the top of the 0 to 3
    // range. It has to precede push_back, which stores a copy.
    windFx.voice.op[4].am (3);
    b.push_back (windFx);
    // Each sound's level in tenths of a dB, as measured against the rest of the library.
    setLevels (b, {
        { "Stage Tines", 7 }, { "Hard Tines", -37 }, { "Reed Piano", 23 }, { "Fat Brass", 3 },
        { "Soft Horns", 8 }, { "Trumpet", -20 }, { "Finger Bass", 97 }, { "Hollow Bass", 63 },
        { "Wood Bass", -12 }, { "Church Organ", -136 }, { "Rock Organ", -152 }, { "Jazz Organ", -93 },
        { "Cathedral Bell", 4 }, { "Gamelan", 29 }, { "Crystal Keys", -26 }, { "Slow Strings", 20 },
        { "Pizzicato", 35 }, { "Cello", -1 }, { "Glass Pad", -7 }, { "Dark Pad", -1 }, { "Sync Lead", 0 },
        { "Whistle", 8 }, { "Koto", -38 }, { "Sitar", -47 }, { "Xylophone", 70 }, { "Rack Tom", -4 },
        { "Wood Knock", 82 }, { "Harmonica", 15 }, { "Oboe", 14 }, { "Clarinet", 0 }, { "Vox Pad", -1 },
        { "Wind Gusts", 11 }
    });
    // The table above holds one entry for each of the 32 sounds, so adding or renaming a sound
    // means editing it as well. Its unit makes -152 a cut of 15.2 dB and 97 a boost of 9.7 dB.
    return b;
}
} // namespace factory
