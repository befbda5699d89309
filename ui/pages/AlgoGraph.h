#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kvui
{
// The diagram of one DX7 algorithm as the algorithm table routes it: who modulates whom,
// the carriers, the feedback loop and where each operator's box goes. Operators are
// numbered 1..6 (index 0 unused).
struct AlgoGraph
{
    struct Operators
    {
        int count = 0;
        int op[6] {};
    };
    Operators modulators[7];
    bool carrier[7] {};
    int feedbackSource = 0, feedbackDestination = 0;  // 0: none
    float depth[7] {}, column[7] {};                  // rows up from the output, slots across
    int slotsUsed = 0;
};

// The graph of algorithm `algorithm` (masked to 0..31), laid out.
AlgoGraph buildAlgoGraph (int algorithm);

// Where the graph's operators sit in a view of w x h: box centres and boxes (34 x 24).
struct AlgoLayout
{
    static constexpr float kBoxWidth = 34.0f, kBoxHeight = 24.0f;
    juce::Point<float> centre[7];
    juce::Rectangle<float> box[7];
};
AlgoLayout layoutAlgoGraph (const AlgoGraph& graph, float w, float h);

// The operator (1..6) whose box holds the position, the first one when boxes overlap; 0 for
// none.
int algoOperatorAt (const AlgoLayout& layout, juce::Point<float> position);
} // namespace kvui
