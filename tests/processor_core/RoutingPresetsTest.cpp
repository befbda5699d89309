#include "processor/core/RoutingPresets.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A template written as the DX7 algorithm chart draws it: "st" pairs for "operator s
// modulates operator t" at 99, the carriers at 99 and the one operator that feeds back.
routing::MatrixTemplate fromChart (const std::string& edges, const std::string& carriers, int feedbackOp, int amount)
{
    routing::MatrixTemplate m;
    for (size_t i = 0; i + 1 < edges.size(); i += 3)
        m.amount[edges[i] - '1'][edges[i + 1] - '1'] = 99;
    for (const char c : carriers)
        m.output[c - '1'] = 99;
    m.amount[feedbackOp - 1][feedbackOp - 1] = amount;
    return m;
}

void expectSame (const routing::MatrixTemplate& got, const routing::MatrixTemplate& want, const std::string& what)
{
    for (int s = 0; s < 6; ++s)
        for (int t = 0; t < 6; ++t)
            EXPECT_EQ (got.amount[s][t], want.amount[s][t]) << what << " M" << s + 1 << t + 1;
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ (got.output[n], want.output[n]) << what << " MO" << n + 1;
}
} // namespace

// Every DX7 algorithm with FEEDBACK 7 (98). Algorithms 4 and 6 loop through two operators in
// the DX7; in matrix form they are 3 and 5 with OP6 feeding back on itself.
TEST (RoutingPresets, AlgorithmsFollowTheDx7Chart)
{
    struct Case { int algorithm; const char* edges; const char* carriers; int feedbackOp; };
    const Case chart[] = {
        { 1, "65 54 43 21", "13", 6 },    { 2, "65 54 43 21", "13", 2 },    { 3, "65 54 32 21", "14", 6 },
        { 4, "65 54 32 21", "14", 6 },    { 5, "65 43 21", "135", 6 },      { 6, "65 43 21", "135", 6 },
        { 7, "65 53 43 21", "13", 6 },    { 8, "65 53 43 21", "13", 4 },    { 9, "65 53 43 21", "13", 2 },
        { 10, "32 21 64 54", "14", 3 },   { 11, "32 21 64 54", "14", 6 },   { 12, "21 63 53 43", "13", 2 },
        { 13, "21 63 53 43", "13", 6 },   { 14, "21 64 54 43", "13", 6 },   { 15, "21 64 54 43", "13", 2 },
        { 16, "21 43 31 65 51", "1", 6 }, { 17, "21 43 31 65 51", "1", 2 }, { 18, "21 31 65 54 41", "1", 3 },
        { 19, "32 21 64 65", "145", 6 },  { 20, "31 32 64 54", "124", 3 },  { 21, "31 32 64 65", "1245", 3 },
        { 22, "21 63 64 65", "1345", 6 }, { 23, "32 64 65", "1245", 6 },    { 24, "63 64 65", "12345", 6 },
        { 25, "64 65", "12345", 6 },      { 26, "32 54 64", "124", 6 },     { 27, "32 54 64", "124", 3 },
        { 28, "21 54 43", "136", 5 },     { 29, "43 65", "1235", 6 },       { 30, "54 43", "1236", 5 },
        { 31, "65", "12345", 6 },         { 32, "", "123456", 6 },
    };
    for (const auto& c : chart)
        expectSame (routing::algorithmTemplate (c.algorithm - 1, 7), fromChart (c.edges, c.carriers, c.feedbackOp, 98),
                    "algorithm " + std::to_string (c.algorithm));

    // Feedback counts in steps of 14; the voice bytes are masked as the engine masks them.
    EXPECT_EQ (routing::algorithmTemplate (0, 3).amount[5][5], 42);
    expectSame (routing::algorithmTemplate (32 + 29, 8 + 7), routing::algorithmTemplate (29, 7), "masked");
}

TEST (RoutingPresets, NamesAndClampedIndices)
{
    EXPECT_STREQ (routing::presetName (0), "6-Op Stack");
    EXPECT_STREQ (routing::presetName (9), "Ladder");
    EXPECT_STREQ (routing::presetName (17), "Sync-like Pair");
    EXPECT_STREQ (routing::presetName (18), "");
    EXPECT_STREQ (routing::presetName (-1), "");
    expectSame (routing::presetTemplate (40), routing::presetTemplate (17), "index 40");

    // "Ladder": two edges into most operators; "Parallel Organ": its one edge is 0.
    const auto ladder = routing::presetTemplate (9);
    EXPECT_EQ (ladder.amount[2][0], 60);
    EXPECT_EQ (ladder.amount[5][4], 90);
    routing::MatrixTemplate organ;
    for (auto& o : organ.output)
        o = 90;
    expectSame (routing::presetTemplate (10), organ, "Parallel Organ");
}
