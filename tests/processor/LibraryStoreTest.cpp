#include "ProcessorTestSupport.h"

#include "patches/Dx7VoiceName.h"
#include "processor/LibraryFiles.h"
#include "tests/support/LibraryImages.h"

#include <gtest/gtest.h>

using namespace kovratest;
using namespace librarytest;

namespace
{
std::vector<xdsp::PatchRecord> bankRecords (const std::vector<uint8_t>& bytes)
{
    std::vector<xdsp::PatchRecord> records (32);
    std::string name;
    EXPECT_TRUE (xdsp::readBankFile (bytes.data(), bytes.size(), records.data(), 32, name));
    return records;
}

std::string voiceName (const uint8_t* bytes)
{
    return std::string (reinterpret_cast<const char*> (bytes), dx7::kNameLength);
}

constexpr int packedOutputLevel (int block) { return dx7::kPackedOperatorSize * block + 14; }
} // namespace

// Names: trimmed, at most 16 characters kept as the long name when the voice name cannot hold
// them; the voice name is 7-bit text, so letters outside ASCII become blanks, whole.
TEST (LibraryStore, StoreNamesTheSlotAndTheLiveVoice)
{
    VantuAudioProcessor p;
    const struct
    {
        const char* given;
        const char* longName;
        const char* voice;
    } cases[] = {
        { "  Twenty Two Characters!", "Twenty Two Chara", "Twenty Two" },
        { "TenLetters", "", "TenLetters" },
        { "Eleven Char", "Eleven Char", "Eleven Cha" },
        { "Caf\xC3\xA9 \xC3\x9Cn\xC3\xAF", "", "Caf   n   " },
    };
    for (const auto& c : cases)
    {
        p.storeCurrentPatch (9, juce::String::fromUTF8 (c.given), "Lead");
        EXPECT_EQ (p.slotLongNames[9], juce::String (c.longName)) << c.given;
        EXPECT_EQ (unpackVoiceName (p.cartridge, 9), c.voice) << c.given;
        EXPECT_EQ (voiceName (p.currentVoice + dx7::global::kName), c.voice) << c.given;
        EXPECT_EQ (p.slotCategories[9], "Lead");
        EXPECT_EQ (p.getCurrentProgram(), 9);
    }
}

// An operator switched off is stored silent; selected again, the program plays with every
// switch on and that operator at level 0.
TEST (LibraryStore, SwitchedOffOperatorIsStoredSilent)
{
    VantuAudioProcessor p;
    installInitVoiceBank (p);
    for (int block = 0; block < 6; ++block)
        p.currentVoice[dx7::operatorOffset (block) + dx7::op::kOutputLevel] = 80;
    p.synthControls.setOperatorSwitches ("111101");  // OP2 off
    p.storeCurrentPatch (4, "Five Ops", "Keys");
    EXPECT_EQ (p.cartridge.slot (4)[packedOutputLevel (4)], 0);
    EXPECT_EQ (p.cartridge.slot (4)[packedOutputLevel (3)], 80);

    p.setCurrentProgram (0);
    p.setCurrentProgram (4);
    char switches[7];
    p.synthControls.copyOperatorSwitches (switches);
    EXPECT_STREQ (switches, "111111");
    EXPECT_EQ (p.currentVoice[dx7::operatorOffset (4) + dx7::op::kOutputLevel], 0);
}

// Where the store goes: the bank file it came from (rewritten at once), or nowhere but the
// slot. A write that fails leaves the file as it was and says so.
TEST (LibraryStore, TheBankFileFollowsTheStore)
{
    TempFolder dir;
    const auto file = dir.write ("Mine.kvb", bankImage (numberedRecords (32), "Mine"));
    VantuAudioProcessor p;
    ASSERT_TRUE (p.loadBankFile (file));
    p.setExtendedParameter (xparam::VUNI, 3);
    p.storeCurrentPatch (6, "Stored Six", "Pad");
    EXPECT_EQ (p.statusText, "STORED + SAVED Mine.kvb");
    auto saved = bankRecords (dir.read ("Mine.kvb"));
    EXPECT_EQ (saved[6].name, "Stored Six");
    EXPECT_EQ (saved[6].extendedParameters[xparam::VUNI], 3);
    EXPECT_EQ (saved[6].category, "Pad");
    EXPECT_EQ (saved[5].name, "P5");

    {
        const auto before = dir.read ("Mine.kvb");
        FileSizeLimit limit (1000);
        p.storeCurrentPatch (7, "Not Saved", "Pad");
        if (FileSizeLimit::kAvailable)
        {
            EXPECT_EQ (p.statusText, "STORED (file is read-only!)");
            EXPECT_EQ (dir.read ("Mine.kvb"), before);
        }
    }
    EXPECT_EQ (p.getProgramName (7), "Not Saved");

    ASSERT_TRUE (p.loadSysexFile (dir.write ("Dump.syx", bulkDumpOf (numberedCartridge()))));
    p.storeCurrentPatch (1, "Syx", "Bass");
    EXPECT_EQ (p.statusText, "STORED - use SAVE BANK to keep it");
    const auto image = bankImage (numberedRecords (32));
    ASSERT_TRUE (p.loadBankData (image.data(), image.size(), "Memory", false));
    p.storeCurrentPatch (1, "Memory", "Bass");
    EXPECT_EQ (p.statusText, "STORED - use SAVE BANK to keep it");
}

