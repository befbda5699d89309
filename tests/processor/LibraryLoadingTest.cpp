#include "ProcessorTestSupport.h"

#include "processor/LibraryFiles.h"
#include "tests/support/LibraryImages.h"

#include <gtest/gtest.h>

#include <filesystem>
#if ! JUCE_WINDOWS
 #include <sys/stat.h>
#endif

using namespace kovratest;
using namespace librarytest;

namespace
{
juce::String liveName (VantuAudioProcessor& p)
{
    const std::lock_guard<std::mutex> lock (p.slotLock);
    return p.loadedPatchName;
}

std::vector<uint8_t> liveFmx (VantuAudioProcessor& p)
{
    const std::lock_guard<std::mutex> lock (p.slotLock);
    return p.liveFmxBytes;
}

// A bank whose slots differ in what each part of a slot carries.
std::vector<xdsp::PatchRecord> variedRecords()
{
    auto records = numberedRecords (32);
    records[2].name = "Twelve Chars";
    records[6].extendedParameters[xparam::VUNI] = 3;
    records[6].userWave[10] = -500;
    records[8].fmxBytes = fmxImage ("In Slot 8");
    records[9].name = "";
    records[9].category = "Bass";
    return records;
}
} // namespace

// A bank file becomes the slots and the bank they are saved back to; program 0 plays.
TEST (LibraryLoading, BankFileBecomesTheSlots)
{
    TempFolder dir;
    const auto file = dir.write ("My Bank.kvb", bankImage (variedRecords(), ""));
    VantuAudioProcessor p;
    p.setCurrentProgram (5);
    const int changes = p.changeCounter.load();

    ASSERT_TRUE (p.loadBankFile (file));
    EXPECT_EQ (p.activeBankFile, file);
    EXPECT_EQ (p.bankName, "My Bank");  // no bank name in the file
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_GT (p.changeCounter.load(), changes);
    EXPECT_EQ (p.getProgramName (2), "Twelve Chars");
    EXPECT_EQ (p.getProgramName (3), "P3");
    EXPECT_EQ (p.getProgramName (9), "P9");
    EXPECT_EQ (p.slotCategories[9], "Bass");

    p.setCurrentProgram (6);
    EXPECT_EQ (p.getExtendedParameter (xparam::VUNI), 3);
    EXPECT_EQ (p.liveUserWave[10], -500);
    EXPECT_EQ (p.currentVoice[dx7::global::kAlgorithm], 6);
    p.setCurrentProgram (8);
    EXPECT_EQ (liveFmx (p), fmxImage ("In Slot 8"));
}

// Without notification (the default bank at construction) only the slots change.
TEST (LibraryLoading, BankDataWithoutNotificationLeavesTheLiveSound)
{
    TempFolder dir;
    VantuAudioProcessor p;
    ASSERT_TRUE (p.loadBankFile (dir.write ("First.kvb", bankImage (numberedRecords (32)))));
    p.setCurrentProgram (4);
    p.setExtendedParameter (xparam::VUNI, 2);
    uint8_t voice[dx7::kCurrentVoiceSize];
    std::copy (p.currentVoice, p.currentVoice + dx7::kCurrentVoiceSize, voice);
    const int changes = p.changeCounter.load();

    auto records = numberedRecords (32);
    records[4].name = "Replaced";
    const auto image = bankImage (records, "Named Inside");
    ASSERT_TRUE (p.loadBankData (image.data(), image.size(), "Fallback", false));
    EXPECT_EQ (p.getProgramName (4), "Replaced");
    EXPECT_EQ (p.bankName, "Named Inside");
    EXPECT_EQ (p.activeBankFile, juce::File());
    EXPECT_EQ (p.getCurrentProgram(), 4);
    EXPECT_EQ (p.getExtendedParameter (xparam::VUNI), 2);
    EXPECT_TRUE (std::equal (voice, voice + dx7::kCurrentVoiceSize, p.currentVoice));
    EXPECT_EQ (p.changeCounter.load(), changes);
}

// Anything that is not a regular bank file of at most 32 MiB fails and changes nothing; a
// FIFO is refused without waiting for a writer.
TEST (LibraryLoading, UnreadableBankFilesChangeNothing)
{
    TempFolder dir;
    auto truncated = bankImage (numberedRecords (4));
    truncated.resize (40);  // no whole patch left
    const auto cut = dir.write ("Cut.kvb", truncated);
    std::vector<juce::File> bad = { cut };
#if ! JUCE_WINDOWS  // Windows has no FIFOs among its files
    const auto fifo = dir.folder.getChildFile ("Fifo.kvb");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    bad.push_back (fifo);
#endif

    // A valid bank padded to exactly 32 MiB still loads; one byte more is refused unread.
    auto padded = bankImage (numberedRecords (32), "Padded");
    const auto limit = dir.write ("Limit.kvb", padded);
    std::filesystem::resize_file (limit.getFullPathName().toStdString(), xdsp::kMaxLibraryFileBytes);
    const auto over = dir.write ("Over.kvb", padded);
    std::filesystem::resize_file (over.getFullPathName().toStdString(), xdsp::kMaxLibraryFileBytes + 1);

    VantuAudioProcessor p;
    const auto names = p.slotShortNames;
    const auto bankFile = p.activeBankFile;
    bad.insert (bad.end(), { over, dir.folder, dir.folder.getChildFile ("Missing.kvb"), juce::File() });
    for (const auto& file : bad)
    {
        EXPECT_FALSE (p.loadBankFile (file)) << file.getFullPathName();
        juce::StringArray n, c;
        EXPECT_FALSE (listFileContents (file, n, c));
        xdsp::PatchRecord record;
        EXPECT_FALSE (readFileEntry (file, 0, record));
        EXPECT_FALSE (p.loadPatchFromFile (file, 0));
    }
    EXPECT_EQ (p.slotShortNames, names);
    EXPECT_EQ (p.activeBankFile, bankFile);

    ASSERT_TRUE (p.loadBankFile (limit));
    EXPECT_EQ (p.bankName, "Padded");
}

