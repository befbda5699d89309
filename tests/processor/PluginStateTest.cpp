/*
 * Checks that a plugin instance's saved state brings back its sound and settings in another
 * instance, and that damaged or partial state does no harm. Most tests fill one instance with
 * values unlike the defaults, save it with stateOf or documentOf, sometimes edit the XML, and pass
 * the result to restore. The outcome is then read from the processor's fields, compared field by
 * field with the source, or judged from rendered audio. Slot data, the bank name and the bank file
 * are reached under slotLock, which the tests take in short scopes. The guard test replaces the
 * clock through a function pointer, so it needs no real waiting.
 */
#include "ProcessorTestSupport.h"

#include "processor/Ctrl.h"
#include "engine/fmx/FmxProgramFormat.h"
#include "patches/Dx7Checksum.h"
#include "patches/Dx7InitVoice.h"
#include "engine/params/ExtendedParameters.h"
#include "patches/PatchFile.h"
#include "processor/core/BlockControls.h"
#include "processor/core/StateText.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <random>
#include <thread>

using namespace kovratest;

namespace
{
// A failed decode is reported with EXPECT because googletest's fatal ASSERT macros need a function
// that returns void. The caller gets the vector either way, so tests that index into it assert its
// size first.
std::vector<uint8_t> decoded (const juce::XmlElement& e, const char* attribute)
{
    std::vector<uint8_t> out;
    EXPECT_TRUE (statetext::decodeBase64Block (e.getStringAttribute (attribute).toStdString(), out)) << attribute;
    return out;
}

// A bank file the state may name, in the test run's own folder.
juce::File savedBankFile()
{
    // Each call writes the same path with the same one-record bank, so a repeated call gives an
    // equal juce::File. The file has to be on disk: a restore takes a .kvb path only if it finds a
    // bank there.
    const auto file = runFolder().getChildFile ("Saved.kvb");
    std::vector<xdsp::PatchRecord> records (1);
    const auto image = xdsp::writeBankFile (records.data(), 1, "Saved");
    file.replaceWithData (image.data(), image.size());
    return file;
}

// Builds 32 voices that differ in three parameters and in name, so a slot that is lost, shifted or
// swapped shows up. Slot 6, for example, has algorithm 6, feedback 6, an output level of 66 and
// the name "SLOT 6".
CartridgeImage distinctCartridge()
{
    CartridgeImage image;
    uint8_t voice[dx7::kVoiceSize];
    writeInitVoice (voice);
    for (int s = 0; s < 32; ++s)
    {
        // One voice buffer serves all slots. These three bytes are overwritten on every pass, so
        // nothing of the previous slot remains in them. The levels run from 60 to 91.
        voice[dx7::global::kAlgorithm] = static_cast<uint8_t> (s);
        voice[dx7::global::kFeedback] = static_cast<uint8_t> (s % 8);
        voice[dx7::operatorOffset (1) + dx7::op::kOutputLevel] = static_cast<uint8_t> (60 + s);
        packVoice (image, voice, s, "SLOT " + std::to_string (s), "111111");
    }
    return image;
}

// Every stored part differs from a fresh instance (the wheels excepted: they are not stored).
void makeDistinctive (VantuAudioProcessor& p)
{
    p.installCartridge (distinctCartridge());
    {
        // std::mutex is not recursive, so the lock is confined to this block and is free again
        // before the member calls further down.
        const std::lock_guard<std::mutex> lock (p.slotLock);
        for (int s = 0; s < 32; ++s)
        {
            // The values run 1 to 8 and repeat: slot 9 gets 2. The next row runs from -16 to 15,
            // so half the slots also test that the sign is kept.
            p.slotExtendedParameters[s][xparam::VUNI] = 1 + s % 8;
            p.slotExtendedParameters[s][xparam::MBRT] = s - 16;
            // Only the point with the slot's own number is set: slot 5 holds 1005 at point 5. A
            // wave that lands in the wrong slot or starts at the wrong point then compares
            // unequal.
            p.slotUserWaves[s][s] = static_cast<int16_t> (1000 + s);
            // Slots 0, 3, 6 and so on up to 30 get a program and the rest stay empty, so both
            // kinds go through the bank. Other tests look for "S3" in slot 3.
            p.slotFmxBytes[s] = s % 3 == 0 ? fmxImage ("S" + std::to_string (s)) : std::vector<uint8_t> {};
            p.slotCategories[s] = s % 2 == 1 ? "Bass" : "";
        }
        // Slot 4 got no program in the loop, as 4 is not a multiple of 3, so these three bytes are
        // all it holds.
        p.slotFmxBytes[4] = { 9, 9, 9 };  // unparsable, big-endian: kept as they are
        p.slotFmxBigEndian[4] = true;
        // These names have 16 and 12 characters, more than the ten of a packed voice name, so they
        // must travel separately from the cartridge.
        p.slotLongNames[3] = "GLASS HARP DELUX";
        p.slotLongNames[5] = "ELEVEN CHARS";
        p.bankName = "Test Bank";
        p.activeBankFile = savedBankFile();
        // Called after the direct writes to the slot arrays and while slotLock is still held.
        p.slotsChangedLocked();
    }
    // The pattern stays within 0 to 99, so it passes unchanged through the restore's masking to
    // seven bits. Since 37 and 100 share no factor, any 100 bytes in a row are all different: byte
    // 3 is 111 % 100 = 11.
    for (int i = 0; i < dx7::kCurrentVoiceSize; ++i)
        p.currentVoice[i] = static_cast<uint8_t> ((i * 37) % 100);
    // The pattern can give values above 31, which is no algorithm, so this byte gets a legal value
    // by hand. Transpose is likewise fixed at a chosen value.
    p.currentVoice[dx7::global::kAlgorithm] = 4;
    p.currentVoice[dx7::global::kTranspose] = 24;
    p.markVoiceDataChanged();
    p.setExtendedParameter (xparam::VUNI, 3);
    // 25 lies outside the -16 to 15 given to the slots, so a live value taken from a slot by
    // mistake is noticed.
    p.setExtendedParameter (xparam::MBRT, 25);
    p.setExtendedParameter (xparam::CHMX, 40);
    p.setExtendedParameter (xparam::DLTM, 500);
    p.setExtendedParameter (xparam::W1, 7);
    // The points stay between -15000 and 14999 and so fit 16 bits. Point 0 is -15000, and point
    // 120 wraps round to 30120 % 30000 - 15000 = -14880.
    for (int i = 0; i < userwave::kPoints; ++i)
        p.liveUserWave[i] = static_cast<int16_t> ((i * 251) % 30000 - 15000);
    // The flag is raised after the points are written, so that whoever sees it finds the whole
    // wave.
    p.userWaveDirty.exchange (1);
    p.installFmxProgram (fmxImage ("Live"), false);

    // These three fractions are exact in binary, so they can come back from decimal text without
    // rounding and be compared for equality.
    p.cutoff = 0.25f;
    p.reso = 0.5f;
    p.gain = 0.75f;
    p.currentProgram = 7;
    p.setDspType (2);
    p.synthControls.masterTune = 1000;
    // This setting and those below differ from what a restore uses when the attribute is missing
    // or unusable: all switches on, transpose12AsScale true, MPE off and a bend range of 24. A
    // value that was never stored therefore cannot pass by luck.
    p.synthControls.setOperatorSwitches ("101011");
    p.synthControls.transpose12AsScale = false;
    p.synthControls.mpeEnabled = true;
    p.synthControls.mpePitchBendRange = 48;
    p.setVoiceMode (true);
    // The document has a single "portamento" attribute and the switch is derived from it on
    // restore. 40 comes back as on, so the switch must be true here for the round trip to match; a
    // value of 1 would come back as off.
    p.synthControls.portamentoTime = 40;
    p.synthControls.portamentoOn = true;
    p.synthControls.glissando = true;
    auto assign = [] (ControllerAssignment& a, int range, bool pitch, bool amp, bool egBias) {
        a.range = range;
        a.pitch = pitch;
        a.amp = amp;
        a.egBias = egBias;
    };
    // The arguments are in the order of the saved text: this one becomes "50 1 0 1" for range,
    // pitch, amp and EG bias. Across the four controllers each flag is seen both on and off, and
    // the ranges include both ends, 0 and 127.
    assign (p.synthControls.wheelMod, 50, true, false, true);
    assign (p.synthControls.footMod, 100, true, true, true);
    assign (p.synthControls.breathMod, 0, false, true, false);
    assign (p.synthControls.aftertouchMod, 127, false, false, true);
    // This follows the four assignments because an earlier call would work from the old ranges and
    // flags.
    recomputeControllerModulation (p.synthControls);
    // A code is the channel, counted from 1, times 256 plus the controller number. 0x107 is
    // channel 1, controller 7, and 0x305 is channel 3, controller 5.
    p.ccMap.set (0x107, p.controls[5]);
    p.ccMap.set (0x305, p.controls[100]);
}

// Compares everything that makes up the sound, live and in the slots. It needs two different
// instances, because it holds both slot locks at once and a thread must not lock the same
// std::mutex twice.
void expectSameSound (VantuAudioProcessor& a, VantuAudioProcessor& b)
{
    // Only the 4096 bytes of voice data count. The six bytes before them and the two after them
    // are framing, and that can differ between images with the same voices.
    EXPECT_TRUE (std::equal (a.cartridge.bytes + 6, a.cartridge.bytes + 4102, b.cartridge.bytes + 6));
    EXPECT_TRUE (std::equal (a.currentVoice, a.currentVoice + dx7::kCurrentVoiceSize, b.currentVoice));
    // The live comparison stops at kNumPatchRows, while the slots further down are compared over
    // all kNumRows.
    for (int row = 0; row < xparam::kNumPatchRows; ++row)
        EXPECT_EQ (a.getExtendedParameter (row), b.getExtendedParameter (row)) << row;
    EXPECT_TRUE (std::equal (a.liveUserWave, a.liveUserWave + userwave::kPoints, b.liveUserWave));
    for (int s = 0; s < 32; ++s)
        EXPECT_EQ (a.getProgramName (s), b.getProgramName (s)) << s;

    // The locks are taken only after the getter calls above, so those run without slotLock held.
    const std::lock_guard<std::mutex> lockA (a.slotLock);
    const std::lock_guard<std::mutex> lockB (b.slotLock);
    EXPECT_EQ (a.liveFmxBytes, b.liveFmxBytes);
    EXPECT_EQ (a.liveFmxBigEndian, b.liveFmxBigEndian);
    EXPECT_EQ (a.editFmxProgram.name, b.editFmxProgram.name);
    EXPECT_EQ (a.bankName, b.bankName);
    EXPECT_EQ (a.activeBankFile, b.activeBankFile);
    EXPECT_EQ (a.slotShortNames, b.slotShortNames);
    for (int s = 0; s < 32; ++s)
    {
        EXPECT_TRUE (std::equal (a.slotExtendedParameters[s], a.slotExtendedParameters[s] + xparam::kNumRows,
                                 b.slotExtendedParameters[s])) << s;
        EXPECT_TRUE (std::equal (a.slotUserWaves[s], a.slotUserWaves[s] + userwave::kPoints, b.slotUserWaves[s])) << s;
        EXPECT_EQ (a.slotFmxBytes[s], b.slotFmxBytes[s]) << s;
        EXPECT_EQ (a.slotFmxBigEndian[s], b.slotFmxBigEndian[s]) << s;
        EXPECT_EQ (a.slotCategories[s], b.slotCategories[s]) << s;
        EXPECT_EQ (a.slotLongNames[s], b.slotLongNames[s]) << s;
    }
}

// Compares what lies outside the sound: root settings, controller assignments, host parameters and
// learned controllers. The values are read one at a time, so neither instance should be playing or
// changing meanwhile.
void expectSameSettings (VantuAudioProcessor& a, VantuAudioProcessor& b)
{
    EXPECT_EQ (a.cutoff.load(), b.cutoff.load());
    EXPECT_EQ (a.reso.load(), b.reso.load());
    EXPECT_EQ (a.gain.load(), b.gain.load());
    EXPECT_EQ (a.getCurrentProgram(), b.getCurrentProgram());
    EXPECT_EQ (a.getDspType(), b.getDspType());
    EXPECT_EQ (a.isMonoMode(), b.isMonoMode());
    const auto& x = a.synthControls;
    const auto& y = b.synthControls;
    // Six switch characters and the closing zero that EXPECT_STREQ relies on.
    char sx[7], sy[7];
    x.copyOperatorSwitches (sx);
    y.copyOperatorSwitches (sy);
    EXPECT_STREQ (sx, sy);
    EXPECT_EQ (x.masterTune.load(), y.masterTune.load());
    EXPECT_EQ (x.transpose12AsScale.load(), y.transpose12AsScale.load());
    EXPECT_EQ (x.mpeEnabled.load(), y.mpeEnabled.load());
    EXPECT_EQ (x.mpePitchBendRange.load(), y.mpePitchBendRange.load());
    EXPECT_EQ (x.portamentoTime.load(), y.portamentoTime.load());
    EXPECT_EQ (x.portamentoOn.load(), y.portamentoOn.load());
    EXPECT_EQ (x.glissando.load(), y.glissando.load());
    // Pairing the assignments by index lets one loop check them all. The k in a failure message
    // means 0 wheel, 1 foot, 2 breath and 3 aftertouch.
    const ControllerAssignment* ax[] = { &x.wheelMod, &x.footMod, &x.breathMod, &x.aftertouchMod };
    const ControllerAssignment* ay[] = { &y.wheelMod, &y.footMod, &y.breathMod, &y.aftertouchMod };
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ (ax[k]->range.load(), ay[k]->range.load()) << k;
        EXPECT_EQ (ax[k]->pitch.load(), ay[k]->pitch.load()) << k;
        EXPECT_EQ (ax[k]->amp.load(), ay[k]->amp.load()) << k;
        EXPECT_EQ (ax[k]->egBias.load(), ay[k]->egBias.load()) << k;
    }
    // These two are not attributes of the document, so a restore has to arrive at them itself from
    // the controller settings.
    EXPECT_EQ (x.pitchMod.load(), y.pitchMod.load());
    EXPECT_EQ (x.egBias.load(), y.egBias.load());
    for (int i = 0; i < a.controls.size(); ++i)
        EXPECT_EQ (a.getParameter (i), b.getParameter (i)) << a.getParameterName (i);
    // Targets are compared by name because each instance has its own Ctrl objects, whose addresses
    // would differ. The vectors also compare the order in which forEach visits the codes.
    std::vector<std::pair<int, juce::String>> mapA, mapB;
    a.ccMap.forEach ([&mapA] (int code, const Ctrl* c) { mapA.emplace_back (code, c->name); });
    b.ccMap.forEach ([&mapB] (int code, const Ctrl* c) { mapB.emplace_back (code, c->name); });
    EXPECT_EQ (mapA, mapB);
}

