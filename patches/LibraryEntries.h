#pragma once

#include "PatchRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The entries of the files the library reads, from their bytes: FMX program files (one entry
// per program), banks (always 32 entries), single patches (one) and DX7 SysEx (always 32).
// The caller reads the file and says which kind it is; nothing here knows of paths. Any thread
// but the audio thread (these allocate).
namespace xdsp
{
enum class LibraryFileKind
{
    fmxPrograms,  // ".f7p", ".f7a", ".f7b"
    bank,         // ".kvb"
    patch,        // ".kvq"
    sysex,        // anything else
};

// The largest bank, patch or FMX program file the library reads; a larger one is refused.
constexpr size_t kMaxLibraryFileBytes = size_t { 32 } << 20;

struct LibraryEntryName
{
    std::string name;      // UTF-8
    std::string category;  // UTF-8
};

// The names and categories of every entry, in entry order. False, with no entries, when the
// bytes hold none: no FMX program that parses, no accepted bank or patch, or no SysEx bytes.
bool listLibraryEntries (LibraryFileKind kind, const uint8_t* data, size_t size, std::vector<LibraryEntryName>& entries);

// Entry number `entry` into `record`, which the caller prepared as a default record. FMX
// entries below 0 read the first program and those past the end the last; every other kind
// clamps the entry to 0..31, and a single patch ignores it. False, with the record as it was
// (a SysEx voice leaves the user wave and FMX fields as prepared), when there is no entry.
bool readLibraryEntry (LibraryFileKind kind, const uint8_t* data, size_t size, int entry, PatchRecord& record);
} // namespace xdsp