// Two instances on one bank file (every instance starts on factory bank A): the second one's
// store finds the file changed since it read it and leaves it alone. A project's slots that
// are older than the file count the same; slots that the file holds do not.
TEST (LibraryStore, StoresNeverUndoAnotherInstancesStore)
{
    TempFolder dir;
    const auto file = dir.write ("Shared.kvb", bankImage (numberedRecords (32), "Shared"));
    VantuAudioProcessor first, second;
    ASSERT_TRUE (first.loadBankFile (file));
    ASSERT_TRUE (second.loadBankFile (file));
    juce::MemoryBlock olderProject;
    second.getStateInformation (olderProject);

    first.storeCurrentPatch (3, "From First", "Keys");
    second.storeCurrentPatch (5, "From Second", "Keys");
    EXPECT_EQ (second.statusText, "STORED - use SAVE BANK to keep it");
    auto onDisk = bankRecords (dir.read ("Shared.kvb"));
    EXPECT_EQ (onDisk[3].name, "From First");
    EXPECT_EQ (onDisk[5].name, "P5");

    VantuAudioProcessor reopened;
    reopened.setStateInformation (olderProject.getData(), static_cast<int> (olderProject.getSize()));
    ASSERT_EQ (reopened.activeBankFile, file);
    reopened.storeCurrentPatch (8, "From Project", "Keys");
    EXPECT_EQ (reopened.statusText, "STORED - use SAVE BANK to keep it");
    EXPECT_EQ (bankRecords (dir.read ("Shared.kvb"))[3].name, "From First");

    juce::MemoryBlock currentProject;
    first.getStateInformation (currentProject);
    VantuAudioProcessor current;
    current.setStateInformation (currentProject.getData(), static_cast<int> (currentProject.getSize()));
    current.storeCurrentPatch (9, "Kept Too", "Keys");
    EXPECT_EQ (current.statusText, "STORED + SAVED Shared.kvb");
    onDisk = bankRecords (dir.read ("Shared.kvb"));
    EXPECT_EQ (onDisk[3].name, "From First");
    EXPECT_EQ (onDisk[9].name, "Kept Too");
}

// A stored slot is what a MIDI program change plays next, extended values included.
TEST (LibraryStore, MidiProgramChangePlaysTheStoredSlot)
{
    PreparedProcessor p;
    p->setExtendedParameter (xparam::VUNI, 3);
    p->setExtendedParameter (xparam::FCUT, 40);
    p->storeCurrentPatch (7, "Stored", "Pad");
    p->setCurrentProgram (0);
    EXPECT_EQ (p->getExtendedParameter (xparam::VUNI), 1);
    p.block (64, { { 0, juce::MidiMessage::programChange (1, 7) } });
    EXPECT_EQ (p->getCurrentProgram(), 7);
    EXPECT_EQ (p->getExtendedParameter (xparam::VUNI), 3);
    EXPECT_EQ (p->getExtendedParameter (xparam::FCUT), 40);
}

// A bank file of the slots keeps names of 11 to 16 characters and drops the blanks after
// shorter ones; an empty bank name becomes the file's name, any other stays.
TEST (LibraryStore, SavedBanksKeepTheirNames)
{
    TempFolder dir;
    VantuAudioProcessor p;
    installInitVoiceBank (p);
    p.storeCurrentPatch (2, "Sixteen Letters!", "Keys");
    p.storeCurrentPatch (3, "Short", "Bass");
    p.bankName = "";
    ASSERT_TRUE (p.saveBankFile (dir.folder.getChildFile ("Named After File.kvb")));
    EXPECT_EQ (p.bankName, "Named After File");
    auto bytes = dir.read ("Named After File.kvb");
    auto records = bankRecords (bytes);
    EXPECT_EQ (records[2].name, "Sixteen Letters!");
    EXPECT_EQ (records[3].name, "Short");
    EXPECT_EQ (records[0].name, "INIT VOICE");

    ASSERT_TRUE (p.saveBankFile (dir.folder.getChildFile ("Other.kvb")));
    std::vector<xdsp::PatchRecord> again (32);
    std::string name;
    bytes = dir.read ("Other.kvb");
    ASSERT_TRUE (xdsp::readBankFile (bytes.data(), bytes.size(), again.data(), 32, name));
    EXPECT_EQ (name, "Named After File");
    EXPECT_FALSE (p.saveBankFile (dir.write ("Plain", { 1 }).getChildFile ("Inside.kvb")));
}

