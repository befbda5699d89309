// Fuzzes the library's readers of file entries for every kind of file, and the rule by which a
// bank's records become the slots and the slots a bank again: every read stays inside the
// input, a bank or SysEx file always has 32 entries, every entry read is in range, and the
// slots a saved bank gives are stable from the first save on.
#include "patches/BankSlots.h"
#include "patches/LibraryEntries.h"
#include "patches/PatchFile.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
void check (bool condition)
{
    if (! condition)
        std::abort();
}

void checkRecord (const xdsp::PatchRecord& r)
{
    for (const uint8_t b : r.voice)
        check (b < 128);
    for (int row = 0; row < xdsp::PatchRecord::numExtendedParameters; ++row)
    {
        const auto& info = getExtendedParameterInfo (row);
        check (r.extendedParameters[static_cast<size_t> (row)] >= info.minValue
               && r.extendedParameters[static_cast<size_t> (row)] <= info.maxValue);
    }
}

void fuzzKind (xdsp::LibraryFileKind kind, int entry, const uint8_t* data, size_t size)
{
    std::vector<xdsp::LibraryEntryName> entries;
    const bool listed = xdsp::listLibraryEntries (kind, data, size, entries);
    check (listed == ! entries.empty());
    if (listed && (kind == xdsp::LibraryFileKind::bank || kind == xdsp::LibraryFileKind::sysex))
        check (entries.size() == 32);
    for (const int e : { entry, -1, 1000 })
    {
        xdsp::PatchRecord record;
        const bool read = xdsp::readLibraryEntry (kind, data, size, e, record);
        check (read == listed);
        if (read && kind != xdsp::LibraryFileKind::fmxPrograms)
            checkRecord (record);
    }
}

void fuzzBankSlots (const uint8_t* data, size_t size)
{
    std::vector<xdsp::PatchRecord> records (32);
    std::string name;
    if (! xdsp::readBankFile (data, size, records.data(), 32, name))
        return;
    auto first = std::make_unique<xdsp::BankSlots>();
    auto second = std::make_unique<xdsp::BankSlots>();
    auto third = std::make_unique<xdsp::BankSlots>();
    xdsp::bankSlotsFromRecords (records.data(), *first);
    xdsp::recordsFromBankSlots (*first, records.data());
    xdsp::bankSlotsFromRecords (records.data(), *second);
    xdsp::recordsFromBankSlots (*second, records.data());
    xdsp::bankSlotsFromRecords (records.data(), *third);
    check (*second == *third);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const int entry = size > 0 ? static_cast<int8_t> (data[0]) : 0;
    for (const auto kind : { xdsp::LibraryFileKind::fmxPrograms, xdsp::LibraryFileKind::bank,
                             xdsp::LibraryFileKind::patch, xdsp::LibraryFileKind::sysex })
        fuzzKind (kind, entry, data, size);
    fuzzBankSlots (data, size);
    return 0;
}
