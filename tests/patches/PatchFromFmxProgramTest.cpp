/*
 * Checks how an FMX program becomes a patch record: the names, the source bytes carried along, and
 * the global settings scaled into extended parameters. Each test fills the program's fields, runs
 * convert() and compares single rows. Changes to the program add up within a test, so later
 * conversions still see the settings made before them.
 */
#include "patches/Dx7InitVoice.h"
#include "engine/params/ExtendedParameters.h"
#include "patches/PatchFromFmxProgram.h"

#include <gtest/gtest.h>

#include <string>

using xdsp::FmxProgram;
using xdsp::PatchRecord;
namespace g = xdsp::FmxGlobal;

namespace
{
std::string voiceName (const PatchRecord& r)
{
    return std::string (r.voice.begin() + dx7::global::kName, r.voice.begin() + dx7::global::kName + dx7::kNameLength);
}

int32_t row (const PatchRecord& r, int index)
{
    return r.extendedParameters[static_cast<size_t> (index)];
}

PatchRecord convert (const FmxProgram& p)
{
    PatchRecord r;
    // The converter does not write the wave, so a value unlike the default reveals any change to
    // it.
    r.userWave.fill (7);  // left as the caller prepared it
    xdsp::patchFromFmxProgram (p, r);
    return r;
}
} // namespace

TEST (PatchFromFmxProgram, VoiceNameCategoryAndBytes)
{
    FmxProgram p;
    // Outer blanks are trimmed from both names. The voice name is then padded to its fixed ten
    // characters.
    p.name = "  Nine Char  ";
    p.sourceBytes = { 1, 2, 3 };
    p.bigEndianSource = true;
    const PatchRecord r = convert (p);
    EXPECT_EQ (voiceName (r), "Nine Char ");
    EXPECT_EQ (r.name, "Nine Char");
    EXPECT_EQ (r.category, "FMX");
    EXPECT_EQ (r.operatorMask, 63);
    EXPECT_EQ (r.fmxBytes, p.sourceBytes);
    EXPECT_TRUE (r.fmxBigEndian);
    EXPECT_EQ (r.userWave[5], 7);

    // Apart from its name the voice is the initial voice.
    uint8_t init[dx7::kVoiceSize];
    writeInitVoice (init);
    EXPECT_TRUE (std::equal (init, init + dx7::global::kName, r.voice.begin()));

    // The record's name is cut to 16 characters and the voice's to 10.
    p.name = "A Very Long Program Name";
    const PatchRecord longer = convert (p);
    EXPECT_EQ (longer.name, "A Very Long Prog");
    EXPECT_EQ (voiceName (longer), "A Very Lon");

    p.name = "";
    EXPECT_EQ (voiceName (convert (p)), "          ");
    EXPECT_EQ (convert (p).name, "");

    // Characters outside printable ASCII are blanks in the voice; the record keeps them.
    p.name = "Caf\xc3\xa9~\x7f";
    const PatchRecord accented = convert (p);
    EXPECT_EQ (voiceName (accented), "Caf ~     ");
    EXPECT_EQ (accented.name, "Caf\xc3\xa9~\x7f");
}

TEST (PatchFromFmxProgram, ExtendedValuesWithoutEffects)
{
    FmxProgram p;
    // With the effects off, the delay settings below are ignored: DLTM is 375, not the 252 that a
    // time of 50 gives with effects on. The unison settings still apply, limited to 1 to 4 voices
    // and a detune of 100.
    p.globals[g::effectsOn] = 0;
    p.globals[g::delayTime] = 50;
    p.globals[g::delaySync] = 1;
    p.globals[g::unisonVoices] = 7;
    p.globals[g::unisonDetune] = 150;
    const PatchRecord r = convert (p);
    EXPECT_EQ (row (r, xparam::DLTM), 375);
    EXPECT_EQ (row (r, xparam::DLSY), 0);
    EXPECT_EQ (row (r, xparam::VDRF), 0);
    EXPECT_EQ (row (r, xparam::CBAS), 24);
    EXPECT_EQ (row (r, xparam::CTRB), 24);
    EXPECT_EQ (row (r, xparam::CDRV), 0);
    EXPECT_EQ (row (r, xparam::CTUB), 0);
    EXPECT_EQ (row (r, xparam::VUNI), 4);
    EXPECT_EQ (row (r, xparam::VDET), 100);
    EXPECT_EQ (row (r, xparam::MBRT), getExtendedParameterInfo (xparam::MBRT).defaultValue);

    p.globals[g::unisonVoices] = 0;
    EXPECT_EQ (row (convert (p), xparam::VUNI), 1);
}

TEST (PatchFromFmxProgram, EffectSettingsAndDelaySync)
{
    FmxProgram p;
    p.globals[g::effectsOn] = 1;
    p.globals[g::effectsLevel] = 200;
    p.globals[g::delayFeedback] = 120;
    p.globals[g::delayTone] = 30;
    p.globals[g::reverbAmount] = 100;
    p.globals[g::chorusAmount] = 60;
    p.globals[g::chorusRate] = 200;
    p.globals[g::delaySync] = 1;

    // Sync only picks the step; DLTM keeps the unsnapped milliseconds. For 38 that is 0.38 * 0.38
    // * 1000 + 2 = 146, and on a tie the step tested first wins.
    const struct { int time; int delayMs; int step; } cases[] = {
        { 50, 252, 5 },   // (0.5)^2 * 1000 + 2 snaps to "1/8", 250 ms
        { 0, 2, 1 },
        { 38, 146, 2 },   // 21 ms from both 125 and 167: "1/16" is tested first
        { 255, 2000, 9 }, // clamped to 2000
    };
    for (const auto& c : cases)
    {
        p.globals[g::delayTime] = static_cast<uint8_t> (c.time);
        const PatchRecord r = convert (p);
        EXPECT_EQ (row (r, xparam::DLTM), c.delayMs) << c.time;
        EXPECT_EQ (row (r, xparam::DLSY), c.step) << c.time;
    }
    // The feedback of 120 is limited to 95 and the chorus rate of 200 to 127. DLDP is the tone
    // inverted, 100 - 30 = 70.
    const PatchRecord r = convert (p);
    EXPECT_EQ (row (r, xparam::DLMX), 100);  // 200 * 70 / 100 = 140, kept within the row
    EXPECT_EQ (row (r, xparam::DLFB), 95);
    EXPECT_EQ (row (r, xparam::DLDP), 70);
    EXPECT_EQ (row (r, xparam::RVMX), 80);   // 100 * 200 / 250
    EXPECT_EQ (row (r, xparam::CHMX), 80);   // 60 * 200 / 150
    EXPECT_EQ (row (r, xparam::CHDP), 60);
    EXPECT_EQ (row (r, xparam::CHRT), 127);

    p.globals[g::chorusAmount] = 0;
    p.globals[g::delaySync] = 0;
    p.globals[g::delayTime] = 50;
    EXPECT_EQ (row (convert (p), xparam::CHMX), 0);
    EXPECT_EQ (row (convert (p), xparam::DLSY), 0);
}
