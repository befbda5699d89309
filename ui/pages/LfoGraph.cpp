/*
 * Draws two cycles of a waveform as one polyline. On each paint the current shape is read from the
 * processor, points computes the line for the present size, and the path is stroked over the
 * shared background. Without a processor shape 0 is drawn.
 */
#include "LfoGraph.h"

#include "ui/framework/GraphBackground.h"
#include "ui/look/Palette.h"

#include "engine/params/ExtendedParameters.h"
#include "processor/VantuAudioProcessor.h"

#include <cmath>

namespace kvui
{
namespace
{
constexpr int kLast = LfoGraph::kPoints - 1;
constexpr int kHoldSteps = 25;  // a new sample-and-hold value every 25 points: nine in all
} // namespace

LfoGraph::LfoGraph (VantuAudioProcessor* p) : processor (p) {}

std::array<juce::Point<float>, LfoGraph::kPoints> LfoGraph::points (int shape, float w, float h)
{
    // Local and with a fixed seed, so the same random sequence starts over on each call.
    juce::Random random (7);
    std::array<juce::Point<float>, kPoints> line {};
    double held = 0.0;
    for (int j = 0; j <= kLast; ++j)
    {
        // Runs from 0 to 1 twice: j = 50 gives 0.5, and j = 100 and j = 200 both wrap to 0.
        const double phase = std::fmod (2.0 * j / kLast, 1.0);
        double v = 0.0;
        switch (shape)
        {
            case 0: v = std::sin (juce::MathConstants<double>::twoPi * phase); break;
            case 1: v = 4.0 * std::abs (phase - 0.5) - 1.0; break;
            case 2: v = 1.0 - 2.0 * phase; break;
            case 3: v = phase < 0.5 ? 1.0 : -1.0; break;
            default:
                if (j % kHoldSteps == 0)
                    held = 2.0 * random.nextFloat() - 1.0;
                v = held;
                break;
        }
        // Screen y grows downwards, hence the minus; at h = 80 a value of 1 lands on y = 8 and -1
        // on y = 72.
        line[static_cast<size_t> (j)] = { 4.0f + (w - 8.0f) * static_cast<float> (j) / kLast,
                                          h / 2.0f - 0.4f * h * static_cast<float> (v) };
    }
    return line;
}

void LfoGraph::paint (juce::Graphics& g)
{
    drawGraphBackground (g, getLocalBounds().toFloat());
    const int shape = processor != nullptr ? processor->getExtendedParameter (xparam::L2SH) : 0;
    const auto line = points (shape, static_cast<float> (getWidth()), static_cast<float> (getHeight()));
    juce::Path path;
    path.startNewSubPath (line[0]);
    for (size_t j = 1; j < line.size(); ++j)
        path.lineTo (line[j]);
    g.setColour (Palette::red.brighter (0.5f));
    g.strokePath (path, juce::PathStrokeType (2.0f));
}
} // namespace kvui