// The start value is not 0 because a programChangeGuardTime of 0 stands for no guard, and a
// restore copies the clock's value there.
std::atomic<int32_t> fakeNow { 1000000 };
// clockSeconds takes a plain function address with no context, so the time has to live in a
// variable outside any test.
int32_t fakeClock() noexcept
{
    return fakeNow.load();
}
} // namespace

// The field comparisons say which part went wrong. The byte comparison at the end also covers
// stored parts that no helper looks at.
TEST (PluginState, ARoundTripGivesBackEverythingStored)
{
    VantuAudioProcessor a;
    makeDistinctive (a);
    const auto saved = stateOf (a);

    VantuAudioProcessor b;
    restore (b, saved);
    expectSameSound (a, b);
    expectSameSettings (a, b);
    // Slots 3 and 5 answer with their long names. Slot 6 has none and gives its packed name
    // without the padding.
    EXPECT_EQ (b.getProgramName (3), "GLASS HARP DELUX");
    EXPECT_EQ (b.getProgramName (5), "ELEVEN CHARS");
    EXPECT_EQ (b.getProgramName (6), "SLOT 6");

    // Saving the restored instance writes the same bytes again.
    EXPECT_EQ (stateOf (b), saved);
}

// Pins names, order and block sizes, since sessions saved by users depend on them. A change that
// breaks this test changes the stored format, even if the round trip still passes.
TEST (PluginState, TheDocumentsLayout)
{
    VantuAudioProcessor p;
    makeDistinctive (p);
    const auto doc = documentOf (p);
    ASSERT_NE (doc, nullptr);
    EXPECT_EQ (doc->getTagName(), "vantuState");
    const juce::StringArray rootAttributes { "cutoff", "reso", "gain", "currentProgram", "engineType", "masterTune",
                                             "opSwitch", "transpose12AsScale", "mpeEnabled", "mpePitchBendRange",
                                             "monoMode", "portamento", "glissando", "wheelMod", "footMod",
                                             "breathMod", "aftertouchMod", "activeFileCartridge" };
    // The counts must match before the loop compares by index, so an added attribute fails here,
    // and a moved one fails in the loop.
    ASSERT_EQ (doc->getNumAttributes(), rootAttributes.size());
    for (int i = 0; i < rootAttributes.size(); ++i)
        EXPECT_EQ (doc->getAttributeName (i), rootAttributes[i]);
    EXPECT_EQ (doc->getStringAttribute ("opSwitch"), "101011");
    EXPECT_EQ (doc->getStringAttribute ("wheelMod"), "50 1 0 1");
    EXPECT_EQ (doc->getStringAttribute ("engineType"), "2");
    EXPECT_EQ (doc->getChildElement (0)->getTagName(), "vantuBlob");
    EXPECT_EQ (doc->getChildElement (1)->getTagName(), "kovra");
    EXPECT_EQ (doc->getChildElement (2)->getTagName(), "midiCC");

    const auto* blob = doc->getChildByName ("vantuBlob");
    ASSERT_EQ (blob->getNumAttributes(), 2);
    EXPECT_EQ (blob->getAttributeName (0), "base64:sysex");
    EXPECT_EQ (blob->getAttributeName (1), "base64:program");
    const auto sysex = decoded (*blob, "base64:sysex");
    // 4104 is a 6-byte header, 32 packed voices of 128 bytes, a checksum and the closing byte.
    ASSERT_EQ (sysex.size(), 4104u);
    EXPECT_EQ (std::vector<uint8_t> (sysex.begin(), sysex.begin() + 6), std::vector<uint8_t> ({ 0xF0, 0x43, 0x00, 0x09, 0x20, 0x00 }));
    // The checksum covers the 4096 voice bytes only, not the header before them.
    EXPECT_EQ (sysex[4102], dx7Checksum (sysex.data() + 6, 4096));
    EXPECT_EQ (sysex[4103], 0xF7);
    const auto program = decoded (*blob, "base64:program");
    EXPECT_EQ (program, std::vector<uint8_t> (p.currentVoice, p.currentVoice + 161));

    const auto* kovra = doc->getChildByName ("kovra");
    const juce::StringArray kovraAttributes { "live", "bank", "userwave", "fmx", "fmxbe", "version" };
    ASSERT_EQ (kovra->getNumAttributes(), kovraAttributes.size());
    for (int i = 0; i < kovraAttributes.size(); ++i)
        EXPECT_EQ (kovra->getAttributeName (i), kovraAttributes[i]);
    const auto live = decoded (*kovra, "live");
    ASSERT_EQ (live.size(), 1268u);
    EXPECT_EQ (std::vector<uint8_t> (live.begin(), live.begin() + 10), std::vector<uint8_t> ({ 'X', 'P', 'A', 'R', 0xEC, 0x04, 0, 0, 157, 0 }));
    const auto bank = decoded (*kovra, "bank");
    EXPECT_EQ (std::vector<uint8_t> (bank.begin(), bank.begin() + 8), std::vector<uint8_t> ({ 'K', 'V', 'D', 'F', 1, 0, 2, 0 }));
    // A wave point is a 16-bit value, so 256 bytes hold 128 points.
    EXPECT_EQ (decoded (*kovra, "userwave").size(), 256u);
    EXPECT_EQ (decoded (*kovra, "fmx"), fmxImage ("Live"));
    EXPECT_EQ (kovra->getStringAttribute ("fmxbe"), "0");
    EXPECT_EQ (kovra->getStringAttribute ("version"), "1");

    // The bank carries the slots' names: the long one where there is one.
    std::vector<xdsp::PatchRecord> records (32);
    // The reader fills an array owned by the caller and is told its capacity, 32. The asserted
    // success is what makes the records below worth reading.
    std::string bankName;
    ASSERT_TRUE (xdsp::readBankFile (bank.data(), bank.size(), records.data(), 32, bankName));
    EXPECT_EQ (bankName, "Test Bank");
    EXPECT_EQ (records[3].name, "GLASS HARP DELUX");
    // In the bank the short name keeps its padding to ten characters, whereas getProgramName gives
    // it trimmed.
    EXPECT_EQ (records[6].name, "SLOT 6    ");
    // 63 is six set bits, all operators on, as packVoice was given "111111". The live switches
    // "101011" do not leak into the slots.
    EXPECT_EQ (records[6].operatorMask, 63);
    EXPECT_EQ (records[1].category, "Bass");

    const auto* midiCC = doc->getChildByName ("midiCC");
    ASSERT_EQ (midiCC->getNumChildElements(), 2);
    // Codes are written in decimal: 0x107 is 263, and 0x305 below is 773.
    EXPECT_EQ (midiCC->getChildElement (0)->getStringAttribute ("cc"), "263");
    EXPECT_EQ (midiCC->getChildElement (0)->getStringAttribute ("target"), p.controls[5]->name);
    EXPECT_EQ (midiCC->getChildElement (1)->getStringAttribute ("cc"), "773");

    // A fresh instance: no FMX program, factory bank A as its bank file.
    VantuAudioProcessor fresh;
    const auto plain = documentOf (fresh);
    EXPECT_EQ (plain->getStringAttribute ("activeFileCartridge"), fresh.activeBankFile.getFullPathName());
    EXPECT_EQ (fresh.activeBankFile.getFileName(), "Kovra Bank A.kvb");
    EXPECT_FALSE (plain->getChildByName ("kovra")->hasAttribute ("fmx"));
    EXPECT_FALSE (plain->getChildByName ("kovra")->hasAttribute ("fmxbe"));
}

