/*
 * Runs the settings file through whole processor instances: text is written to a fresh folder, an
 * instance is constructed on it, and its fields or its next save are checked. The constructor
 * reads the file and saveSettings writes it, so a ScopedUserFolders must exist before the instance
 * does. The cases cover defaults, key order, foreign keys, unreadable documents, failed saves,
 * text encoding and the limit on nesting. A file that cannot be read leaves the constructor's
 * values, such as a bend range of 3.
 */
#include "ProcessorTestSupport.h"
#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace kovratest;

namespace
{
// Reports an unreadable file but goes on with an empty list, because gtest's fatal assertions
// cannot be used in a function that returns a value.
settings::Entries entriesOf (const juce::File& file)
{
    const auto entries = settingsfile::read (file);
    EXPECT_TRUE (entries.has_value()) << file.getFullPathName();
    return entries.value_or (settings::Entries {});
}

// Reserves the full length first, as one case joins a million pieces of three bytes.
std::string repeated (const std::string& piece, int times)
{
    std::string s;
    s.reserve (piece.size() * static_cast<size_t> (times));
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}
} // namespace

// Only some of the keys are given, each with a value that differs from the constructor's where the
// other tests show one.
TEST (SettingsFile, AnInstanceStartsWithTheFilesSettings)
{
    ScopedUserFolders folders;
    folders.writeSettings (propertiesText ({ { "normalizeDxVelocity", "5" }, { "pitchRange", "7" }, { "pitchStep", "2" },
                                             { "sysexChl", "9" }, { "showKeyboard", "0" }, { "wheelMod", "50 1 0 0" },
                                             { "dspType", "2" }, { "zoomFactor", "1.5" } }));
    PreparedProcessor p;
    // The 5 in the file reads as true: the flag is not limited to 0 and 1.
    EXPECT_TRUE (p->normalizeDxVelocity);
    // With no pitchRangeUp or pitchRangeDn in the file, pitchRange alone sets both directions.
    EXPECT_EQ (p->synthControls.pitchBendRangeUp, 7);
    EXPECT_EQ (p->synthControls.pitchBendRangeDown, 7);
    EXPECT_EQ (p->synthControls.pitchBendStep, 2);
    EXPECT_EQ (p->hardwareMidi.getChannel(), 9);
    EXPECT_FALSE (p->showKeyboard);
    EXPECT_EQ (p->getDspType(), 2);
    EXPECT_EQ (p->zoomFactor, 1.5f);

    // The modulation values follow from a controller event, so a block has to run first. With
    // range 50 and only the pitch target on, wheel value 100 gives a pitchMod of 50, while ampMod
    // stays 0 and egBias stays at 127.
    p.block (64, { { 0, cc (1, 1, 100) } });
    EXPECT_EQ (p->synthControls.pitchMod, 50);
    EXPECT_EQ (p->synthControls.ampMod, 0);
    EXPECT_EQ (p->synthControls.egBias, 127);
}

// The scoped folder starts without a settings file, and constructing an instance must not create
// one.
TEST (SettingsFile, WithoutAFileTheConstructorsValuesStay)
{
    ScopedUserFolders folders;
    VantuAudioProcessor p;
    EXPECT_EQ (p.synthControls.pitchBendRangeUp, 3);
    EXPECT_EQ (p.synthControls.pitchBendRangeDown, 3);
    EXPECT_EQ (p.synthControls.egBias, 127);
    EXPECT_EQ (p.zoomFactor, 1.0f);
    EXPECT_TRUE (p.showKeyboard);
    EXPECT_FALSE (folders.settingsFile().exists()) << "reading writes nothing";
}

