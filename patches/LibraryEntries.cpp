/*
 * Lists the entries of a library file and loads one of them as a patch record. Both functions take
 * the file kind with the raw bytes and parse them anew on each call, so nothing is cached between
 * listing and loading. An entry number is the position in the list that listLibraryEntries made
 * from the same bytes. FMX programs and cartridge voices are converted into the record, while bank
 * and patch files are read as records directly.
 */
#include "LibraryEntries.h"

#include "Dx7Sysex.h"
#include "Dx7VoiceName.h"
#include "NameText.h"
#include "PatchFile.h"
#include "PatchFromFmxProgram.h"

#include "engine/fmx/FmxProgramList.h"

#include <algorithm>

namespace xdsp
{
namespace
{
constexpr int kBankEntries = dx7::kCartridgeVoices;

bool readBankRecords (const uint8_t* data, size_t size, std::vector<PatchRecord>& records)
{
    // The vector is sized before the read because readBankFile gets a bare pointer and a count.
    // The bank's name is read but not passed on.
    records.assign (kBankEntries, PatchRecord());
    std::string bankName;
    return readBankFile (data, size, records.data(), kBankEntries, bankName);
}

bool readSysexCartridge (const uint8_t* data, size_t size, CartridgeImage& image)
{
    // The minimum is taken in size_t before the cast, so a size beyond the range of int cannot
    // turn negative.
    const auto scanned = static_cast<int> (std::min (size, static_cast<size_t> (dx7sysex::kMaxScannedBytes)));
    return dx7sysex::cartridgeFromSyxFile (data, scanned, image);
}
} // namespace

bool listLibraryEntries (LibraryFileKind kind, const uint8_t* data, size_t size, std::vector<LibraryEntryName>& entries)
{
    entries.clear();
    switch (kind)
    {
        case LibraryFileKind::fmxPrograms:
            for (const auto& program : parseFmxProgramList (data, size))
                entries.push_back ({ std::string (trimmedName (program.name)), "FMX" });
            return ! entries.empty();

        case LibraryFileKind::bank:
        {
            std::vector<PatchRecord> records;
            if (! readBankRecords (data, size, records))
                return false;
            for (const auto& record : records)
                entries.push_back ({ record.name, record.category });
            return true;
        }

        case LibraryFileKind::patch:
        {
            PatchRecord record;
            if (! readPatchFile (data, size, record))
                return false;
            entries.push_back ({ record.name, record.category });
            return true;
        }

        case LibraryFileKind::sysex:
        {
            CartridgeImage image;
            if (! readSysexCartridge (data, size, image))
                return false;
            for (int slot = 0; slot < kBankEntries; ++slot)
                entries.push_back ({ unpackVoiceName (image, slot), "DX7" });
            return true;
        }
    }
    return false;
}

bool readLibraryEntry (LibraryFileKind kind, const uint8_t* data, size_t size, int entry, PatchRecord& record)
{
    // Used by the bank and sysex cases, which have 32 entries: entry 40 loads slot 31 and -1 loads
    // slot 0. FMX lists clamp to their own length, and a patch file ignores the entry number.
    const int slot = std::clamp (entry, 0, kBankEntries - 1);
    switch (kind)
    {
        case LibraryFileKind::fmxPrograms:
        {
            const auto programs = parseFmxProgramList (data, size);
            // Without this return, last would be -1 and the clamp below would get an upper bound
            // under its lower one.
            if (programs.empty())
                return false;
            const auto last = static_cast<int> (programs.size()) - 1;
            patchFromFmxProgram (programs[static_cast<size_t> (std::clamp (entry, 0, last))], record);
            return true;
        }

        case LibraryFileKind::bank:
        {
            std::vector<PatchRecord> records;
            if (! readBankRecords (data, size, records))
                return false;
            record = records[static_cast<size_t> (slot)];
            return true;
        }

        case LibraryFileKind::patch:
            return readPatchFile (data, size, record);

        case LibraryFileKind::sysex:
        {
            CartridgeImage image;
            if (! readSysexCartridge (data, size, image))
                return false;
            // The slot is already within 0..31, the one condition unpackVoice reports on, so its
            // result is not checked.
            unpackVoice (image, record.voice.data(), slot);
            // A packed voice has no switch bits, as packVoice stores a switched-off operator with
            // level 0, so all six operators are set to on.
            record.operatorMask = 63;
            resetExtendedParameters (record.extendedParameters.data());
            record.name = std::string (trimmedName (unpackVoiceName (image, slot)));
            record.category = "DX7";
            return true;
        }
    }
    return false;
}
} // namespace xdsp