// The decoder is separate from the encoder, so the two are checked against each other. The sizes
// go up by one as far as 10 and then in growing steps, which covers every remainder of the bit
// grouping. The fixed seed makes a failure repeatable.
TEST (PluginState, Base64BlocksDecodeAsJuceEncodesThem)
{
    std::mt19937 random (7);
    for (int size = 0; size < 300; size += 1 + size / 10)
    {
        std::vector<uint8_t> block (static_cast<size_t> (size));
        for (auto& b : block)
            b = static_cast<uint8_t> (random());
        std::vector<uint8_t> back;
        ASSERT_TRUE (statetext::decodeBase64Block (encoded (block).toStdString(), back));
        EXPECT_EQ (back, block) << size;
    }
}

// The state is complete enough that a restored instance plays what the saved one played,
// sample for sample.
TEST (PluginState, ARestoredInstancePlaysTheSameAudio)
{
    // Both instances are prepared before any state is exchanged, so b takes the restore while
    // ready to play.
    PreparedProcessor a;
    makeDistinctive (*a.processor);
    const auto saved = stateOf (*a.processor);
    PreparedProcessor b;
    restore (*b.processor, saved);

    // Two overlapping notes, a mod wheel move while both sound, and both releases. The wheel comes
    // as an event because its position is not part of the state.
    const std::vector<TimedMidi> events { { 0, noteOn (1, 60, 100) }, { 700, noteOn (1, 67, 90) },
                                          { 3000, cc (1, 1, 80) }, { 9000, noteOff (1, 60) }, { 12000, noteOff (1, 67) } };
    const auto outA = a.render (24000, 512, events);
    const auto outB = b.render (24000, 512, events);
    // Two silent renders would also be identical, so the first must be audible.
    EXPECT_GT (rms (outA, 0, 24000), 1.0e-4);
    EXPECT_TRUE (bitIdentical (outA, outB));
}

