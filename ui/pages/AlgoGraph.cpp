/*
 * Replays an algorithm's bus routing from operator 6 down to 1 to find who modulates whom, then
 * places each carrier's stack recursively in abstract rows and slots. The layout step turns those
 * into pixels, and the hit test searches the resulting boxes.
 */
#include "AlgoGraph.h"

#include "engine/dx7/Algorithms.h"

namespace kvui
{
namespace
{
constexpr int32_t kInBusMask = 0x30;
constexpr int32_t kReceivesFeedback = 0x40;
constexpr int32_t kFeedsBack = 0x80;
constexpr float kMargin = 10.0f;
constexpr float kMaxRowStep = 40.0f;

// Depth d for n; its modulators one row up; its column the mean of theirs, or a slot of its
// own when nothing else modulates it.
void place (AlgoGraph& g, int n, float d)
{
    // Modulators go first because the column is their mean: slots 1 and 2 give 1.5. An operator
    // reached from several others is placed anew each time and keeps the last place; without
    // modulators it takes a fresh slot per visit, which keeps the operators sharing it apart.
    g.depth[n] = d;
    float sum = 0.0f;
    int others = 0;
    const auto& mods = g.modulators[n];
    for (int i = 0; i < mods.count; ++i)
        if (mods.op[i] != n)
        {
            place (g, mods.op[i], d + 1.0f);
            sum += g.column[mods.op[i]];
            ++others;
        }
    g.column[n] = others > 0 ? sum / static_cast<float> (others) : static_cast<float> (g.slotsUsed++);
}
} // namespace

AlgoGraph buildAlgoGraph (int algorithm)
{
    AlgoGraph g;
    AlgoGraph::Operators bus[4];  // bus 1..3
    const auto& row = algorithmTable[algorithm & 0x1f];
    for (int n = 6; n >= 1; --n)
    {
        // Table rows start with operator 6. The input bus is copied before the output is written,
        // so modulators have higher numbers than n and the recursion in place() ends.
        const int32_t f = row[6 - n];
        if ((f & kInBusMask) != 0)
            g.modulators[n] = bus[(f >> algo::kInBusShift) & 3];
        if ((f & algo::kOutBusMask) != 0)
        {
            auto& out = bus[f & algo::kOutBusMask];
            // Without the add flag the operator replaces what the bus held.
            if ((f & algo::kAdd) == 0)
                out.count = 0;
            out.op[out.count++] = n;
        }
        else
            g.carrier[n] = true;
        if ((f & kReceivesFeedback) != 0)
            g.feedbackDestination = n;
        if ((f & kFeedsBack) != 0)
            g.feedbackSource = n;
    }
    for (int n = 1; n <= 6; ++n)
        if (g.carrier[n])
            place (g, n, 0.0f);
    return g;
}

AlgoLayout layoutAlgoGraph (const AlgoGraph& g, float w, float h)
{
    int maxDepth = 0;
    for (int n = 1; n <= 6; ++n)
        maxDepth = juce::jmax (maxDepth, static_cast<int> (g.depth[n]));
    // With h = 200 and a deepest row of 3, the step is 156 / 4 = 39 px, just under the cap.
    const float rowStep = juce::jmin ((h - 44.0f) / static_cast<float> (maxDepth + 1), kMaxRowStep);
    const float slotWidth = (w - 2.0f * kMargin) / static_cast<float> (juce::jmax (g.slotsUsed, 1));

    AlgoLayout layout;
    for (int n = 1; n <= 6; ++n)
    {
        const juce::Point<float> c ((g.column[n] + 0.5f) * slotWidth + kMargin, (h - 30.0f) - g.depth[n] * rowStep - 12.0f);
        layout.centre[n] = c;
        layout.box[n] = { c.x - AlgoLayout::kBoxWidth / 2.0f, c.y - AlgoLayout::kBoxHeight / 2.0f, AlgoLayout::kBoxWidth,
                          AlgoLayout::kBoxHeight };
    }
    return layout;
}

int algoOperatorAt (const AlgoLayout& layout, juce::Point<float> position)
{
    for (int n = 1; n <= 6; ++n)
        if (layout.box[n].contains (position))
            return n;
    return 0;
}
} // namespace kvui