// Saves the defaults first and changed values second, then lets a third instance read the result
// back.
TEST (SettingsFile, ASaveWritesEveryKeyInTableOrder)
{
    ScopedUserFolders folders;
    {
        VantuAudioProcessor p;
        p.saveSettings();
    }
    const settings::Entries fresh = { { "normalizeDxVelocity", "0" }, { "pitchRange", "3" }, { "pitchRangeUp", "3" },
                                      { "pitchRangeDn", "3" },        { "pitchStep", "0" },  { "sysexIn", "" },
                                      { "sysexOut", "" },             { "sysexChl", "0" },   { "showKeyboard", "1" },
                                      { "wheelMod", "0 0 0 0" },      { "footMod", "0 0 0 0" },
                                      { "breathMod", "0 0 0 0" },     { "aftertouchMod", "0 0 0 0" },
                                      { "dspType", "0" },             { "zoomFactor", "1.0" } };
    // Compares the texts and their order. The loop below ties the list written out here to the key
    // table, so a reordered table fails too.
    EXPECT_EQ (entriesOf (folders.settingsFile()), fresh);
    for (int k = 0; k < settings::kNumKeys; ++k)
        EXPECT_EQ (fresh[static_cast<size_t> (k)].first, settings::kKeys[k]);

    {
        VantuAudioProcessor p;
        // Up and down differ on purpose, to show which of them the shared pitchRange key takes: it
        // is saved as 12, the upward range.
        p.synthControls.pitchBendRangeUp = 12;
        p.synthControls.pitchBendRangeDown = 5;
        p.synthControls.breathMod.range = 80;
        p.synthControls.breathMod.egBias = true;
        p.setDspType (1);
        p.zoomFactor = 1.25f;
        p.saveSettings();
    }
    const auto saved = entriesOf (folders.settingsFile());
    ASSERT_EQ (saved.size(), 15u);
    EXPECT_EQ (*settings::find (saved, "pitchRange"), "12");
    EXPECT_EQ (*settings::find (saved, "pitchRangeUp"), "12");
    EXPECT_EQ (*settings::find (saved, "pitchRangeDn"), "5");
    // The four numbers start with the range and end with the EG bias switch, so range 80 with only
    // that switch on reads 80 0 0 1.
    EXPECT_EQ (*settings::find (saved, "breathMod"), "80 0 0 1");
    EXPECT_EQ (*settings::find (saved, "dspType"), "1");
    EXPECT_EQ (*settings::find (saved, "zoomFactor"), "1.25");

    // And the next instance starts with them.
    VantuAudioProcessor next;
    // pitchRange says 12 here, yet the downward range is 5: the separate key wins over the shared
    // one.
    EXPECT_EQ (next.synthControls.pitchBendRangeDown, 5);
    EXPECT_EQ (next.synthControls.breathMod.range, 80);
    EXPECT_EQ (next.getDspType(), 1);
    // 1.25 has an exact binary form, so comparing the floats for equality holds after the trip
    // through text.
    EXPECT_EQ (next.zoomFactor, 1.25f);
}

// Keys of others, and the ports of devices not connected today, are still there after a save.
TEST (SettingsFile, ForeignKeysAndMissingPortsSurviveASave)
{
    ScopedUserFolders folders;
    folders.writeSettings (
        "<PROPERTIES><VALUE name=\"sysexIn\" val=\"Studio Synth In\"/><VALUE name=\"windowX\" val=\"120\"/>"
        "<VALUE name=\"layout\"><panel><row/></panel></VALUE><VALUE name=\"sysexOut\" val=\"Studio Synth Out\"/>"
        "<VALUE name=\"pitchRange\" val=\"5\"/></PROPERTIES>");
    VantuAudioProcessor p;
    // The instance reports no open port, while the name from the file has to be kept apart from
    // that, or the save below would write an empty name over it.
    EXPECT_EQ (p.hardwareMidi.getInputName(), "") << "no such device here";
    EXPECT_EQ (p.hardwareMidi.getOutputName(), "");
    EXPECT_EQ (p.synthControls.pitchBendRangeUp, 5);
    p.saveSettings();

    const auto saved = entriesOf (folders.settingsFile());
    // The 15 keys of the table plus the two foreign ones, windowX and layout.
    EXPECT_EQ (saved.size(), 17u);
    EXPECT_EQ (*settings::find (saved, "windowX"), "120");
    // A value given as child elements is read as the text of its XML.
    EXPECT_EQ (*settings::find (saved, "layout"), "<panel><row/></panel>");
    EXPECT_EQ (*settings::find (saved, "sysexIn"), "Studio Synth In");
    EXPECT_EQ (*settings::find (saved, "sysexOut"), "Studio Synth Out");
    EXPECT_EQ (*settings::find (saved, "pitchRange"), "5");
}

