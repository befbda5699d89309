/*
 * Pins the contents of the extended parameter table and the behaviour of its helpers: reset, info
 * lookup, code packing, lookup by code and clamping. The expected numbers are literals, so a
 * changed default, range or row position fails here even when table and helpers still agree with
 * each other. Other tests walk the whole table for rules between rows, such as unique codes. The
 * tests share no state and can run in any order.
 */
#include "engine/params/ExtendedParameters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

TEST (ExtendedParameters, ResetGivesTheRowDefaults)
{
    int32_t values[xparam::kNumRows];
    // Fills each value with 0x55555555 first, so a row that the reset leaves unwritten cannot pass
    // by happening to hold its default.
    std::memset (values, 0x55, sizeof (values));
    resetExtendedParameters (values);
    const struct { int row; int32_t value; } cases[] = {
        { xparam::FCUT, 127 }, { xparam::VPLY, 16 }, { xparam::DLTM, 375 }, { xparam::CLCL, -3 },
        { xparam::PWHL, 8192 }, { xparam::MWHL, 0 }, { xparam::AOCT, -1 }, { xparam::CLIM, 1 }, { xparam::W1, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (values[c.row], c.value) << extendedParameterTable[c.row].name;
    for (int i = 0; i < xparam::kNumRows; ++i)
        EXPECT_EQ (values[i], extendedParameterTable[i].defaultValue) << i;
}

TEST (ExtendedParameters, OutOfRangeRowsGiveRowZero)
{
    // 159 is one past the last row, 158. The extreme integers check that the range test itself
    // copes with both ends of int32_t.
    for (int index : { 159, -1, 1000, INT32_MIN, INT32_MAX })
        EXPECT_STREQ (getExtendedParameterInfo (index).code, "W1  ") << index;
    EXPECT_STREQ (getExtendedParameterInfo (158).code, "MWHL");
    // Comparing addresses shows that the lookup returns the table's own row, not a copy, and that
    // it works at compile time.
    static_assert (&getExtendedParameterInfo (76) == &extendedParameterTable[xparam::FCUT]);
}

TEST (ExtendedParameters, CodeIsLittleEndianCharacters)
{
    const int32_t code = getParameterCode (extendedParameterTable[xparam::MXON]);
    unsigned char bytes[4];
    std::memcpy (bytes, &code, 4);  // this machine is little-endian, as the files are
    EXPECT_EQ (std::string (reinterpret_cast<const char*> (bytes), 4), "MXON");
    EXPECT_EQ (code, 'M' | ('X' << 8) | ('O' << 16) | ('N' << 24));
    EXPECT_EQ (getParameterCode (extendedParameterTable[xparam::W1]), 'W' | ('1' << 8) | (' ' << 16) | (' ' << 24));
}

TEST (ExtendedParameters, RowLookupByCode)
{
    // This round trip also needs unique codes: two rows sharing one could not both find their own
    // index.
    for (int i = 0; i < xparam::kNumRows; ++i)
        ASSERT_EQ (findExtendedParameterRow (getParameterCode (extendedParameterTable[i])), i);
    EXPECT_EQ (findExtendedParameterRow (0), -1);
    // The two upper bytes are 0 here, while the row's code has spaces (0x20) in them, so the
    // integers differ.
    EXPECT_EQ (findExtendedParameterRow ('W' | ('1' << 8)), -1);  // unpadded code is not a row
    static_assert (findExtendedParameterRow ('F' | ('E' << 8) | ('A' << 16) | (' ' << 24)) == xparam::FEA);
}

TEST (ExtendedParameters, TableIsConsistent)
{
    std::set<std::string> codes, names;
    std::set<std::string> groups;
    for (int i = 0; i < xparam::kNumRows; ++i)
    {
        const auto& r = extendedParameterTable[i];
        ASSERT_EQ (std::strlen (r.code), 4u) << i;
        EXPECT_TRUE (codes.insert (r.code).second) << r.code;
        EXPECT_TRUE (names.insert (r.name).second) << r.name;
        EXPECT_LE (r.minValue, r.defaultValue) << r.name;
        EXPECT_LE (r.defaultValue, r.maxValue) << r.name;
        EXPECT_TRUE (r.formatId >= 0 && r.formatId <= 27 && r.formatId != 13) << r.name;
        groups.insert (r.group);
    }
    EXPECT_EQ (groups.size(), 13u);
    // Catches a listed group that no row uses; a row whose group is not in the list would pass
    // this loop.
    for (const char* g : extendedParameterGroups)
        EXPECT_EQ (groups.count (g), 1u) << g;
}

TEST (ExtendedParameters, RunsAndMatrixLayout)
{
    const struct { int row; const char* code; const char* name; int32_t min, max, fmt; } cases[] = {
        { 5, "W6  ", "OP6 Wave", 0, 26, 7 },
        { 6, "P1  ", "OP1 Pan", -100, 100, 22 },
        { 17, "O6  ", "OP6 Offset Hz", -5000, 5000, 23 },
        { 23, "B6  ", "OP6 Boost", 0, 12, 24 },
        { xparam::matrix (1, 1), "M11 ", "Matrix 1>1", 0, 99, 0 },
        { xparam::matrix (2, 5), "M25 ", "Matrix 2>5", 0, 99, 0 },
        { 60, "M66 ", "Matrix 6>6", 0, 99, 0 },
        { 66, "MO6 ", "Matrix Out 6", 0, 99, 0 },
        { 67, "MBRT", "Brightness", -50, 50, 2 },
        { 134, "CLRL", "Limiter Release", 10, 500, 14 },
        { 157, "PWHL", "Pitch Wheel", 0, 16383, 20 },
    };
    for (const auto& c : cases)
    {
        const auto& r = extendedParameterTable[c.row];
        EXPECT_STREQ (r.code, c.code) << c.row;
        EXPECT_STREQ (r.name, c.name) << c.row;
        EXPECT_EQ (r.minValue, c.min) << c.row;
        EXPECT_EQ (r.maxValue, c.max) << c.row;
        EXPECT_EQ (r.formatId, c.fmt) << c.row;
    }
    EXPECT_EQ (xparam::matrix (2, 5), xparam::M25);
}

TEST (ExtendedParameters, ClampToRow)
{
    EXPECT_EQ (clampExtendedParameter (xparam::FCUT, 500), 127);
    EXPECT_EQ (clampExtendedParameter (xparam::FCUT, -1), 0);
    EXPECT_EQ (clampExtendedParameter (xparam::COUT, -1000), -240);
    // The lower limit is 1, not 0, so clamping can raise a zero.
    EXPECT_EQ (clampExtendedParameter (xparam::DLTM, 0), 1);
    EXPECT_EQ (clampExtendedParameter (xparam::P3, -57), -57);
}
