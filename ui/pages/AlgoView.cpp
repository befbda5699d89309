/*
 * Draws the current algorithm and lets a click choose an operator. Painting and hit testing both
 * rebuild the graph and layout from the voice byte and the component's size, so nothing is cached
 * and both use the same geometry. The selection is the only state the view changes; it repaints
 * itself when that is set, so a new algorithm shows at the next repaint.
 */
#include "AlgoView.h"

#include "AlgoGraph.h"
#include "ui/look/Fonts.h"
#include "ui/look/Palette.h"

#include "engine/params/Dx7VoiceLayout.h"
#include "processor/VantuAudioProcessor.h"

namespace kvui
{
namespace
{
constexpr float kHalfBoxHeight = AlgoLayout::kBoxHeight / 2.0f;
constexpr float kBusInset = 10.0f, kBusAbove = 12.0f;
} // namespace

// The processor must not be null and must outlive the view: painting and clicks use it unchecked.
AlgoView::AlgoView (VantuAudioProcessor* p) : processor (p) {}

int AlgoView::algorithm() const noexcept
{
    return processor->readVoiceByte (dx7::global::kAlgorithm) & 0x1f;
}

void AlgoView::setSelectedOperator (int n)
{
    // The callback is not called here, so an owner can set the selection from inside it without a
    // loop. A number outside 1..6 leaves no box highlighted.
    selectedOperator = n;
    repaint();
}

void AlgoView::mouseDown (const juce::MouseEvent& e)
{
    const auto layout = layoutAlgoGraph (buildAlgoGraph (algorithm()), static_cast<float> (getWidth()),
                                         static_cast<float> (getHeight()));
    const int n = algoOperatorAt (layout, e.position);
    if (n == 0)
        return;
    // Stored before the callback, so a handler that asks for the selection gets the new one.
    selectedOperator = n;
    if (onSelectOperator)
        onSelectOperator (n);
    repaint();
}

void AlgoView::paint (juce::Graphics& g)
{
    const float w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    g.setColour (Palette::graphBackground);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);

    const int a = algorithm();
    const auto graph = buildAlgoGraph (a);
    const auto layout = layoutAlgoGraph (graph, w, h);
    const auto& c = layout.centre;
    // Carrier boxes end 30 px above the bottom edge, which leaves 18 px of line down to the bus.
    const float busY = h - kBusAbove;

    g.setColour (Palette::textDim);
    g.drawLine (kBusInset, busY, w - kBusInset, busY, 2.0f);

    for (int n = 1; n <= 6; ++n)
    {
        // Set again for each operator, because a carrier's output line changes the colour to teal.
        g.setColour (Palette::text.withAlpha (0.6f));
        const auto& mods = graph.modulators[n];
        for (int i = 0; i < mods.count; ++i)
            if (const int m = mods.op[i]; m != n)
                g.drawLine (c[m].x, c[m].y + kHalfBoxHeight, c[n].x, c[n].y - kHalfBoxHeight, 1.6f);
        if (graph.carrier[n])
        {
            g.setColour (Palette::teal);
            g.drawLine (c[n].x, c[n].y + kHalfBoxHeight, c[n].x, busY, 2.0f);
        }
    }

    if (graph.feedbackSource != 0 && graph.feedbackDestination != 0)
    {
        const auto s = c[graph.feedbackSource], t = c[graph.feedbackDestination];
        juce::Path loop;
        // Leaves the source's right edge, runs 8 px further out, then to 6 px above the
        // destination box and down into its top. The same route serves an operator that feeds
        // itself.
        loop.startNewSubPath (s.x + 17.0f, s.y);
        loop.lineTo (s.x + 25.0f, s.y);
        loop.lineTo (s.x + 25.0f, t.y - 18.0f);
        loop.lineTo (t.x, t.y - 18.0f);
        loop.lineTo (t.x, t.y - kHalfBoxHeight);
        g.setColour (Palette::gold);
        g.strokePath (loop, juce::PathStrokeType (1.5f));
    }

    char switches[7] {};
    processor->synthControls.copyOperatorSwitches (switches);
    g.setFont (Fonts::graphNumber());
    for (int n = 1; n <= 6; ++n)
    {
        const auto box = layout.box[n];
        // The switches run from operator 6 at index 0 to operator 1 at index 5. Off takes
        // precedence over the carrier colour.
        const bool off = switches[6 - n] == '0';
        const auto base = off ? Palette::panelLight : graph.carrier[n] ? Palette::teal : Palette::red;
        g.setColour (base.darker (0.2f));
        g.fillRoundedRectangle (box, 3.0f);
        if (n == selectedOperator)
        {
            g.setColour (juce::Colours::white);
            g.drawRoundedRectangle (box, 3.0f, 2.0f);
        }
        else
        {
            g.setColour (Palette::well);
            g.drawRoundedRectangle (box, 3.0f, 1.0f);
        }
        g.setColour (juce::Colours::white);
        g.drawText (juce::String (n), box, juce::Justification::centred, true);
    }

    g.setColour (Palette::text);
    g.setFont (Fonts::graphTitle());
    // The stored algorithm counts from 0, the title from 1.
    g.drawText ("ALG " + juce::String (a + 1), 8, 4, 80, 14, juce::Justification::centredLeft, true);
    g.setColour (Palette::textDim);
    g.setFont (Fonts::graphNote());
    g.drawText ("click an operator to edit", 0, 4, static_cast<int> (w) - 8, 14, juce::Justification::centredRight, true);
}
} // namespace kvui
