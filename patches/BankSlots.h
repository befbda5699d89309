#pragma once

#include "Dx7Cartridge.h"
#include "PatchRecord.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The 32 patch slots as plain values: the packed DX7 voices of the cartridge and what each slot
// carries beside its voice. This is the form in which a bank becomes the slots and the slots
// become a bank again, so that both directions, and the question whether a bank file still
// holds what the slots hold, follow one rule. Any thread but the audio thread.
namespace xdsp
{
struct BankSlot
{
    std::array<int32_t, PatchRecord::numExtendedParameters> extendedParameters {};  // wheel rows at their defaults
    std::array<int16_t, PatchRecord::userWavePoints> userWave {};
    std::vector<uint8_t> fmxBytes;
    bool fmxBigEndian = false;
    std::string longName;  // 11 to 16 characters, else empty (UTF-8)
    std::string category;  // UTF-8

    bool operator== (const BankSlot& other) const;
};

struct BankSlots
{
    static constexpr int count = dx7::kCartridgeVoices;

    CartridgeImage cartridge;
    std::array<BankSlot, count> slots {};

    bool operator== (const BankSlots& other) const;
    bool operator!= (const BankSlots& other) const { return ! (*this == other); }
};

// The slots that 32 bank records give. Each voice is packed with its operator mask (an
// operator switched off is stored with output level 0) under its record's name, or the name in
// its voice bytes when the record has none; a name of more than ten characters is kept, cut to
// 16, as the long name. The image's header is that of a 32-voice dump, its checksum 0.
void bankSlotsFromRecords (const PatchRecord* records, BankSlots& slots);

// The 32 records a bank file of the slots holds: each voice unpacked with all operators on
// (those switched off are already silent), named by its long name or else its short name,
// without trailing white space.
void recordsFromBankSlots (const BankSlots& slots, PatchRecord* records);
} // namespace xdsp
