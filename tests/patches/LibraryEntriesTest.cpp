#include "patches/Dx7Cartridge.h"
#include "patches/LibraryEntries.h"
#include "tests/support/LibraryImages.h"

#include <gtest/gtest.h>

#include <array>

using namespace librarytest;
using xdsp::LibraryFileKind;
using xdsp::PatchRecord;

namespace
{
std::vector<xdsp::LibraryEntryName> list (LibraryFileKind kind, const std::vector<uint8_t>& bytes)
{
    std::vector<xdsp::LibraryEntryName> entries;
    EXPECT_TRUE (xdsp::listLibraryEntries (kind, bytes.data(), bytes.size(), entries));
    return entries;
}

PatchRecord entry (LibraryFileKind kind, const std::vector<uint8_t>& bytes, int number)
{
    PatchRecord record;
    EXPECT_TRUE (xdsp::readLibraryEntry (kind, bytes.data(), bytes.size(), number, record));
    return record;
}
} // namespace

// A bank always has 32 entries; those past its last patch are default records, and entry
// numbers outside 0..31 are clamped.
TEST (LibraryEntries, BankOfFivePatchesHas32Entries)
{
    const auto bank = bankImage (numberedRecords (5));
    const auto entries = list (LibraryFileKind::bank, bank);
    ASSERT_EQ (entries.size(), 32u);
    EXPECT_EQ (entries[4].name, "P4");
    EXPECT_EQ (entries[4].category, "Keys");
    EXPECT_EQ (entries[5].name, "");
    EXPECT_EQ (entries[31].category, "");

    EXPECT_EQ (entry (LibraryFileKind::bank, bank, 3), numberedRecords (5)[3]);
    EXPECT_EQ (entry (LibraryFileKind::bank, bank, 20), PatchRecord());
    EXPECT_EQ (entry (LibraryFileKind::bank, bank, -7).name, "P0");
    EXPECT_EQ (entry (LibraryFileKind::bank, bank, 99), PatchRecord());
}

// Every program of a list is an entry, however many; names are trimmed.
TEST (LibraryEntries, FmxListOfFortyPrograms)
{
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i)
        names.push_back ("  Prog " + std::to_string (i) + " \t");
    const auto stream = fmxListImage (names);

    const auto entries = list (LibraryFileKind::fmxPrograms, stream);
    ASSERT_EQ (entries.size(), 40u);
    EXPECT_EQ (entries[39].name, "Prog 39");
    EXPECT_EQ (entries[0].category, "FMX");

    EXPECT_EQ (entry (LibraryFileKind::fmxPrograms, stream, 45).name, "Prog 39");
    EXPECT_EQ (entry (LibraryFileKind::fmxPrograms, stream, -3).name, "Prog 0");
    const auto fifth = entry (LibraryFileKind::fmxPrograms, stream, 5);
    EXPECT_EQ (fifth.category, "FMX");
    EXPECT_FALSE (fifth.fmxBytes.empty());
}

TEST (LibraryEntries, SinglePatchIgnoresTheEntryNumber)
{
    const auto record = namedRecord ("Solo Patch Name", 7, "Lead");
    const auto file = xdsp::writePatchFile (record);
    const auto entries = list (LibraryFileKind::patch, file);
    ASSERT_EQ (entries.size(), 1u);
    EXPECT_EQ (entries[0].name, "Solo Patch Name");
    for (const int number : { 0, 7, -5, 300 })
        EXPECT_EQ (entry (LibraryFileKind::patch, file, number), record) << number;
}

// A SysEx file shorter than a voice area fills it from the start; the rest is zero. A voice
// reads with all operators on, default extended values, its trimmed name and category "DX7",
// and leaves the user wave and FMX fields as the caller prepared them.
TEST (LibraryEntries, ShortSysexFile)
{
    const std::vector<uint8_t> bytes (140, 'A');  // voice 0 and the first 12 bytes of voice 1
    const auto entries = list (LibraryFileKind::sysex, bytes);
    ASSERT_EQ (entries.size(), 32u);
    EXPECT_EQ (entries[0].name, "AAAAAAAAAA");
    EXPECT_EQ (entries[1].name, "          ");
    EXPECT_EQ (entries[1].category, "DX7");

    const auto first = entry (LibraryFileKind::sysex, bytes, 0);
    EXPECT_EQ (first.name, "AAAAAAAAAA");
    EXPECT_EQ (first.voice[0], 65);  // packed byte 0 is OP6's rate 1
    EXPECT_EQ (first.operatorMask, 63);
    EXPECT_EQ (first.category, "DX7");

    PatchRecord prepared;
    prepared.userWave[0] = 1234;
    prepared.fmxBytes = { 1, 2, 3 };
    PatchRecord third = prepared;
    ASSERT_TRUE (xdsp::readLibraryEntry (LibraryFileKind::sysex, bytes.data(), bytes.size(), 2, third));
    EXPECT_EQ (third.voice, (std::array<uint8_t, dx7::kVoiceSize> {}));
    EXPECT_EQ (third.name, "");
    EXPECT_EQ (third.userWave[0], 1234);
    EXPECT_EQ (third.fmxBytes, prepared.fmxBytes);
    EXPECT_EQ (third.extendedParameters, PatchRecord().extendedParameters);
}

// Nothing to read, or nothing accepted: false, no entries, and the record as it was.
TEST (LibraryEntries, BytesWithoutEntriesFail)
{
    auto truncated = bankImage (numberedRecords (3));
    truncated.resize (20);
    const std::vector<uint8_t> none;
    const std::vector<uint8_t> noise (5000, 0x41);
    const struct
    {
        LibraryFileKind kind;
        const std::vector<uint8_t>& bytes;
    } cases[] = {
        { LibraryFileKind::sysex, none },         { LibraryFileKind::bank, none },
        { LibraryFileKind::bank, truncated },     { LibraryFileKind::patch, truncated },
        { LibraryFileKind::fmxPrograms, noise },  { LibraryFileKind::fmxPrograms, none },
    };
    for (const auto& c : cases)
    {
        std::vector<xdsp::LibraryEntryName> entries { { "old", "old" } };
        EXPECT_FALSE (xdsp::listLibraryEntries (c.kind, c.bytes.data(), c.bytes.size(), entries));
        EXPECT_TRUE (entries.empty());
        PatchRecord record = namedRecord ("Kept");
        EXPECT_FALSE (xdsp::readLibraryEntry (c.kind, c.bytes.data(), c.bytes.size(), 0, record));
        EXPECT_EQ (record, namedRecord ("Kept"));
    }
}
