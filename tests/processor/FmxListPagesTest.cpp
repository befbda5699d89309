/*
 * Loads FMX program lists into the 32 slots one page at a time and checks what the processor holds
 * afterwards. Each list is built in memory with programs named by their index, written to a
 * temporary folder and read back through loadFmxListPage, so a slot's name tells which list
 * position it came from. The tests cover a partly filled last page, page numbers out of range, and
 * files that yield no program.
 */
#include "ProcessorTestSupport.h"

#include "tests/support/LibraryImages.h"

#include <gtest/gtest.h>

#include <string>

using namespace kovratest;
using namespace librarytest;

namespace
{
// A list of n marked programs "F0", "F1", ...
std::vector<uint8_t> listOf (int n)
{
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i)
        names.push_back ("F" + std::to_string (i));
    return fmxListImage (names);
}

std::vector<uint8_t> liveFmx (VantuAudioProcessor& p)
{
    // The returned copy is made before the lock is released, so the caller can compare it without
    // holding slotLock.
    const std::lock_guard<std::mutex> lock (p.slotLock);
    return p.liveFmxBytes;
}
} // namespace

// A list of 40 has two pages; the second holds programs 32-39 and DX sounds after them. The
// slots come from memory, so they belong to no bank file.
TEST (FmxListPages, TheLastPageOfFortyEndsInInitSounds)
{
    TempFolder dir;
    VantuAudioProcessor p;
    const auto bank = dir.write ("Saved.kvb", bankImage (numberedRecords (32)));
    ASSERT_TRUE (p.loadBankFile (bank));
    const auto list = dir.write ("Forty.f7a", listOf (40));

    ASSERT_TRUE (p.loadFmxListPage (list, 1));
    for (int s = 0; s < 8; ++s)
    {
        EXPECT_EQ (p.getProgramName (s), juce::String ("F" + std::to_string (32 + s))) << s;
        EXPECT_EQ (p.slotCategories[s], "FMX") << s;
        EXPECT_EQ (p.slotFmxBytes[s], fmxImage ("F" + std::to_string (32 + s))) << s;
    }
    for (int s = 8; s < 32; ++s)
    {
        EXPECT_EQ (p.getProgramName (s), "INIT") << s;
        EXPECT_EQ (p.slotCategories[s], "") << s;
        EXPECT_TRUE (p.slotFmxBytes[s].empty()) << s;
    }
    // The label counts from 1 and spans the whole page, 33-64, though the list ends at program 40.
    EXPECT_EQ (p.bankName, "Forty 33-64");
    EXPECT_EQ (p.fmxListFile, list);
    EXPECT_EQ (p.fmxListPage, 1);
    EXPECT_EQ (p.fmxListPageCount, 2);
    EXPECT_EQ (p.activeBankFile, juce::File());
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (liveFmx (p), fmxImage ("F32"));
}

TEST (FmxListPages, PagesAreClampedAndNamed)
{
    TempFolder dir;
    VantuAudioProcessor p;
    struct Case { int programs, page, shown, pages; const char* bankName; int firstProgram; };
    // Pages count from 0: 130 programs are cut to 128, giving 128 / 32 = 4 pages, and page 3
    // starts at program 3 * 32 = 96. A list that fits one page carries no range in its name.
    const Case cases[] = {
        { 32, 5, 0, 1, "List", 0 },
        { 130, 3, 3, 4, "List 97-128", 96 },  // the first 128 programs are taken
        { 130, -2, 0, 4, "List 1-32", 0 },
    };
    for (const auto& c : cases)
    {
        const auto file = dir.write ("List.f7b", listOf (c.programs));
        ASSERT_TRUE (p.loadFmxListPage (file, c.page)) << c.programs;
        EXPECT_EQ (p.fmxListPage, c.shown) << c.programs;
        EXPECT_EQ (p.fmxListPageCount, c.pages) << c.programs;
        EXPECT_EQ (p.bankName, c.bankName) << c.programs;
        EXPECT_EQ (p.slotFmxBytes[0], fmxImage ("F" + std::to_string (c.firstProgram))) << c.programs;
        // Each case shows a full page, so slot 31 is filled too; for page 3 that is program 96 +
        // 31 = 127, the last one taken.
        EXPECT_EQ (p.slotFmxBytes[31], fmxImage ("F" + std::to_string (c.firstProgram + 31))) << c.programs;
    }
}

// A file without a program, or none to read, changes nothing.
TEST (FmxListPages, NoProgramChangesNothing)
{
    TempFolder dir;
    VantuAudioProcessor p;
    ASSERT_TRUE (p.loadFmxListPage (dir.write ("Good.f7a", listOf (3)), 0));
    // A successful load selects slot 0, so the snapshot is taken with another slot selected.
    p.setCurrentProgram (2);
    const auto before = stateOf (p);
    const juce::File files[] = {
        dir.write ("Empty.f7a", {}),
        dir.write ("Junk.f7a", std::vector<uint8_t> (5000, 0x55)),
        dir.folder.getChildFile ("Missing.f7a"),
        dir.folder,
    };
    for (const auto& file : files)
    {
        EXPECT_FALSE (p.loadFmxListPage (file, 0)) << file.getFileName();
        EXPECT_EQ (stateOf (p), before) << file.getFileName();
        EXPECT_EQ (p.fmxListPageCount, 1);
        EXPECT_EQ (p.bankName, "Good");
    }
}