// A file that is no settings file is unreadable: the instance keeps its constructor values,
// even where the file holds a readable key, and the next save replaces the file.
TEST (SettingsFile, UnreadableFilesChangeNothing)
{
    // Differs from the constructor's 3, so an instance that took this key from a rejected file
    // would show 7.
    const std::string bend = "<VALUE name=\"pitchRange\" val=\"7\"/>";
    juce::MemoryOutputStream binary;  // JUCE's own binary properties format
    binary.writeInt (static_cast<int> (juce::ByteOrder::makeInt ('P', 'R', 'O', 'P')));
    binary.writeInt (1);
    binary.writeString ("pitchRange");
    binary.writeString ("7");

    // Each case but the empty one carries a bend range of 7 in some form. The nesting cases count
    // from the root: PROPERTIES, VALUE, a, b and c make five levels, one more than is accepted.
    // Escaped text counts in the same way, because a save would put its elements under VALUE. The
    // large cases are rejected for their size or number of elements, though the bend key at their
    // start is well formed.
    const struct { const char* what; std::string bytes; } cases[] = {
        { "garbage", "pitchRange = 7\n" },
        { "empty", "" },
        { "binary", std::string (static_cast<const char*> (binary.getData()), binary.getDataSize()) },
        { "a million nested elements", "<PROPERTIES>" + bend + repeated ("<a>", 1000000) + "</PROPERTIES>" },
        { "ten megabytes", "<PROPERTIES>" + bend + "<VALUE name=\"x\" val=\"" + std::string (10 << 20, 'x') + "\"/></PROPERTIES>" },
        { "nested five deep", "<PROPERTIES>" + bend + "<VALUE name=\"x\"><a><b><c/></b></a></VALUE></PROPERTIES>" },
        { "a value text nested five deep once saved",
          "<PROPERTIES>" + bend + "<VALUE name=\"x\" val=\"&lt;a&gt;&lt;b&gt;&lt;c/&gt;&lt;/b&gt;&lt;/a&gt;\"/></PROPERTIES>" },
        { "a value text of a thousand elements", "<PROPERTIES>" + bend + "<VALUE name=\"x\" val=\"" + repeated ("&lt;a/&gt;", 1000) + "\"/></PROPERTIES>" },
        // A tag the parser gives up on while a depth count reads on, quotes and all.
        { "three hundred elements behind a quote", "<PROPERTIES>" + bend + "<VALUE x=y \"" + repeated ("<a>", 300) + "</PROPERTIES>" },
        { "an element after text in a value", "<PROPERTIES>" + bend + "<VALUE name=\"x\"><a>t<b c=\"" + std::string (80, 'c') + "\"/></a></VALUE></PROPERTIES>" },
        { "a processing instruction inside", "<PROPERTIES>" + bend + "x<?" "?>y</PROPERTIES>" },
        { "a document type", "<!DOCTYPE PROPERTIES SYSTEM \"/dev/zero\"><PROPERTIES>" + bend + "</PROPERTIES>" },
        { "another document", "<vantuState>" + bend + "</vantuState>" },
    };
    for (const auto& c : cases)
    {
        // A new folder for each case, so the file saved at the end of one is not found by the
        // next.
        ScopedUserFolders folders;
        folders.writeSettings (c.bytes);
        EXPECT_FALSE (settingsfile::read (folders.settingsFile()).has_value()) << c.what;
        VantuAudioProcessor p;
        EXPECT_EQ (p.synthControls.pitchBendRangeUp, 3) << c.what;
        EXPECT_EQ (p.synthControls.egBias, 127) << c.what;

        p.saveSettings();
        // Exactly the table's own keys: nothing from the rejected file, such as its x value, is
        // carried over.
        EXPECT_EQ (entriesOf (folders.settingsFile()).size(), 15u) << c.what;
    }
}

