/*
 * Checks how a list of FMX programs is cut into pages of 32 records, so that a list of any length
 * can be shown bank by bank. One test covers page clamping, counting and naming; the other builds
 * a short last page and compares each record with a direct conversion.
 */
#include "patches/FmxListPage.h"

#include "engine/fmx/FmxProgramFormat.h"
#include "patches/PatchFromFmxProgram.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace xdsp;

namespace
{
std::vector<FmxProgram> programs (int n)
{
    std::vector<FmxProgram> list;
    for (int i = 0; i < n; ++i)
    {
        FmxProgram p;
        p.name = "F" + std::to_string (i);
        p.globals[4] = 3;  // unison voices, which the records carry
        // Serialized last, so that the bytes include the name and globals set above.
        p.sourceBytes = serializeFmxProgram (p);
        list.push_back (p);
    }
    return list;
}

std::string voiceName (const PatchRecord& r)
{
    return std::string (r.voice.begin() + dx7::global::kName, r.voice.begin() + dx7::global::kName + dx7::kNameLength);
}
} // namespace

TEST (FmxListPage, PagesAndBankNames)
{
    struct Case { int programs, page, clamped, pages; const char* name; };
    // Page names give the full range of 32 even when the page is short, so 33 programs still yield
    // "List 33-64". A single page needs no range, and an empty list has 0 pages but clamps to page
    // 0.
    const Case cases[] = {
        { 1, 0, 0, 1, "List" },           { 32, 5, 0, 1, "List" },         { 33, 1, 1, 2, "List 33-64" },
        { 40, 1, 1, 2, "List 33-64" },    { 40, -3, 0, 2, "List 1-32" },   { 128, 3, 3, 4, "List 97-128" },
        { 128, 9, 3, 4, "List 97-128" },  { 0, 2, 0, 0, "List" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (clampFmxListPage (c.programs, c.page), c.clamped) << c.programs << " " << c.page;
        EXPECT_EQ (fmxListPageCount (c.programs), c.pages) << c.programs;
        EXPECT_EQ (fmxListPageName ("List", c.programs, c.page), c.name) << c.programs << " " << c.page;
    }
}

// Page 1 of 40: programs 32-39, then DX sounds with program 0's extended values.
TEST (FmxListPage, ALastShortPageEndsInInitSounds)
{
    const auto list = programs (40);
    std::vector<PatchRecord> records (kFmxListPageSize);
    fmxListPageRecords (list, 1, records.data());
    for (int j = 0; j < 8; ++j)
    {
        PatchRecord expected;
        patchFromFmxProgram (list[static_cast<size_t> (32 + j)], expected);
        EXPECT_EQ (records[static_cast<size_t> (j)], expected) << j;
    }
    // The filler is built from program 0, not from the first program of this page.
    PatchRecord init;
    patchFromFmxProgram (list[0], init);
    init.fmxBytes.clear();
    init.name = "INIT";
    init.category.clear();
    const char name[] = "INIT VOICE";
    // Copies ten characters and leaves out the literal's terminator, which would land past the
    // name.
    std::copy (name, name + 10, init.voice.begin() + dx7::global::kName);
    for (int j = 8; j < kFmxListPageSize; ++j)
        EXPECT_EQ (records[static_cast<size_t> (j)], init) << j;
    EXPECT_EQ (voiceName (records[8]), "INIT VOICE");
    EXPECT_EQ (records[31].extendedParameters[xparam::VUNI], 3);
}