// Edge cases of single attributes, each applied to a saved document and restored.
TEST (PluginState, RootSettingsAreClampedAndDefaulted)
{
    VantuAudioProcessor source;
    makeDistinctive (source);
    const auto saved = documentOf (source);

    // One edit of one root attribute and the check that runs on the restored instance.
    struct Case
    {
        const char* attribute;
        const char* text;  // nullptr: attribute removed
        std::function<void (VantuAudioProcessor&)> check;
    };
    // Numbers outside a range mostly go to the nearest limit, but text that is not a finite number
    // gives the default: a reso of "1e999" becomes 0, not an upper limit. For opSwitch the length
    // must be exactly six, else all operators are on. Within six characters only '0' means off, so
    // "0x0?1 " reads as 010111.
    const Case cases[] = {
        { "masterTune", "99999999", [] (VantuAudioProcessor& p) { EXPECT_EQ (p.synthControls.masterTune.load(), 1398101); } },
        { "masterTune", "-2147483648", [] (VantuAudioProcessor& p) { EXPECT_EQ (p.synthControls.masterTune.load(), -1398101); } },
        { "portamento", "500", [] (VantuAudioProcessor& p) {
              EXPECT_EQ (p.synthControls.portamentoTime.load(), 127);
              // The switch follows the stored time: a large value turns it on, while the next case
              // shows that 1 leaves it off.
              EXPECT_TRUE (p.synthControls.portamentoOn.load()); } },
        { "portamento", "1", [] (VantuAudioProcessor& p) { EXPECT_FALSE (p.synthControls.portamentoOn.load()); } },
        { "portamento", "-9", [] (VantuAudioProcessor& p) { EXPECT_EQ (p.synthControls.portamentoTime.load(), 0); } },
        { "mpePitchBendRange", "1000", [] (VantuAudioProcessor& p) { EXPECT_EQ (p.synthControls.mpePitchBendRange.load(), 96); } },
        { "mpePitchBendRange", "-5", [] (VantuAudioProcessor& p) { EXPECT_EQ (p.synthControls.mpePitchBendRange.load(), 0); } },
        { "mpePitchBendRange", nullptr, [] (VantuAudioProcessor& p) { EXPECT_EQ (p.synthControls.mpePitchBendRange.load(), 24); } },
        { "cutoff", "7", [] (VantuAudioProcessor& p) { EXPECT_EQ (p.cutoff.load(), 1.0f); } },
        { "cutoff", "nan", [] (VantuAudioProcessor& p) { EXPECT_EQ (p.cutoff.load(), 1.0f); } },
        { "cutoff", nullptr, [] (VantuAudioProcessor& p) { EXPECT_EQ (p.cutoff.load(), 1.0f); } },
        { "reso", "1e999", [] (VantuAudioProcessor& p) { EXPECT_EQ (p.reso.load(), 0.0f); } },
        { "gain", "-1", [] (VantuAudioProcessor& p) { EXPECT_EQ (p.gain.load(), 0.0f); } },
        { "gain", nullptr, [] (VantuAudioProcessor& p) { EXPECT_EQ (p.gain.load(), 1.0f); } },
        { "currentProgram", "99", [] (VantuAudioProcessor& p) { EXPECT_EQ (p.getCurrentProgram(), 31); } },
        { "currentProgram", "-4", [] (VantuAudioProcessor& p) { EXPECT_EQ (p.getCurrentProgram(), 0); } },
        { "engineType", "5", [] (VantuAudioProcessor& p) {
              // An unknown engine falls back to type 0 rather than to the nearest valid one. The
              // pointer comparison checks that the engine in use has followed the number.
              EXPECT_EQ (p.getDspType(), 0);
              EXPECT_EQ (p.synthControls.currentEngine(), p.synthControls.plainEngine); } },
        { "opSwitch", "10101", [] (VantuAudioProcessor& p) { char s[7]; p.synthControls.copyOperatorSwitches (s); EXPECT_STREQ (s, "111111"); } },
        { "opSwitch", "1010101", [] (VantuAudioProcessor& p) { char s[7]; p.synthControls.copyOperatorSwitches (s); EXPECT_STREQ (s, "111111"); } },
        { "opSwitch", "0x0?1 ", [] (VantuAudioProcessor& p) { char s[7]; p.synthControls.copyOperatorSwitches (s); EXPECT_STREQ (s, "010111"); } },
        { "transpose12AsScale", nullptr, [] (VantuAudioProcessor& p) { EXPECT_TRUE (p.synthControls.transpose12AsScale.load()); } },
        { "mpeEnabled", nullptr, [] (VantuAudioProcessor& p) { EXPECT_FALSE (p.synthControls.mpeEnabled.load()); } },
        { "monoMode", nullptr, [] (VantuAudioProcessor& p) { EXPECT_FALSE (p.isMonoMode()); } },
        { "wheelMod", "200 1 0 1", [] (VantuAudioProcessor& p) {
              // A range of 200 becomes 0, not 127, while the three flags after it are still read.
              const auto& w = p.synthControls.wheelMod;
              EXPECT_EQ (w.range.load(), 0);
              EXPECT_TRUE (w.pitch.load());
              EXPECT_FALSE (w.amp.load());
              EXPECT_TRUE (w.egBias.load()); } },
        { "footMod", nullptr, [] (VantuAudioProcessor& p) {
              EXPECT_EQ (p.synthControls.footMod.range.load(), 0);
              EXPECT_FALSE (p.synthControls.footMod.pitch.load()); } },
    };
    for (const auto& c : cases)
    {
        // Each case edits its own copy and restores into its own new instance, so no case sees the
        // effect of another.
        auto doc = std::make_unique<juce::XmlElement> (*saved);
        if (c.text != nullptr)
            doc->setAttribute (c.attribute, c.text);
        else
            doc->removeAttribute (c.attribute);
        VantuAudioProcessor p;
        restore (p, *doc);
        // The expectations sit in lambdas, where a failure shows only their own line. The trace
        // adds the attribute and its text, and must be in scope before check runs.
        SCOPED_TRACE (std::string (c.attribute) + " = " + (c.text != nullptr ? c.text : "(missing)"));
        c.check (p);
    }
}

