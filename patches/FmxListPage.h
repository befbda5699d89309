#pragma once

#include "PatchRecord.h"

#include "engine/fmx/FmxProgram.h"

#include <string>
#include <vector>

// A page of an FMX program list as a bank: page p holds programs 32p to 32p + 31, and a list
// of n programs (n >= 1) has (n + 31) / 32 pages. Any thread but the audio thread.
namespace xdsp
{
constexpr int kFmxListPageSize = 32;

// (n + 31) / 32; 0 for no programs.
int fmxListPageCount (int programs) noexcept;

// The page within 0 .. pages - 1 (0 for no programs).
int clampFmxListPage (int programs, int page) noexcept;

// The 32 records of the (clamped) page, each a fresh record filled by patchFromFmxProgram.
// Past the end of the list a record is program 0's, made a DX sound named "INIT" with no
// category, the extended values program 0 gave kept. Nothing happens for no programs.
void fmxListPageRecords (const std::vector<FmxProgram>& programs, int page, PatchRecord records[kFmxListPageSize]);

// The bank name of the (clamped) page: the file's base name, and for a list of more than 32
// programs " first-last" numbered from 1 (last = first + 31 also on a shorter last page).
std::string fmxListPageName (const std::string& baseName, int programs, int page);
} // namespace xdsp
