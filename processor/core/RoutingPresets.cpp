/*
 * Builds matrix templates in two ways: presets are copied from a constant list of edges, and
 * algorithms are worked out by replaying the DX7 table's bus reads and writes operator by
 * operator. Both start from a zeroed template and set only the cells they need, so a connection
 * not named stays at 0. Operators count from 1 in the data and from 0 in the arrays, hence the "-
 * 1" in the indexing. Nothing is kept between calls.
 */
#include "RoutingPresets.h"

#include "engine/dx7/Algorithms.h"

#include <algorithm>

namespace routing
{
namespace
{
struct Edge
{
    int8_t source;  // 1..6; 0 ends the list
    int8_t target;  // 1..6
    int8_t amount;  // 0..99
};

// A preset lists fewer edges than the array holds; aggregate initialization zeroes the rest, and
// their source 0 marks them as unused.
struct Preset
{
    const char* name;
    Edge edges[16];
    int8_t outputs[kOperators];
};

// Edges are written source>target; a later edge to the same cell would overwrite.
constexpr Preset kPresets[kNumPresets] = {
    { "6-Op Stack", { { 2, 1, 99 }, { 3, 2, 99 }, { 4, 3, 99 }, { 5, 4, 99 }, { 6, 5, 99 }, { 6, 6, 50 } }, { 99, 0, 0, 0, 0, 0 } },
    { "3 x 2-Op Pairs", { { 2, 1, 99 }, { 4, 3, 99 }, { 6, 5, 99 }, { 6, 6, 40 } }, { 99, 0, 99, 0, 99, 0 } },
    { "2 x 3-Op Stacks", { { 2, 1, 99 }, { 3, 2, 99 }, { 5, 4, 99 }, { 6, 5, 99 }, { 3, 3, 40 }, { 6, 6, 40 } }, { 99, 0, 0, 99, 0, 0 } },
    { "Ring of 6", { { 1, 2, 70 }, { 2, 3, 70 }, { 3, 4, 70 }, { 4, 5, 70 }, { 5, 6, 70 }, { 6, 1, 70 } }, { 70, 70, 70, 70, 70, 70 } },
    { "All Into One", { { 2, 1, 80 }, { 3, 1, 80 }, { 4, 1, 80 }, { 5, 1, 80 }, { 6, 1, 80 } }, { 99, 0, 0, 0, 0, 0 } },
    { "Star (1 > All)", { { 1, 2, 90 }, { 1, 3, 90 }, { 1, 4, 90 }, { 1, 5, 90 }, { 1, 6, 90 }, { 1, 1, 40 } }, { 0, 80, 80, 80, 80, 80 } },
    { "Cross Pairs", { { 2, 1, 90 }, { 1, 2, 60 }, { 4, 3, 90 }, { 3, 4, 60 }, { 6, 5, 90 }, { 5, 6, 60 } }, { 99, 0, 99, 0, 99, 0 } },
    { "Cascade Loop", { { 2, 1, 99 }, { 3, 2, 99 }, { 4, 3, 99 }, { 5, 4, 99 }, { 6, 5, 99 }, { 1, 6, 40 } }, { 99, 0, 0, 0, 0, 0 } },
    { "Two Into Four", { { 5, 1, 90 }, { 5, 2, 90 }, { 6, 3, 90 }, { 6, 4, 90 }, { 5, 5, 40 }, { 6, 6, 40 } }, { 85, 85, 85, 85, 0, 0 } },
    { "Ladder", { { 2, 1, 90 }, { 3, 1, 60 }, { 3, 2, 90 }, { 4, 2, 60 }, { 4, 3, 90 }, { 5, 3, 60 }, { 5, 4, 90 }, { 6, 4, 60 }, { 6, 5, 90 } }, { 99, 0, 0, 0, 0, 0 } },
    { "Parallel Organ", { { 1, 1, 0 } }, { 90, 90, 90, 90, 90, 90 } },
    { "Shared Modulator", { { 6, 1, 90 }, { 6, 2, 90 }, { 6, 3, 90 }, { 6, 4, 90 }, { 6, 5, 90 }, { 6, 6, 50 } }, { 85, 85, 85, 85, 85, 0 } },
    { "Bell Pairs Crossed", { { 2, 1, 90 }, { 4, 3, 90 }, { 2, 3, 60 }, { 4, 1, 60 }, { 6, 5, 90 } }, { 99, 0, 99, 0, 90, 0 } },
    { "Formant Branches", { { 2, 1, 90 }, { 3, 1, 70 }, { 3, 2, 80 }, { 5, 4, 90 }, { 6, 4, 70 }, { 6, 5, 80 } }, { 99, 0, 0, 99, 0, 0 } },
    { "Feedback Web", { { 2, 1, 80 }, { 1, 2, 40 }, { 3, 2, 80 }, { 2, 3, 40 }, { 4, 3, 80 }, { 3, 4, 40 }, { 1, 1, 50 }, { 4, 4, 50 } }, { 99, 0, 99, 0, 0, 0 } },
    { "Triple Feedback", { { 2, 1, 90 }, { 4, 3, 90 }, { 6, 5, 90 }, { 2, 2, 70 }, { 4, 4, 70 }, { 6, 6, 70 } }, { 99, 0, 99, 0, 99, 0 } },
    { "Deep Chain + Pad", { { 2, 1, 99 }, { 3, 2, 90 }, { 4, 3, 80 }, { 4, 4, 50 } }, { 99, 0, 0, 0, 80, 80 } },
    { "Sync-like Pair", { { 2, 1, 99 }, { 1, 2, 99 } }, { 99, 0, 0, 0, 0, 0 } },
};

constexpr int32_t kFullAmount = 99;
constexpr int32_t kFeedbackStep = 14;  // feedback 7 gives 98
} // namespace

// Unlike presetTemplate, this does not clamp: index 18 has an empty name but the template of
// preset 17.
const char* presetName (int index) noexcept
{
    return index >= 0 && index < kNumPresets ? kPresets[index].name : "";
}

MatrixTemplate presetTemplate (int index) noexcept
{
    const Preset& preset = kPresets[std::clamp (index, 0, kNumPresets - 1)];
    MatrixTemplate m;
    // The unused entries are skipped by their source 0, which would otherwise index row -1. The
    // edge { 2, 1, 99 } sets amount[1][0] to 99.
    for (const Edge& e : preset.edges)
        if (e.source > 0)
            m.amount[e.source - 1][e.target - 1] = e.amount;
    std::copy (preset.outputs, preset.outputs + kOperators, m.output);
    return m;
}

// The algorithm table lists the operators OP6 first; each reads its input bus, then writes
// its output bus (adding to the operators already on it, or replacing them).
MatrixTemplate algorithmTemplate (int algorithm, int feedback) noexcept
{
    const int32_t* row = algorithmTable[algorithm & 31];
    MatrixTemplate m;
    // Each operator joins at most one bus, once, so six places per bus are enough.
    int bus[2][kOperators] {};  // the operators (1..6) on buses 1 and 2
    int busSize[2] {};
    for (int entry = 0; entry < kOperators; ++entry)
    {
        const int op = kOperators - entry;
        const int32_t flags = row[entry];
        const int inBus = (flags >> algo::kInBusShift) & 3;
        // The bus is read before this operator writes to it, so an operator that reads and
        // replaces the same bus gets the earlier operators and not itself. If OP6 is on bus 1 and
        // OP5 reads bus 1, amount[5][4] becomes 99. Any other bus number reads nothing.
        if (inBus == 1 || inBus == 2)
            for (int i = 0; i < busSize[inBus - 1]; ++i)
                m.amount[bus[inBus - 1][i] - 1][op - 1] = kFullAmount;
        const int outBus = flags & algo::kOutBusMask;
        if (outBus == 0)
            m.output[op - 1] = kFullAmount;
        else if (outBus <= 2)
        {
            int& size = busSize[outBus - 1];
            // Replacing only resets the count; the old entries are overwritten or ignored.
            // Operators that already read the bus keep their connections.
            if ((flags & algo::kAdd) == 0)
                size = 0;
            bus[outBus - 1][size++] = op;
        }
        // All bits of the mask must be set, not just one of them. A feedback of 3 gives 42 on the
        // diagonal.
        if ((flags & algo::kFeedback) == algo::kFeedback)
            m.amount[op - 1][op - 1] = (feedback & 7) * kFeedbackStep;
    }
    return m;
}
} // namespace routing
