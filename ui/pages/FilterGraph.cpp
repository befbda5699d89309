/*
 * Draws a filter's magnitude response by evaluating an analogue transfer function at every second
 * pixel. paint reads the four parameters named by rows afresh, turns the cutoff into a note and
 * then into Hz, and hands that to drawResponse, which runs each x through levelDb and yOfDb. The
 * static helpers keep no state, so the curve, the 0 dB line and the frequency labels agree only
 * because they share the constants below.
 */
#include "FilterGraph.h"

#include "GraphValue.h"

#include "ui/framework/GraphBackground.h"
#include "ui/look/Fonts.h"
#include "ui/look/Palette.h"

#include "patches/ExtendedParameterText.h"
#include "processor/VantuAudioProcessor.h"

#include <cmath>
#include <complex>

namespace kvui
{
namespace
{
constexpr double kTopDb = 24.0, kRangeDb = 66.0;  // +24 dB at the top, -42 dB at the bottom
constexpr double kLowestHz = 20.0, kDecades = 1000.0;
constexpr double kHighestNote = 135.0;
} // namespace

FilterGraph::FilterGraph (VantuAudioProcessor* p, Rows r) : rows (r), processor (p) {}

double FilterGraph::cutoffNote (int cutoff) noexcept
{
    // Linear: 0 gives 16 (about 20.6 Hz) and 127 gives 119 + 16 = 135 (about 19.9 kHz), so the
    // knob spans nearly the whole graph.
    return cutoff * 119.0 / 127.0 + 16.0;
}

double FilterGraph::noteHz (double note) noexcept
{
    return 440.0 * std::pow (2.0, (note - 69.0) / 12.0);
}

double FilterGraph::sweptNote (double m, int envAmount) noexcept
{
    // Each step of envelope amount is 0.72 semitone, so 50 raises the cutoff by 36 notes, three
    // octaves. Negative amounts sweep down and stop at note 0.
    return juce::jlimit (0.0, kHighestNote, m + 0.72 * envAmount);
}

double FilterGraph::levelDb (int type, int resonance, double f, double fc) noexcept
{
    // Damping falls as resonance rises: 0 gives 2.0 and 100 gives 0.04. It must stay above zero,
    // or pole1 would vanish at f = fc and the division would blow up.
    const double k1 = 2.0 - (resonance / 100.0) * 1.96;
    // The second stage of the 24 dB types is damped more, 2.25 down to 1.27, so the sharp peak
    // comes from the first stage alone.
    const double k2 = (k1 + 2.0) * 0.5 + 0.25;
    // Frequency is normalised to the cutoff, so s is exactly j at f = fc. BP 12 at resonance 0
    // then gives 1 / 2, about -6 dB.
    const std::complex<double> s (0.0, f / fc);
    const auto s2 = s * s;
    const auto pole1 = s2 + k1 * s + 1.0, pole2 = s2 + k2 * s + 1.0;
    std::complex<double> gain = 1.0;
    switch (type)
    {
        case 1: gain = 1.0 / (pole1 * pole2); break;              // LP 24
        case 2: gain = 1.0 / pole1; break;                        // LP 12
        case 3: gain = s / pole1; break;                          // BP 12
        case 4: gain = s2 / pole1; break;                         // HP 12
        case 5: gain = (s2 + 1.0) / pole1; break;                 // Notch
        case 6: gain = s2 / pole1 * s2 / pole2; break;            // HP 24
        default: break;                                           // Off: flat
    }
    // The floor keeps log10 away from zero: the notch has no gain at fc and reads -120 dB there,
    // which yOfDb clamps to the bottom edge.
    return 20.0 * std::log10 (std::max (std::abs (gain), 1.0e-6));
}

float FilterGraph::yOfDb (double db, float h) noexcept
{
    // +24 dB gives 0 and -42 dB gives h. Peaks above the range, such as LP 12 at full resonance
    // (about 28 dB), run flat along the top edge.
    return juce::jlimit (0.0f, h, static_cast<float> (1.0 - (db + kRangeDb - kTopDb) / kRangeDb) * h);
}

int FilterGraph::zeroDbRow (float h) noexcept
{
    return static_cast<int> (std::trunc (h * kTopDb / kRangeDb));
}

int FilterGraph::labelX (double f, float w) noexcept
{
    // Logarithmic like the curve: in a graph 404 wide, 1 kHz lies at 228, and the 2 pixels of
    // padding make it 230.
    return static_cast<int> (std::trunc (w * std::log (f / kLowestHz) / std::log (kDecades))) + 2;
}

void FilterGraph::drawResponse (juce::Graphics& g, int type, int resonance, double fc, juce::Colour colour, float thickness,
                                bool filled) const
{
    const float w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    juce::Path curve;
    for (int x = 0; x <= static_cast<int> (std::trunc (w)); x += 2)
    {
        const double f = kLowestHz * std::pow (kDecades, x / static_cast<double> (w));
        const juce::Point<float> point (static_cast<float> (x), yOfDb (levelDb (type, resonance, f, fc), h));
        if (x == 0)
            curve.startNewSubPath (point);
        else
            curve.lineTo (point);
    }
    if (filled)
    {
        // The fill closes a copy down to the bottom corners; the stroke uses the open curve, so no
        // line runs along the sides and bottom.
        auto area = curve;
        area.lineTo (w, h);
        area.lineTo (0.0f, h);
        area.closeSubPath();
        g.setGradientFill (juce::ColourGradient::vertical (colour.withAlpha (0.35f), 0.0f, colour.withAlpha (0.02f), h));
        g.fillPath (area);
    }
    g.setColour (colour);
    g.strokePath (curve, juce::PathStrokeType (thickness));
}

void FilterGraph::paint (juce::Graphics& g)
{
    const float w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    drawGraphBackground (g, { 0.0f, 0.0f, w, h });
    const int type = processor != nullptr ? processor->getExtendedParameter (rows.type) : 0;

    g.setColour (Palette::grid.withAlpha (0.35f));
    g.drawHorizontalLine (zeroDbRow (h), 0.0f, w);

    g.setColour (Palette::textDim);
    g.setFont (Fonts::graphAxis());
    const struct
    {
        double hz;
        const char* text;
    } labels[] = { { 100.0, "100" }, { 1000.0, "1k" }, { 10000.0, "10k" } };
    for (const auto& label : labels)
        g.drawText (label.text, labelX (label.hz, w), static_cast<int> (std::trunc (h)) - 12, 30, 10,
                    juce::Justification::centredLeft, true);

    const int resonance = graphValue (processor, rows.resonance);
    const int envAmount = graphValue (processor, rows.envAmount);
    const double m = cutoffNote (graphValue (processor, rows.cutoff));
    // The types for which levelDb has a case. Others draw one flat, dim line and no gold curve.
    const bool on = type >= 1 && type <= 6;
    // Drawn before the main curve, so that the main curve stays on top where the two cross.
    if (envAmount != 0 && on)
        drawResponse (g, type, resonance, noteHz (sweptNote (m, envAmount)), Palette::gold.withAlpha (0.55f), 1.0f, false);
    drawResponse (g, type, resonance, noteHz (m), on ? Palette::teal.brighter (0.3f) : Palette::textDim, 2.0f, true);

    g.setColour (Palette::text);
    g.setFont (Fonts::graphCornerTitle());
    g.drawText (getFilterTypeName (type), 6, 4, 80, 14, juce::Justification::centredLeft, true);
}
} // namespace kvui
