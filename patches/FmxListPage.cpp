/*
 * Presents a long FMX program list as banks of 32 patch records. Each function that takes a page
 * number passes it through clampFmxListPage, so a page's name and its records agree even for a
 * page out of range.
 */
#include "FmxListPage.h"

#include "PatchFromFmxProgram.h"

#include <algorithm>

namespace xdsp
{
int fmxListPageCount (int programs) noexcept
{
    return programs > 0 ? (programs + kFmxListPageSize - 1) / kFmxListPageSize : 0;
}

int clampFmxListPage (int programs, int page) noexcept
{
    // Dividing the last index gives the last page: 40 programs allow pages 0 and 1, 32 only page
    // 0.
    return programs > 0 ? std::clamp (page, 0, (programs - 1) / kFmxListPageSize) : 0;
}

void fmxListPageRecords (const std::vector<FmxProgram>& programs, int page, PatchRecord records[kFmxListPageSize])
{
    if (programs.empty())
        return;
    const auto n = static_cast<int> (programs.size());
    const int first = kFmxListPageSize * clampFmxListPage (n, page);
    for (int j = 0; j < kFmxListPageSize; ++j)
    {
        PatchRecord& record = records[j];
        record = PatchRecord();
        if (first + j < n)
        {
            patchFromFmxProgram (programs[static_cast<size_t> (first + j)], record);
            continue;
        }
        // The conversion has to come first, since the lines below overwrite parts of what it
        // filled in.
        patchFromFmxProgram (programs.front(), record);
        record.fmxBytes.clear();
        record.fmxBigEndian = false;
        record.name = "INIT";
        record.category.clear();
        const char voiceName[] = "INIT VOICE";
        // Copies the ten letters without the terminating zero.
        std::copy (voiceName, voiceName + dx7::kNameLength, record.voice.begin() + dx7::global::kName);
    }
}

std::string fmxListPageName (const std::string& baseName, int programs, int page)
{
    if (programs <= kFmxListPageSize)
        return baseName;
    const int first = kFmxListPageSize * clampFmxListPage (programs, page);
    return baseName + " " + std::to_string (first + 1) + "-" + std::to_string (first + kFmxListPageSize);
}
} // namespace xdsp