// An exported sound loaded from a file is named after that patch and takes the category
// itself: the current slot, which does not play, keeps its own.
TEST (LibraryStore, ExportNamesThePatchAfterTheLoadedSound)
{
    TempFolder dir;
    VantuAudioProcessor p;
    installInitVoiceBank (p);
    p.setCurrentProgram (4);
    p.slotCategories[4] = "Organ";
    ASSERT_TRUE (p.loadPatchFromFile (dir.write ("in.kvq", xdsp::writePatchFile (namedRecord ("Loaded Sound", 9))), 0));
    const auto out = dir.folder.getChildFile ("out.kvq");
    ASSERT_TRUE (p.exportCurrentPatch (out, "Bell"));
    xdsp::PatchRecord record;
    const auto bytes = dir.read ("out.kvq");
    ASSERT_TRUE (xdsp::readPatchFile (bytes.data(), bytes.size(), record));
    EXPECT_EQ (record.name, "Loaded Sound");
    EXPECT_EQ (record.category, "Bell");
    EXPECT_EQ (record.voice[dx7::global::kAlgorithm], 9);
    EXPECT_EQ (p.slotCategories[4], "Organ");
    EXPECT_EQ (p.loadedPatchCategory, "Bell");

    p.setCurrentProgram (4);
    ASSERT_TRUE (p.exportCurrentPatch (out, "Keys"));
    const auto second = dir.read ("out.kvq");
    ASSERT_TRUE (xdsp::readPatchFile (second.data(), second.size(), record));
    EXPECT_EQ (record.name, "INIT VOICE");
    EXPECT_EQ (p.slotCategories[4], "Keys");
}

// A file entry into the current program's slot plays at once; into another slot it waits.
TEST (LibraryStore, CopyingAFileEntryIntoASlot)
{
    TempFolder dir;
    const auto bank = dir.write ("b.kvb", bankImage (numberedRecords (32)));
    VantuAudioProcessor p;
    installInitVoiceBank (p);
    p.setCurrentProgram (2);
    ASSERT_TRUE (p.copyFileEntryToSlot (bank, 12, 2, "Twelve Here", "Lead"));
    EXPECT_EQ (p.currentVoice[dx7::global::kAlgorithm], 12);
    EXPECT_EQ (p.getProgramName (2), "Twelve Here");
    EXPECT_EQ (p.slotCategories[2], "Lead");  // the entry's own category is not used

    ASSERT_TRUE (p.copyFileEntryToSlot (bank, 20, 5, "Twenty", "Bass"));
    EXPECT_EQ (p.currentVoice[dx7::global::kAlgorithm], 12);
    EXPECT_EQ (p.getCurrentProgram(), 2);
    EXPECT_EQ (unpackVoiceName (p.cartridge, 5), "Twenty    ");

    const auto names = p.slotShortNames;
    EXPECT_FALSE (p.copyFileEntryToSlot (dir.folder.getChildFile ("none.kvb"), 0, 6, "X", "Y"));
    EXPECT_EQ (p.slotShortNames, names);
    if (! FileSizeLimit::kAvailable)
        GTEST_SKIP() << "the failed save was not tried: " << FileSizeLimit::kMissing;
}

// The one writer of files: through a chain of links to the file at its end, never through
// a plain file posing as a folder, and never leaving a short file behind.
TEST (LibraryStore, WritingFiles)
{
    TempFolder dir;
    const auto target = dir.write ("target.kvb", { 1, 2, 3 });
    const auto link = dir.folder.getChildFile ("link.kvb");
    if (! makeSymbolicLink (link, "target.kvb"))
        GTEST_SKIP() << kNoSymbolicLinks;
    const std::vector<uint8_t> bytes (5000, 7);
    ASSERT_TRUE (writeFileSafely (link, bytes.data(), bytes.size()));
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_EQ (dir.read ("target.kvb"), bytes);

    const auto plain = dir.write ("plain", { 9 });
    EXPECT_FALSE (writeFileSafely (plain.getChildFile ("inside.kvb"), bytes.data(), bytes.size()));
    EXPECT_FALSE (writeFileSafely (dir.folder, bytes.data(), bytes.size()));
    const auto loop = dir.folder.getChildFile ("loop.kvb");
    ASSERT_TRUE (makeSymbolicLink (loop, "loop.kvb"));
    EXPECT_FALSE (writeFileSafely (loop, bytes.data(), bytes.size()));

    FileSizeLimit limit (1000);
    if (! FileSizeLimit::kAvailable)
        GTEST_SKIP() << FileSizeLimit::kMissing;
    EXPECT_FALSE (writeFileSafely (target, bytes.data(), bytes.size()));
    EXPECT_EQ (dir.read ("target.kvb"), std::vector<uint8_t> (5000, 7));
    EXPECT_EQ (dir.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles), 4);
    EXPECT_EQ (dir.folder.getNumberOfChildFiles (juce::File::findFiles, ".*"), 0);
}