// Every path into the voice keeps its bytes below 128.
TEST (PluginState, ProgramBytesAreMaskedToSevenBits)
{
    VantuAudioProcessor source;
    auto doc = documentOf (source);
    // 200 & 127 is 72. The algorithm byte gets 0x85 instead, which masks to 5, because 72 would be
    // no valid algorithm.
    std::vector<uint8_t> program (161, 0xC8);  // 200
    program[dx7::global::kAlgorithm] = 0x85;
    doc->getChildByName ("vantuBlob")->setAttribute ("base64:program", encoded (program));
    VantuAudioProcessor p;
    restore (p, *doc);
    for (int i = 0; i < 161; ++i)
        ASSERT_EQ (p.currentVoice[i], i == dx7::global::kAlgorithm ? 5 : 72) << i;
}

TEST (PluginState, CartridgeAndProgramBlocks)
{
    VantuAudioProcessor source;
    makeDistinctive (source);
    const auto saved = documentOf (source);

    // A bare voice area: the image around it stays 0 until the next seal.
    {
        auto doc = std::make_unique<juce::XmlElement> (*saved);
        // These are the 4096 voice bytes without header, checksum or end byte. A restore takes
        // this length as well as the full 4104.
        std::vector<uint8_t> area (source.cartridge.bytes + 6, source.cartridge.bytes + 4102);
        doc->getChildByName ("vantuBlob")->setAttribute ("base64:sysex", encoded (area));
        VantuAudioProcessor p;
        restore (p, *doc);
        EXPECT_TRUE (std::equal (area.begin(), area.end(), p.cartridge.bytes + 6));
        for (int i : { 0, 1, 2, 3, 4, 5, 4102, 4103 })
            EXPECT_EQ (p.cartridge.bytes[i], 0) << i;
        // The names come from the voice data, so they are there even without the framing.
        EXPECT_EQ (p.getProgramName (6), "SLOT 6");
    }

    // A short "program" (or "sysex") block: the settings are restored, the sound is not, and
    // no guard starts.
    for (const auto& [attribute, size] : { std::pair { "base64:program", 160 }, std::pair { "base64:sysex", 4095 } })
    {
        // Both sizes are one byte short of the least that is accepted, 161 and 4096. With a short
        // cartridge the program block is still valid, yet it must not be applied either: the two
        // stand or fall together.
        auto doc = std::make_unique<juce::XmlElement> (*saved);
        doc->getChildByName ("vantuBlob")->setAttribute (attribute, encoded (std::vector<uint8_t> (static_cast<size_t> (size), 1)));
        VantuAudioProcessor p;
        const auto before = std::vector<uint8_t> (p.currentVoice, p.currentVoice + 161);
        const auto slotName = p.getProgramName (6);
        restore (p, *doc);
        // 0.25 is the saved value, which shows that the restore did run and dropped only the
        // sound.
        EXPECT_EQ (p.cutoff.load(), 0.25f) << attribute;
        EXPECT_EQ (std::vector<uint8_t> (p.currentVoice, p.currentVoice + 161), before) << attribute;
        EXPECT_EQ (p.getProgramName (6), slotName) << attribute;
        EXPECT_EQ (p.programChangeGuardTime.load(), 0) << attribute;
    }
}

