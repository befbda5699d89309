/*
 * Builds a second bank of 32 sounds with the same DX recipes, this time giving each sound its own
 * choice struct instead of starting from plain defaults. Data runs one way: a choice is filled in,
 * a recipe turns it into a Sound, a few results are adjusted, and the sound is appended.
 * Adjustments that a choice cannot express are made on the returned Sound before it is stored. The
 * position in the vector follows the order of the code.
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

    PianoChoice stage;
    stage.tineLevel = 66;
    stage.bodyLevel = 64;
    stage.decay = 27;
    stage.chorus = 15;
    b.push_back (electricPiano ("Stage Tines", stage));

    PianoChoice hard;
    // A ratio multiplies the frequency of the note. For an A at 440 Hz, 19 puts the tine at 8360
    // Hz, while the 3 of Reed Piano below puts it at 1320 Hz.
    hard.tineRatio = 19;
    hard.tineLevel = 72;
    hard.bodyLevel = 72;
    hard.decay = 30;
    hard.chorus = 20;
    b.push_back (electricPiano ("Hard Tines", hard));

    PianoChoice reed;
    reed.tineRatio = 3;
    reed.tineLevel = 64;
    reed.bodyLevel = 74;
    reed.decay = 32;
    reed.tremolo = 30;
    b.push_back (electricPiano ("Reed Piano", reed));

    BrassChoice fat;
    fat.attack = 75;
    fat.lag = 60;
    fat.brightness = 86;
    fat.detune = 5;
    fat.voices = 2;
    b.push_back (brass ("Fat Brass", fat));

    BrassChoice soft;
    soft.attack = 52;
    soft.lag = 42;
    soft.brightness = 70;
    soft.detune = 2;
    b.push_back (brass ("Soft Horns", soft));

    BrassChoice trumpet;
    trumpet.attack = 78;
    trumpet.lag = 62;
    trumpet.brightness = 84;
    // Zero is written out because leaving the field unset would keep the default of BrassChoice,
    // which need not be zero.
    trumpet.detune = 0;
    b.push_back (brass ("Trumpet", trumpet));

    BassChoice finger;
    finger.pluck = 75;
    finger.pluckDecay = 55;
    finger.feedback = 4;
    finger.sub = 55;
    finger.sustain = 80;
    finger.release = 75;
    b.push_back (bass ("Finger Bass", finger));

    BassChoice hollow;
    hollow.modRatio = 2;
    hollow.pluck = 82;
    hollow.pluckDecay = 62;
    hollow.sub = 60;
    b.push_back (bass ("Hollow Bass", hollow));

    BassChoice wood;
    wood.pluck = 68;
    wood.pluckDecay = 50;
    wood.feedback = 2;
    wood.sub = 40;
    wood.sustain = 60;
    wood.release = 65;
    b.push_back (bass ("Wood Bass", wood));

    OrganChoice church;
    const int churchBars[6] = { 90, 99, 0, 90, 70, 85 };
    // Replaces all six bars at once, so nothing of the default registration is left. The copy
    // checks no bounds: the 6, the length of the source array and the room in bars must agree.
    std::copy (churchBars, churchBars + 6, church.bars);
    church.vibrato = 0;
    church.leslie = 0;
    church.drive = 0;
    // The set calls are chained on the Sound that organ returns and run before push_back stores
    // it, so they have the last word over what the recipe chose. COUT takes signed values: -30
    // here, against 40 for a sound in bank C.
    b.push_back (organ ("Church Organ", church).set (xparam::RVMX, 40).set (xparam::RVSZ, 85).set (xparam::COUT, -30));

    OrganChoice rock;
    // The trailing zeros are needed, since the copy overwrites every bar and these three are meant
    // to be silent.
    const int rockBars[6] = { 99, 99, 80, 0, 0, 0 };
    std::copy (rockBars, rockBars + 6, rock.bars);
    rock.vibrato = 6;
    rock.leslie = 50;
    rock.drive = 45;
    b.push_back (organ ("Rock Organ", rock));

    OrganChoice jazz;
    const int jazzBars[6] = { 80, 99, 60, 0, 0, 0 };
    std::copy (jazzBars, jazzBars + 6, jazz.bars);
    jazz.percussion = 80;
    jazz.leslie = 25;
    b.push_back (organ ("Jazz Organ", jazz));

    BellChoice cathedral;
    // Only the fine half of the partial is changed. Its coarse half and both halves of the main
    // ratio come from BellChoice, so editing those defaults retunes this bell.
    cathedral.partialFine = 40;
    cathedral.index = 78;
    cathedral.ring = 25;
    cathedral.release = 36;
    b.push_back (bell ("Cathedral Bell", cathedral));

    BellChoice gamelan;
    // In DX tuning these pairs give 1 x 1.57 = 1.57 and 3 x 1.62 = 4.86. Neither is a whole
    // number, which keeps the partials off the harmonic series, as metal bars do.
    gamelan.ratioCoarse = 1;
    gamelan.ratioFine = 57;
    gamelan.partialCoarse = 3;
    gamelan.partialFine = 62;
    gamelan.index = 65;
    gamelan.ring = 34;
    gamelan.shimmer = 20;
    b.push_back (bell ("Gamelan", gamelan));

    BellChoice crystal;
    crystal.ratioCoarse = 7;
    crystal.ratioFine = 0;
    crystal.partialCoarse = 4;
    crystal.partialFine = 0;
    crystal.index = 58;
    crystal.ring = 40;
    b.push_back (bell ("Crystal Keys", crystal));

    PadChoice slow;
    slow.attack = 38;
    slow.release = 40;
    slow.modLevel = 64;
    slow.octave = 45;
    slow.swell = 34;
    slow.voices = 3;
    slow.detune = 22;
    slow.vibrato = 12;
    b.push_back (pad ("Slow Strings", "Strings", slow));

    PluckChoice pizzicato;
    pizzicato.biteRatio = 2;
    pizzicato.bite = 50;
    pizzicato.body = 58;
    pizzicato.decay = 52;
    pizzicato.release = 60;
    // A plucked sound filed under "Strings": the category is a separate argument, so it need not
    // match the recipe.
    b.push_back (pluck ("Pizzicato", "Strings", pizzicato));

    PadChoice cello;
    cello.attack = 55;
    cello.release = 50;
    cello.modLevel = 72;
    cello.octave = 0;
    cello.swell = 50;
    cello.voices = 1;
    cello.vibrato = 20;
    b.push_back (pad ("Cello", "Strings", cello));

    PadChoice glass;
    glass.modRatio = 3;
    glass.modLevel = 58;
    glass.octave = 70;
    glass.attack = 42;
    glass.release = 38;
    glass.swell = 36;
    glass.detune = 15;
    b.push_back (pad ("Glass Pad", "Pad", glass));

    PadChoice dark;
    dark.modLevel = 50;
    dark.octave = 30;
    dark.attack = 36;
    dark.release = 36;
    dark.voices = 3;
    dark.detune = 30;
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
    whistle.formant = 1;
    // Set to 0 explicitly, so that the formant default of WindChoice does not colour the whistle.
    whistle.formantLevel = 0;
    whistle.breath = 60;
    whistle.attack = 62;
    whistle.vibrato = 30;
    b.push_back (wind ("Whistle", "Lead", whistle));

    PluckChoice koto;
    koto.biteRatio = 4;
    koto.bite = 76;
    koto.body = 56;
    koto.decay = 44;
    koto.release = 58;
    b.push_back (pluck ("Koto", "Pluck", koto));

    PluckChoice sitar;
    sitar.biteRatio = 9;
    sitar.bite = 80;
    sitar.body = 82;
    sitar.decay = 38;
    sitar.release = 50;
    sitar.detuned = true;
    b.push_back (pluck ("Sitar", "Pluck", sitar));

    PercChoice xylophone;
    xylophone.modCoarse = 3;
    xylophone.index = 58;
    xylophone.decay = 60;
    b.push_back (percussion ("Xylophone", xylophone));

    PercChoice tom;
    // In DX fixed-frequency mode an operator ignores the key that is played, so the pitch of the
    // drum does not have to follow the keyboard.
    tom.fixed = true;
    tom.fixedFine = 20;
    tom.modCoarse = 1;
    tom.modFine = 41;
    tom.index = 55;
    tom.decay = 55;
    tom.pitchDrop = 12;
    b.push_back (percussion ("Tom Drum", tom));

    PercChoice knock;
    // The modulator is 5 x 1.30 = 6.5 and the carrier 2, so they stand 3.25 to 1. Changing the
    // carrier ratio alone alters the timbre as well as the pitch.
    knock.carrierRatio = 2;
    knock.modCoarse = 5;
    knock.modFine = 30;
    knock.index = 70;
    knock.decay = 70;
    b.push_back (percussion ("Wood Knock", knock));

    WindChoice harmonica;
    harmonica.formant = 4;
    harmonica.formantLevel = 84;
    harmonica.breath = 66;
    harmonica.attack = 70;
    harmonica.vibrato = 15;
    b.push_back (wind ("Harmonica", "Lead", harmonica));

    WindChoice oboe;
    oboe.formant = 5;
    oboe.formantLevel = 82;
    oboe.breath = 55;
    oboe.attack = 64;
    oboe.vibrato = 20;
    b.push_back (wind ("Oboe", "Other", oboe));

    // A clarinet's spectrum has mostly odd harmonics: carrier 1, modulator 2.
    LeadChoice clarinet;
    clarinet.modRatio = 2;
    clarinet.index = 70;
    clarinet.feedback = 0;
    // Echo is turned off by hand, as feedback is, because an unset field would fall back to the
    // default of the lead recipe.
    clarinet.echo = 0;
    b.push_back (as (lead ("Clarinet", clarinet), "Other"));

    WindChoice voxPad;
    voxPad.formant = 2;
    voxPad.formantLevel = 84;
    voxPad.breath = 50;
    voxPad.attack = 40;
    voxPad.vibrato = 12;
    voxPad.voices = 3;
    b.push_back (wind ("Vox Pad", "Vox", voxPad));

    WindChoice gusts;
    gusts.formant = 9;
    gusts.formantLevel = 60;
    gusts.breath = 92;
    gusts.attack = 40;
    gusts.vibrato = 0;
    // WindChoice has no fields here for the LFO shape or its level modulation, so the finished
    // voice is edited in a local and appended last.
    Sound windFx = wind ("Wind Gusts", "FX", gusts);
    windFx.voice.lfoWave = 0;
    windFx.voice.lfoSpeed = 12;
    windFx.voice.lfoAmpDepth = 60;
    // Goes with lfoAmpDepth above. In the DX model the LFO moves the level only of operators with
    // an amplitude sensitivity above zero, so the depth alone does not guarantee a swell.
    windFx.voice.op[4].am (3);
    b.push_back (windFx);
    return b;
}
} // namespace factory
