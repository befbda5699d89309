/*
 * Tests how routing presets fill the processor's modulation matrix and its six outputs, and what
 * the host hears of it. A test starts from a fresh or a deliberately filled matrix, applies a
 * preset and compares the nonzero amounts that routingOf collects. Where notifications matter, a
 * Gestures listener records the rows touched, in order. The final test covers single matrix
 * amounts and their bounds.
 */
#include "ProcessorTestSupport.h"

#include "engine/params/ExtendedParameters.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace kovratest;

namespace
{
// Every gesture the host sees, by extended row.
struct Gestures final : juce::AudioProcessorListener
{
    // Registers itself with the processor and unregisters when destroyed, so it must be declared
    // after the processor and go first.
    explicit Gestures (VantuAudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~Gestures() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        // The host reports a parameter index, not a row, so the row is found by search. A gesture
        // on a parameter outside the extended rows adds nothing.
        for (int row = 0; row < xparam::kNumRows; ++row)
            if (processor.extendedControls[row]->index == index)
                rows.push_back (row);
    }

    VantuAudioProcessor& processor;
    std::vector<int> rows;
};

std::vector<int> liveValues (const VantuAudioProcessor& p)
{
    std::vector<int> v;
    for (int row = 0; row < xparam::kNumRows; ++row)
        v.push_back (p.getExtendedParameter (row));
    return v;
}

// The 36 matrix amounts "Mrc" that are not 0 and the six outputs.
std::map<std::string, int> routingOf (const VantuAudioProcessor& p)
{
    // Zero amounts are left out, so an expected map lists just the connections, and an amount that
    // a preset failed to clear shows up as an extra entry.
    std::map<std::string, int> m;
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 6; ++c)
            if (const int v = p.getExtendedParameter (xparam::matrix (r, c)); v != 0)
                m["M" + std::to_string (r) + std::to_string (c)] = v;
    for (int n = 1; n <= 6; ++n)
        if (const int v = p.getExtendedParameter (xparam::MO1 + n - 1); v != 0)
            m["MO" + std::to_string (n)] = v;
    return m;
}

void fillMatrix (VantuAudioProcessor& p)
{
    // 1 + row % 98 lies between 1 and 98: each entry starts nonzero, and none already holds the 99
    // that several presets set.
    for (int row = xparam::M11; row <= xparam::MO6; ++row)
        p.setExtendedParameter (row, 1 + row % 98);
}
} // namespace

TEST (RoutingPresets, NamesAndTheClampedIndex)
{
    EXPECT_EQ (VantuAudioProcessor::getRoutingPresetCount(), 18);
    EXPECT_STREQ (VantuAudioProcessor::getRoutingPresetName (0), "6-Op Stack");
    EXPECT_STREQ (VantuAudioProcessor::getRoutingPresetName (18), "");
    EXPECT_STREQ (VantuAudioProcessor::getRoutingPresetName (-1), "");

    VantuAudioProcessor p;
    fillMatrix (p);
    // Valid indexes are 0 to 17, and 40 is taken as 17, the last preset. The name lookup above
    // does not clamp in this way.
    p.applyRoutingPreset (40);
    EXPECT_EQ (routingOf (p), (std::map<std::string, int> { { "M12", 99 }, { "M21", 99 }, { "MO1", 99 } }));
    EXPECT_EQ (p.getExtendedParameter (xparam::MXON), 1);
}

// Only what changes reaches the host, each as one gesture; the same template again changes
// nothing but the page's counter.
TEST (RoutingPresets, OnlyChangedValuesAreGestures)
{
    VantuAudioProcessor p;
    // Only changes make gestures, so the list expected below holds only if the matrix and its
    // switch start at 0.
    ASSERT_TRUE (routingOf (p).empty());
    ASSERT_EQ (p.getExtendedParameter (xparam::MXON), 0);
    Gestures g (p);

    p.applyRoutingPreset (0);
    EXPECT_EQ (g.rows, (std::vector<int> { xparam::matrix (2, 1), xparam::matrix (3, 2), xparam::matrix (4, 3),
                                           xparam::matrix (5, 4), xparam::matrix (6, 5), xparam::matrix (6, 6),
                                           xparam::MO1, xparam::MXON }));
    EXPECT_EQ (p.getExtendedParameter (xparam::matrix (6, 6)), 50);

    g.rows.clear();
    // Read after the first call, so the difference of one belongs to the repeated call alone.
    const int changes = p.changeCounter.load();
    p.applyRoutingPreset (0);
    EXPECT_TRUE (g.rows.empty());
    EXPECT_EQ (p.changeCounter.load(), changes + 1);
}

TEST (RoutingPresets, ParallelOrganClearsAnyMatrix)
{
    VantuAudioProcessor p;
    fillMatrix (p);
    p.applyRoutingPreset (10);
    // With the matrix filled beforehand, six outputs and nothing else means that all 36 matrix
    // amounts were set to 0.
    EXPECT_EQ (routingOf (p), (std::map<std::string, int> { { "MO1", 90 }, { "MO2", 90 }, { "MO3", 90 },
                                                            { "MO4", 90 }, { "MO5", 90 }, { "MO6", 90 } }));
}

// From the voice's algorithm byte and feedback: algorithm 30 (byte 29).
TEST (RoutingPresets, TheCurrentAlgorithmInMatrixForm)
{
    VantuAudioProcessor p;
    fillMatrix (p);
    p.currentVoice[dx7::global::kAlgorithm] = 29;
    p.currentVoice[dx7::global::kFeedback] = 7;
    // Unlike other indexes out of range, -1 is not clamped but selects the voice's own algorithm.
    // The row is the modulator and the column its target: 5 feeds 4 and 4 feeds 3, M55 is operator
    // 5's feedback, and 1, 2, 3 and 6 are the carriers.
    p.applyRoutingPreset (-1);
    EXPECT_EQ (routingOf (p), (std::map<std::string, int> { { "M54", 99 }, { "M43", 99 }, { "M55", 98 }, { "MO1", 99 },
                                                            { "MO2", 99 }, { "MO3", 99 }, { "MO6", 99 } }));
    EXPECT_EQ (p.getExtendedParameter (xparam::MXON), 1);
}

// A row or column outside 1..6 would land on another row of the table: refused.
TEST (RoutingPresets, MatrixAmountsOutsideTheMatrixAreRefused)
{
    VantuAudioProcessor p;
    // The snapshot spans all extended rows, not just the matrix, so a write that landed beside the
    // matrix would be noticed too.
    const auto before = liveValues (p);
    Gestures g (p);
    for (const auto& [row, column] : { std::pair { 0, 6 }, std::pair { 7, 1 }, std::pair { 0, 0 }, std::pair { 1, 7 },
                                       std::pair { -1, 3 }, std::pair { 3, 0 } })
        p.setMatrixAmount (row, column, 1);
    EXPECT_EQ (liveValues (p), before);
    EXPECT_TRUE (g.rows.empty());

    // A corner that is in range goes through with one gesture, which also shows that the listener
    // was working during the refusals.
    p.setMatrixAmount (6, 1, 77);
    EXPECT_EQ (p.getExtendedParameter (xparam::matrix (6, 1)), 77);
    EXPECT_EQ (g.rows, std::vector<int> { xparam::matrix (6, 1) });
}
