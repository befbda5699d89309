#include "processor/core/NoteOutputRole.h"

#include "engine/dx7/Algorithms.h"
#include "engine/params/ExtendedParameters.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct Ext
{
    int32_t v[xparam::kNumRows];
    Ext() { resetExtendedParameters (v); }
};

std::vector<int> carriersOf (int algorithm, const Ext& ext)
{
    std::vector<int> ops;
    for (int n = 0; n <= 7; ++n)
        if (reachesNoteOutput (algorithm, ext.v, n))
            ops.push_back (n);
    return ops;
}
} // namespace

TEST (NoteOutputRole, TheAlgorithmDecidesWithTheMatrixOff)
{
    const Ext ext;
    struct Case
    {
        int algorithm;
        std::vector<int> carriers;
    };
    const Case cases[] = {
        { 0, { 1, 3 } },                 // algorithm 1
        { 6, { 1, 3 } },                 // algorithm 7: OP4 adds into a bus, no carrier
        { 4, { 1, 3, 5 } },              // algorithm 5
        { 31, { 1, 2, 3, 4, 5, 6 } },    // algorithm 32
        { 32 + 4, { 1, 3, 5 } },         // the algorithm byte is masked
    };
    for (const auto& c : cases)
        EXPECT_EQ (carriersOf (c.algorithm, ext), c.carriers) << c.algorithm;
    EXPECT_TRUE (isCarrierOperator (6, 6 - 4));  // ... though it adds: the bus is not the output
}

TEST (NoteOutputRole, TheMatrixOutputsDecideWithTheMatrixOn)
{
    Ext ext;
    ext.v[xparam::MXON] = 1;
    EXPECT_EQ (carriersOf (31, ext), std::vector<int> {});  // nothing routed out
    ext.v[xparam::MO1] = 99;
    ext.v[xparam::MO4] = 1;
    ext.v[xparam::MO6] = -5;  // out of its range, yet not 0: it plays
    EXPECT_EQ (carriersOf (0, ext), (std::vector<int> { 1, 4, 6 }));
    ext.v[xparam::MXON] = 0;  // the outputs keep their values, the algorithm decides again
    EXPECT_EQ (carriersOf (0, ext), (std::vector<int> { 1, 3 }));
}