// The kind of a file comes from its extension, in any case.
TEST (LibraryLoading, FileKindsByExtension)
{
    TempFolder dir;
    const auto list = fmxListImage ({ "One", "Two", "Three" });
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
        int entries;
        const char* third;
    } cases[] = {
        { "a.kvb", bankImage (numberedRecords (3)), 32, "P2" },
        { "b.KVQ", xdsp::writePatchFile (namedRecord ("Solo")), 1, nullptr },
        { "c.f7a", list, 3, "Three" },
        { "d.F7B", list, 3, "Three" },
        { "e.f7p", list, 3, "Three" },
        { "f.syx", std::vector<uint8_t> (140, 'B'), 32, "          " },
        { "g.bin", std::vector<uint8_t> (140, 'B'), 32, "          " },
    };
    for (const auto& c : cases)
    {
        juce::StringArray names, categories;
        ASSERT_TRUE (listFileContents (dir.write (c.name, c.bytes), names, categories)) << c.name;
        EXPECT_EQ (names.size(), c.entries) << c.name;
        EXPECT_EQ (categories.size(), c.entries) << c.name;
        if (c.third != nullptr)
        {
            EXPECT_EQ (names[2], c.third) << c.name;
        }
    }
}

// An entry into the live sound: its voice within DX7 ranges, its values but never the wheels,
// its name shown; the slots, the bank and the program stay.
TEST (LibraryLoading, EntryIntoTheLiveSound)
{
    TempFolder dir;
    auto record = namedRecord ("Loaded Patch One", 5, "Lead");
    record.voice[0] = 127;                           // OP6 rate 1: at most 99
    record.voice[dx7::global::kAlgorithm] = 40;      // at most 31
    record.operatorMask = 59;
    record.extendedParameters[xparam::VUNI] = 4;
    record.userWave[3] = 321;
    record.fmxBytes = fmxImage ("Live FMX");
    const auto file = dir.write ("one.kvq", xdsp::writePatchFile (record));

    VantuAudioProcessor p;
    ASSERT_TRUE (p.loadBankFile (dir.write ("Bank.kvb", bankImage (numberedRecords (32)))));
    p.setCurrentProgram (3);
    p.setExtendedParameter (xparam::PWHL, 9000);
    p.setExtendedParameter (xparam::MWHL, 70);
    const CartridgeImage slots = p.cartridge;
    const int changes = p.changeCounter.load();

    ASSERT_TRUE (p.loadPatchFromFile (file, 17));
    EXPECT_EQ (p.currentVoice[0], 99);
    EXPECT_EQ (p.currentVoice[dx7::global::kAlgorithm], 31);
    char switches[7];
    p.synthControls.copyOperatorSwitches (switches);
    EXPECT_STREQ (switches, "110111");
    EXPECT_EQ (p.getExtendedParameter (xparam::VUNI), 4);
    EXPECT_EQ (p.getExtendedParameter (xparam::PWHL), 9000);
    EXPECT_EQ (p.getExtendedParameter (xparam::MWHL), 70);
    EXPECT_EQ (p.liveUserWave[3], 321);
    EXPECT_EQ (liveFmx (p), record.fmxBytes);
    EXPECT_EQ (liveName (p), "Loaded Patch One");
    EXPECT_EQ (p.loadedPatchCategory, "Lead");
    EXPECT_EQ (p.changeCounter.load(), changes + 1);
    EXPECT_TRUE (std::equal (slots.bytes, slots.bytes + dx7::kCartridgeSize, p.cartridge.bytes));
    EXPECT_EQ (p.getCurrentProgram(), 3);
    EXPECT_EQ (p.bankName, "Test Bank");

    // Past a bank's last patch: a default record, every operator off.
    ASSERT_TRUE (p.loadPatchFromFile (dir.write ("Five.kvb", bankImage (numberedRecords (5))), 20));
    EXPECT_TRUE (std::all_of (p.currentVoice, p.currentVoice + dx7::kVoiceSize, [] (uint8_t b) { return b == 0; }));
    p.synthControls.copyOperatorSwitches (switches);
    EXPECT_STREQ (switches, "000000");
    EXPECT_EQ (p.getExtendedParameter (xparam::VUNI), getExtendedParameterInfo (xparam::VUNI).defaultValue);
    EXPECT_TRUE (liveFmx (p).empty());
    EXPECT_EQ (liveName (p), "");

    // Selecting a program again clears the loaded name.
    ASSERT_TRUE (p.loadPatchFromFile (file, 0));
    p.setCurrentProgram (3);
    EXPECT_EQ (liveName (p), "");
}