TEST (PluginState, WithoutExtensionsTheLiveSoundStaysAndTheSlotsAreReset)
{
    VantuAudioProcessor source;
    makeDistinctive (source);
    const auto saved = documentOf (source);

    // "kovra" without "fmx": the live program goes.
    {
        auto doc = std::make_unique<juce::XmlElement> (*saved);
        doc->getChildByName ("kovra")->removeAttribute ("fmx");
        VantuAudioProcessor p;
        // Installed first, so that an empty program after the restore proves it was removed and
        // not merely never there.
        p.installFmxProgram (fmxImage ("Before"), false);
        restore (p, *doc);
        const std::lock_guard<std::mutex> lock (p.slotLock);
        EXPECT_TRUE (p.liveFmxBytes.empty());
        // Slot programs travel inside the "bank" attribute, so removing "fmx" affects the live
        // program alone.
        EXPECT_EQ (p.slotFmxBytes[3], fmxImage ("S3"));
    }

    // No "kovra": live values and wave stay, every slot's extensions are reset.
    {
        auto doc = std::make_unique<juce::XmlElement> (*saved);
        doc->removeChildElement (doc->getChildByName ("kovra"), true);
        VantuAudioProcessor p;
        // 6 differs from the saved live value of 3, and the 1234 below from the saved wave's
        // -12741 at point 9. If either changed, the restore touched live data it should have left.
        p.setExtendedParameter (xparam::VUNI, 6);
        p.liveUserWave[9] = 1234;
        {
            const std::lock_guard<std::mutex> lock (p.slotLock);
            p.slotExtendedParameters[2][xparam::VUNI] = 5;
            p.slotLongNames[2] = "WILL BE GONE";
            p.slotsChangedLocked();
        }
        restore (p, *doc);
        EXPECT_EQ (p.getExtendedParameter (xparam::VUNI), 6);
        EXPECT_EQ (p.liveUserWave[9], 1234);
        const std::lock_guard<std::mutex> lock (p.slotLock);
        // Slot 2 held 5 here and 3 in the source, so 1 can only be the reset value.
        EXPECT_EQ (p.slotExtendedParameters[2][xparam::VUNI], 1);
        EXPECT_TRUE (p.slotLongNames[2].isEmpty());
        // The short name comes from the cartridge, which was restored, and shows its padding to
        // ten characters.
        EXPECT_EQ (p.slotShortNames[2], "SLOT 2    ");
    }
}

// The wheels are not part of a sound: a restore leaves them where they are.
TEST (PluginState, TheWheelsStayWhereTheyAre)
{
    VantuAudioProcessor source;
    makeDistinctive (source);
    // Source and target hold different wheel positions, so a stored wheel would overwrite the
    // 12000 set below.
    source.setExtendedParameter (xparam::PWHL, 100);
    const auto saved = stateOf (source);
    VantuAudioProcessor p;
    p.setExtendedParameter (xparam::PWHL, 12000);
    p.setExtendedParameter (xparam::MWHL, 90);
    restore (p, saved);
    EXPECT_EQ (p.getExtendedParameter (xparam::PWHL), 12000);
    EXPECT_EQ (p.getExtendedParameter (xparam::MWHL), 90);
}

TEST (PluginState, LongNamesFromTheBank)
{
    VantuAudioProcessor source;
    auto doc = documentOf (source);
    std::vector<xdsp::PatchRecord> records (32);
    // Six set bits: all operators on.
    for (auto& r : records)
        r.operatorMask = 63;
    // 20 characters, cut to 16 on restore. The ten characters of the next name fit the packed
    // voice name, so no long name is kept for it.
    records[0].name = "TWENTY CHARACTERS OK";
    records[1].name = "TEN CHARS!";
    // The limit counts characters, not bytes, else this name would lose its end. A hex escape
    // takes in every hex digit that follows, so a letter from a to f straight after one would need
    // a split literal.
    records[2].name = "\xc3\xa9l\xc3\xa9gant et long";  // 15 characters, 17 bytes
    records[3].category = "Pad";
    records[3].extendedParameters[xparam::PWHL] = 1;  // never stored
    // Only the first four of the 32 records are written.
    const auto bank = xdsp::writeBankFile (records.data(), 4, "");
    doc->getChildByName ("kovra")->setAttribute ("bank", encoded (bank));
    VantuAudioProcessor p;
    {
        const std::lock_guard<std::mutex> lock (p.slotLock);
        p.bankName = "Before";
    }
    restore (p, *doc);
    const std::lock_guard<std::mutex> lock (p.slotLock);
    EXPECT_EQ (p.slotLongNames[0], "TWENTY CHARACTER");
    EXPECT_TRUE (p.slotLongNames[1].isEmpty());
    EXPECT_EQ (p.slotLongNames[2], juce::String::fromUTF8 ("\xc3\xa9l\xc3\xa9gant et long"));
    EXPECT_EQ (p.slotCategories[3], "Pad");
    EXPECT_TRUE (p.slotCategories[4].isEmpty());  // slots the bank does not fill are reset
    // The 1 written into the record is ignored and the slot gets 8192, the middle of the 14-bit
    // pitch wheel range.
    EXPECT_EQ (p.slotExtendedParameters[3][xparam::PWHL], 8192);
    EXPECT_EQ (p.bankName, "");  // no name in the bank
}