// An unreadable file is replaced only by a complete new one: a save that cannot write the
// new file (the file system refuses more than a few bytes) leaves the old one as it was.
TEST (SettingsFile, AnUnreadableFileSurvivesAFailedSave)
{
    if (! FileSizeLimit::kAvailable)
        GTEST_SKIP() << "the failed save was not tried: " << FileSizeLimit::kMissing;
    ScopedUserFolders folders;
    // These 15 bytes fit under the limit of 64 set below, while a full settings document does not.
    const std::string unreadable = "pitchRange = 7\n";
    folders.writeSettings (unreadable);
    VantuAudioProcessor p;

    {
        // The limit holds until the end of this block, so the checks and the last save run without
        // it.
        const FileSizeLimit limit (64);
        // The direct call shows that the write really fails under the limit; saveSettings then
        // takes the same path from an instance.
        EXPECT_FALSE (settingsfile::write (folders.settingsFile(), settings::Values {}));
        p.saveSettings();
    }
    EXPECT_EQ (folders.settingsFile().loadFileAsString().toStdString(), unreadable);
    // The one entry is the old unreadable file itself.
    EXPECT_EQ (folders.settingsFile().getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1)
        << "no temporary file is left";

    // The same instance can save again once the limit is gone, so the earlier failure has no
    // lasting effect.
    p.saveSettings();
    EXPECT_EQ (entriesOf (folders.settingsFile()).size(), 15u);
}

// A name in another encoding keeps the rest of the file: its bad bytes read as U+FFFD.
TEST (SettingsFile, BytesThatAreNoUtf8ReadAsReplacementCharacters)
{
    ScopedUserFolders folders;
    // The byte E9 would open a three-byte UTF-8 sequence, but a quote follows it. Only that byte
    // may be replaced: if the quote were swallowed too, the attribute would not end and pitchRange
    // would be lost.
    folders.writeSettings ("<PROPERTIES><VALUE name=\"sysexIn\" val=\"Synth\xE9\"/><VALUE name=\"pitchRange\" val=\"7\"/></PROPERTIES>");
    const auto entries = settingsfile::read (folders.settingsFile());
    ASSERT_TRUE (entries.has_value());
    // EF BF BD is U+FFFD in UTF-8.
    EXPECT_EQ (*settings::find (*entries, "sysexIn"), "Synth\xEF\xBF\xBD");
    EXPECT_EQ (*settings::find (*entries, "pitchRange"), "7");
}

// Four levels, counting an XML value stored as text from where a save puts it.
TEST (SettingsFile, FourLevelsAreRead)
{
    ScopedUserFolders folders;
    // Also starts with a UTF-8 byte order mark and a space, which must not make the file
    // unreadable. Both x and y reach exactly four levels: PROPERTIES, VALUE, a and b, with y
    // holding the last two as escaped text.
    folders.writeSettings ("\xEF\xBB\xBF <PROPERTIES><VALUE name=\"x\"><a><b/></a></VALUE><VALUE name=\"pitchRange\" val=\"7\"/>"
                           "<VALUE name=\"y\" val=\"&lt;a&gt;&lt;b/&gt;&lt;/a&gt;\"/></PROPERTIES>");
    VantuAudioProcessor p;
    EXPECT_EQ (p.synthControls.pitchBendRangeUp, 7);
    p.saveSettings();
    // Whichever form the save gives the value, it reads back as the same text.
    EXPECT_EQ (*settings::find (entriesOf (folders.settingsFile()), "y"), "<a><b/></a>");
}
