/*
 * Turns patch records into bank slots and back. The trip is not an exact copy: on the way in the
 * operator mask is folded into the packed output levels, the wheel rows are reset and long names
 * are cut, so records that differ only in what is dropped give equal slots.
 */
#include "BankSlots.h"

#include "Dx7OperatorSwitches.h"
#include "Dx7VoiceName.h"
#include "NameText.h"

#include <algorithm>

namespace xdsp
{
bool BankSlot::operator== (const BankSlot& other) const
{
    return extendedParameters == other.extendedParameters && userWave == other.userWave && fmxBytes == other.fmxBytes
        && fmxBigEndian == other.fmxBigEndian && longName == other.longName && category == other.category;
}

bool BankSlots::operator== (const BankSlots& other) const
{
    // The whole image counts, header and checksum byte included, so an image whose checksum was
    // filled in differs from one left at 0.
    return std::equal (cartridge.bytes, cartridge.bytes + dx7::kCartridgeSize, other.cartridge.bytes) && slots == other.slots;
}

void bankSlotsFromRecords (const PatchRecord* records, BankSlots& bank)
{
    static constexpr uint8_t header[] = { 0xF0, 0x43, 0x00, 0x09, 0x20, 0x00 };
    bank.cartridge = CartridgeImage();
    std::copy (std::begin (header), std::end (header), bank.cartridge.bytes);
    bank.cartridge.bytes[dx7::kCartridgeSize - 1] = 0xF7;

    for (int i = 0; i < BankSlots::count; ++i)
    {
        const PatchRecord& record = records[i];
        BankSlot& slot = bank.slots[static_cast<size_t> (i)];

        const std::string name = record.name.empty() ? voiceNameText (record.voice.data() + dx7::global::kName) : record.name;
        char switches[7];
        operatorSwitchesFromMask (record.operatorMask, switches);
        packVoice (bank.cartridge, record.voice.data(), i, firstCharacters (name, dx7::kNameLength), switches);

        slot.extendedParameters = record.extendedParameters;
        // Works on the slot's copy, so the record keeps its own rows.
        resetWheelRows (slot.extendedParameters.data());
        slot.userWave = record.userWave;
        slot.fmxBytes = record.fmxBytes;
        slot.fmxBigEndian = record.fmxBigEndian;
        slot.category = record.category;
        // Tests the record's own name, so a name taken from the voice bytes never becomes a long
        // name. Of twelve characters, ten go into the cartridge and all twelve here; with ten or
        // fewer this stays empty.
        slot.longName = characterCount (record.name) > dx7::kNameLength
                            ? std::string (firstCharacters (record.name, kLongNameLength))
                            : std::string();
    }
}

void recordsFromBankSlots (const BankSlots& bank, PatchRecord* records)
{
    for (int i = 0; i < BankSlots::count; ++i)
    {
        const BankSlot& slot = bank.slots[static_cast<size_t> (i)];
        PatchRecord& record = records[i];
        unpackVoice (bank.cartridge, record.voice.data(), i);
        // 63 sets all six operator bits. An operator that was off comes back on with level 0,
        // since its former level was not stored.
        record.operatorMask = 63;
        record.extendedParameters = slot.extendedParameters;
        record.userWave = slot.userWave;
        record.fmxBytes = slot.fmxBytes;
        record.fmxBigEndian = slot.fmxBigEndian;
        const std::string shortName = unpackVoiceName (bank.cartridge, i);
        record.name = std::string (trimmedEnd (slot.longName.empty() ? std::string_view (shortName) : slot.longName));
        record.category = slot.category;
    }
}
} // namespace xdsp