TEST (PluginState, LearnedControllers)
{
    VantuAudioProcessor source;
    auto doc = documentOf (source);
    auto* midiCC = doc->getChildByName ("midiCC");
    // A null code leaves the "cc" attribute out altogether, which is a different case from an
    // unusable number.
    auto add = [midiCC] (const char* code, const juce::String& target) {
        auto* m = midiCC->createNewChildElement ("mapping");
        if (code != nullptr)
            m->setAttribute ("cc", code);
        m->setAttribute ("target", target);
    };
    const juce::String first = source.controls[10]->name;
    const juce::String second = source.controls[20]->name;
    add ("7", first);           // no channel: channel 1
    add ("775", second);        // channel 3, controller 7
    add ("776", "NO SUCH PARAMETER");
    add ("777", "");
    add (nullptr, first);
    add ("778", first);
    add ("778", second);        // a later mapping of a code wins
    add ("99999", first);       // no such code
    VantuAudioProcessor p;
    // An earlier mapping that the document does not contain. It must be gone afterwards, as a
    // restore replaces the map instead of adding to it.
    p.ccMap.set (0x120, p.controls[3]);
    restore (p, *doc);
    std::vector<std::pair<int, juce::String>> map;
    p.ccMap.forEach ([&map] (int code, const Ctrl* c) { map.emplace_back (code, c->name); });
    // 7 has no channel part and becomes 256 + 7 = 263. The entries with an unknown target, an
    // empty target, no code or a code out of range leave nothing behind.
    const std::vector<std::pair<int, juce::String>> expected { { 263, first }, { 775, second }, { 778, second } };
    EXPECT_EQ (map, expected);
}

TEST (PluginState, TheActiveBankFileMustBeAnExistingBank)
{
    const auto home = runFolder();
    const auto bank = savedBankFile();
    const auto syx = home.getChildFile ("Old.syx");
    // A .syx file is taken by its extension, whatever it contains. A .kvb file must also prove to
    // be a bank, as the next two files test with plain text and with a single patch.
    syx.replaceWithText ("any");
    const auto notABank = home.getChildFile ("Letter.kvb");
    notABank.replaceWithText ("Dear friend, this is no bank.");
    const auto patch = home.getChildFile ("Patch.kvb");
    const auto patchImage = xdsp::writePatchFile (xdsp::PatchRecord());
    patch.replaceWithData (patchImage.data(), patchImage.size());
    const auto text = home.getChildFile ("notes.txt");
    // The text starts with the same four letters as a real bank, so it is the extension that rules
    // this file out.
    text.replaceWithText ("KVDF");

    VantuAudioProcessor source;
    const auto saved = documentOf (source);
    // The later cases are a missing file, a folder, a relative path and an empty one. A bank named
    // Saved.kvb does exist in the run folder, so that case fails for being relative.
    const struct { juce::String path; bool taken; } cases[] = {
        { bank.getFullPathName(), true },
        { syx.getFullPathName(), true },
        { notABank.getFullPathName(), false },
        { patch.getFullPathName(), false },
        { text.getFullPathName(), false },
        { home.getChildFile ("Missing.kvb").getFullPathName(), false },
        { home.getFullPathName(), false },
        { "Saved.kvb", false },
        { "", false },
    };
    for (const auto& c : cases)
    {
        auto doc = std::make_unique<juce::XmlElement> (*saved);
        doc->setAttribute ("activeFileCartridge", c.path);
        VantuAudioProcessor p;
        // This file is never written. It only serves as a path that can be recognised if the
        // restore leaves it alone.
        const auto before = home.getChildFile ("Earlier.kvb");
        {
            const std::lock_guard<std::mutex> lock (p.slotLock);
            p.activeBankFile = before;
        }
        restore (p, *doc);
        const std::lock_guard<std::mutex> lock (p.slotLock);
        // The File is built only for accepted paths, as JUCE asserts in debug builds when given a
        // relative one.
        EXPECT_EQ (p.activeBankFile, c.taken ? juce::File (c.path) : before) << c.path;
    }
}

// Within two seconds of a restore (by the clock in whole seconds) a host program change is
// ignored; from the restore's second plus two it is honoured, and a MIDI program change,
// which clears the guard, always is.
TEST (PluginState, HostProgramChangesWaitTwoSecondsAfterARestore)
{
    VantuAudioProcessor source;
    makeDistinctive (source);
    const auto saved = stateOf (source);

    PreparedProcessor p;
    // The clock must be replaced before the restore, which takes the guard's start time from it.
    p->clockSeconds = &fakeClock;
    fakeNow = 1000000;
    restore (*p.processor, saved);
    EXPECT_EQ (p->programChangeGuardTime.load(), 1000000);
    EXPECT_EQ (p->getCurrentProgram(), 7);

    // The guard compares whole seconds: differences of 0 and 1 are refused, and at 1000002 -
    // 1000000 = 2 the change goes through.
    p->setCurrentProgram (2);
    EXPECT_EQ (p->getCurrentProgram(), 7);
    fakeNow = 1000001;
    p->setCurrentProgram (2);
    EXPECT_EQ (p->getCurrentProgram(), 7);
    fakeNow = 1000002;
    p->setCurrentProgram (2);
    EXPECT_EQ (p->getCurrentProgram(), 2);

    fakeNow = 1000010;
    restore (*p.processor, saved);
    // The clock has not moved since the second restore, so a host change would still be refused
    // here. JUCE counts channels from 1 but program numbers from 0, hence program 9.
    p.block (64, { { 0, juce::MidiMessage::programChange (1, 9) } });
    EXPECT_EQ (p->getCurrentProgram(), 9);
}

