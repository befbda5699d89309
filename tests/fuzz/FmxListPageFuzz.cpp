// Fuzzes the way a program-list file becomes the bank a page at a time: every page of every
// list that parses gives 32 records that a bank image carries whole, the page's programs
// with their bytes and the rest DX sounds, and an out-of-range page is one of the pages.
#include "engine/fmx/FmxProgramList.h"
#include "patches/FmxListPage.h"
#include "patches/PatchFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
void check (bool condition)
{
    if (! condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto programs = parseFmxProgramList (data, size);
    const auto n = static_cast<int> (programs.size());
    const int pages = xdsp::fmxListPageCount (n);
    check (pages == 0 ? n == 0 : (pages - 1) * 32 < n && n <= pages * 32);
    if (n == 0)
        return 0;
    check (xdsp::clampFmxListPage (n, pages) == pages - 1 && xdsp::clampFmxListPage (n, -1) == 0);

    std::vector<xdsp::PatchRecord> records (32), back (32);
    for (int page = 0; page < pages; ++page)
    {
        xdsp::fmxListPageRecords (programs, page, records.data());
        const auto name = xdsp::fmxListPageName ("List", n, page);
        const auto image = xdsp::writeBankFile (records.data(), 32, name);
        back.assign (32, xdsp::PatchRecord());
        std::string readName;
        check (xdsp::readBankFile (image.data(), image.size(), back.data(), 32, readName));
        check (readName == name);
        for (int j = 0; j < 32; ++j)
        {
            const int program = 32 * page + j;
            const auto& r = back[static_cast<size_t> (j)];
            if (program < n)
                check (r.fmxBytes == programs[static_cast<size_t> (program)].sourceBytes && r.category == "FMX");
            else
                check (r.fmxBytes.empty() && r.name == "INIT" && r.category.empty());
        }
    }
    return 0;
}
