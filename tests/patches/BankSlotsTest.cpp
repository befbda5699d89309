#include "patches/BankSlots.h"
#include "patches/Dx7VoiceName.h"
#include "tests/support/LibraryImages.h"

#include <gtest/gtest.h>

#include <memory>

using namespace librarytest;
using xdsp::BankSlots;
using xdsp::PatchRecord;

namespace
{
std::unique_ptr<BankSlots> slotsOf (const std::vector<PatchRecord>& records)
{
    auto bank = std::make_unique<BankSlots>();
    xdsp::bankSlotsFromRecords (records.data(), *bank);
    return bank;
}

constexpr int packedOutputLevel (int block) { return dx7::kPackedOperatorSize * block + 14; }
} // namespace

// Names: a record's name of more than ten characters is the long name (cut to 16) and its
// first ten the voice name; a record without a name keeps the name in its voice bytes.
TEST (BankSlots, NamesFromRecords)
{
    auto records = numberedRecords (32);
    records[0].name = "Twelve Chars";
    records[1].name = "A Name Of Twenty Chr";
    records[2].name = "";  // the voice bytes say "P2"
    records[3].name = "TenCharsOK";
    records[4].name = "Caf\xC3\xA9 \xC3\x9Cn\xC3\xAF Long";
    const auto bank = slotsOf (records);

    EXPECT_EQ (bank->slots[0].longName, "Twelve Chars");
    EXPECT_EQ (unpackVoiceName (bank->cartridge, 0), "Twelve Cha");
    EXPECT_EQ (bank->slots[1].longName, "A Name Of Twenty");
    EXPECT_EQ (bank->slots[2].longName, "");
    EXPECT_EQ (unpackVoiceName (bank->cartridge, 2), "P2        ");
    EXPECT_EQ (bank->slots[3].longName, "");
    EXPECT_EQ (bank->slots[4].longName, "Caf\xC3\xA9 \xC3\x9Cn\xC3\xAF Long");
    EXPECT_EQ (unpackVoiceName (bank->cartridge, 4), "Caf   n  L");
    EXPECT_EQ (bank->cartridge.bytes[0], 0xF0);
    EXPECT_EQ (bank->cartridge.bytes[dx7::kCartridgeChecksumByte], 0);
    EXPECT_EQ (bank->cartridge.bytes[dx7::kCartridgeSize - 1], 0xF7);
}

// Mask 59 has bit 2 clear: operator block 2 (OP4) is stored silent, the others as they were.
// A bank file of the slots carries the voice with all operators on, that one at level 0.
TEST (BankSlots, SwitchedOffOperatorIsStoredSilent)
{
    auto records = numberedRecords (32);
    for (int block = 0; block < 6; ++block)
        records[7].voice[static_cast<size_t> (dx7::operatorOffset (block) + dx7::op::kOutputLevel)] = 90;
    records[7].operatorMask = 59;
    const auto bank = slotsOf (records);
    const uint8_t* packed = bank->cartridge.slot (7);
    for (int block = 0; block < 6; ++block)
        EXPECT_EQ (packed[packedOutputLevel (block)], block == 2 ? 0 : 90) << block;

    std::vector<PatchRecord> saved (32);
    xdsp::recordsFromBankSlots (*bank, saved.data());
    EXPECT_EQ (saved[7].operatorMask, 63);
    EXPECT_EQ (saved[7].voice[static_cast<size_t> (dx7::operatorOffset (2) + dx7::op::kOutputLevel)], 0);
    EXPECT_EQ (saved[7].voice[static_cast<size_t> (dx7::operatorOffset (3) + dx7::op::kOutputLevel)], 90);
}

// The records a bank file of the slots holds: long names where there are, short names without
// trailing blanks; the wheel rows are never part of a slot. Loading them again gives the same
// slots, which is what lets an instance tell whether a bank file still holds its slots.
TEST (BankSlots, SlotsBecomeRecordsAndBackUnchanged)
{
    auto records = numberedRecords (32);
    records[5].name = "Long Name Kept";
    records[6].extendedParameters[xparam::PWHL] = 9000;
    records[6].extendedParameters[xparam::VUNI] = 3;
    records[8].fmxBytes = { 9, 8, 7 };
    records[8].fmxBigEndian = true;
    const auto bank = slotsOf (records);
    EXPECT_EQ (bank->slots[6].extendedParameters[xparam::PWHL], getExtendedParameterInfo (xparam::PWHL).defaultValue);

    std::vector<PatchRecord> saved (32);
    xdsp::recordsFromBankSlots (*bank, saved.data());
    EXPECT_EQ (saved[1].name, "P1");
    EXPECT_EQ (saved[5].name, "Long Name Kept");
    EXPECT_EQ (saved[6].extendedParameters[xparam::VUNI], 3);
    EXPECT_EQ (saved[8].fmxBytes, records[8].fmxBytes);
    EXPECT_TRUE (saved[8].fmxBigEndian);
    EXPECT_EQ (saved[3].category, "Keys");

    EXPECT_TRUE (*slotsOf (saved) == *bank);
    saved[9].userWave[4] = 77;
    EXPECT_TRUE (*slotsOf (saved) != *bank);
}