// Garbage, truncated and hostile blobs change nothing, and the instance plays on.
// A multi-byte sequence cut short reads as U+FFFD: JUCE's parser, given the bytes as they
// are, skips the sequence's length blindly and reads past the end of the text.
TEST (PluginState, ACutShortUtf8SequenceIsReadAsAReplacementCharacter)
{
    VantuAudioProcessor p;
    // The byte 0xF0 announces a sequence of four bytes, but ordinary markup follows. Skipping
    // three bytes on its word would swallow the characters that close the tag.
    const std::string text = "<vantuState cutoff=\"0.25\"><a></\xF0></vantuState>";
    juce::MemoryBlock m;
    juce::MemoryOutputStream out (m, false);
    // The blob is a 32-bit marker, a 32-bit length and the text, with integers in little-endian
    // order as JUCE writes them. The length includes the closing zero, which std::string
    // guarantees after its last character.
    out.writeInt (0x21324356);
    out.writeInt (static_cast<int> (text.size() + 1));
    out.write (text.data(), text.size() + 1);
    restore (p, m);
    // The attribute stands before the broken byte, and its value shows that the document was
    // parsed rather than rejected.
    EXPECT_EQ (p.cutoff.load(), 0.25f);
}

TEST (PluginState, GarbageAndTruncatedBlobsLeaveTheSoundIntact)
{
    PreparedProcessor p;
    makeDistinctive (*p.processor);
    const auto saved = stateOf (*p.processor);
    // Skips the two leading 32-bit words, 8 bytes, and leaves out the closing zero as well, hence
    // 9 less than the size.
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (saved.getData()) + 8,
                                              static_cast<int> (saved.getSize()) - 9);

    std::vector<juce::MemoryBlock> blobs;
    std::mt19937 random (11);
    // The sizes lie around the 8 bytes of the two leading words: too short for them, exactly them,
    // one byte more, and longer noise.
    for (int n : { 1, 8, 9, 100, 5000 })
    {
        juce::MemoryBlock m (static_cast<size_t> (n));
        for (size_t i = 0; i < m.getSize(); ++i)
            m[i] = static_cast<char> (random());
        blobs.push_back (m);
    }
    // The cuts fall after the marker, just inside the text, further into it and shortly before its
    // end. The length word still claims the full text.
    for (size_t cut : { size_t (4), size_t (12), size_t (200), saved.getSize() / 3, saved.getSize() / 2, saved.getSize() - 30 })
        blobs.emplace_back (saved.getData(), cut);
    // Gives any text a correct marker, length and closing zero, so that these blobs get past the
    // framing and reach the XML handling.
    auto framed = [] (const juce::String& xmlText) {
        juce::MemoryBlock m;
        juce::MemoryOutputStream out (m, false);
        out.writeInt (0x21324356);
        out.writeInt (static_cast<int> (xmlText.getNumBytesAsUTF8() + 1));
        out << xmlText;
        out.writeByte (0);
        return m;
    };
    blobs.push_back (framed ("not xml at all"));
    blobs.push_back (framed (text.substring (0, text.length() / 2)));
    // A size prefix that would allocate gigabytes, one that is negative, one too large for
    // its characters; every other attribute as saved.
    for (const char* block : { "2000000000.AAAA", "-1.AAAA", "5000.AAAA" })
        blobs.push_back (framed (text.replace ("base64:sysex=\"", "base64:sysex=\"" + juce::String (block) + "x")));
    // 200000 open elements. A parser that calls itself for each level could run out of stack,
    // which would end the whole test run.
    std::string deep;
    for (int i = 0; i < 200000; ++i)
        deep += "<a>";
    blobs.push_back (framed (juce::String (deep)));
    // The same behind a tag the parser gives up on while a depth count reads on in quotes.
    blobs.push_back (framed ("<vantuState><x a=b \"" + juce::String (deep)));
    // Text after a processing instruction inside an element, on which JUCE's parser never ends.
    blobs.push_back (framed (text.replace ("<vantuBlob", "x<?" "?>y<vantuBlob")));
    {
        juce::MemoryBlock m (saved);
        // Bytes 4 to 7 are the length word. Set this way they read as 0x7FFFFFFF, the largest
        // positive 32-bit integer, so adding anything to it would overflow.
        m[4] = static_cast<char> (0xFF), m[5] = static_cast<char> (0xFF), m[6] = static_cast<char> (0xFF), m[7] = 0x7F;
        blobs.push_back (m);  // claims more text than the blob holds
    }

    for (size_t i = 0; i < blobs.size(); ++i)
    {
        // The same instance takes all blobs in turn and is compared after each one, so the index
        // in the message names the blob that did the damage.
        restore (*p.processor, blobs[i]);
        ASSERT_EQ (stateOf (*p.processor), saved) << "blob " << i;
    }
    // An unchanged state does not prove that the engine still works, so a note is played and must
    // give finite, audible samples.
    const auto out = p.render (9600, 480, { { 0, noteOn (1, 60) } });
    EXPECT_TRUE (allFinite (out));
    EXPECT_GT (rms (out, 0, 9600), 1.0e-4);
}

// A restore on the host's state thread while the audio thread plays and changes programs:
// the sound changes behind the gate, and what is left afterwards is exactly the restored
// state.
TEST (PluginState, ARestoreOnAnotherThreadWhileTheAudioThreadPlays)
{
    VantuAudioProcessor source;
    makeDistinctive (source);
    const auto saved = stateOf (source);

    PreparedProcessor p (48000.0, 128);
    std::atomic<bool> stop { false };
    // The buffers belong to this thread. The atomic stop flag and the processor itself are all it
    // shares with the test.
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 128);
        juce::MidiBuffer midi;
        for (int b = 0; ! stop.load(); ++b)
        {
            midi.clear();
            // The notes run from 48 to 71 and start over. The release further down is for the note
            // of twelve blocks earlier: block 12 starts 60 and ends 48. Several voices are
            // therefore sounding whenever a program change or a restore arrives.
            midi.addEvent (noteOn (1, 48 + b % 24), 0);
            if (b % 7 == 0)
                midi.addEvent (juce::MidiMessage::programChange (1, b % 8), 30);
            midi.addEvent (noteOff (1, 48 + (b + 12) % 24), 90);
            p->processBlock (buffer, midi);
        }
    });
    for (int i = 0; i < 20; ++i)
    {
        // Each restore has a thread of its own and is joined before the next, so restores overlap
        // the audio but never one another.
        std::thread host ([&] { restore (*p.processor, saved); });
        host.join();
    }
    stop = true;
    audio.join();

    // The audio thread's program changes may have put another slot's sound in place. With that
    // thread joined, one last restore gives a state that nothing else can alter before it is
    // compared.
    p->programChangeGuardTime = 0;
    restore (*p.processor, saved);
    p->serviceMessageThreadRequests();
    EXPECT_EQ (stateOf (*p.processor), saved);
}
