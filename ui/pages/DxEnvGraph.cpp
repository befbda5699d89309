/*
 * Estimates how long each carrier's envelope segments last and plots them on a shared logarithmic
 * time axis. Each paint takes a clamped snapshot of the voice, the carrier flags and the macros,
 * and a static function that touches no processor turns it into curves. That split lets the curves
 * be computed from plain data. The times are an approximation for display and feed nothing back
 * into the sound.
 */
#include "DxEnvGraph.h"

#include "ui/framework/GraphBackground.h"
#include "ui/look/Fonts.h"
#include "ui/look/Palette.h"

#include "engine/params/Dx7VoiceLayout.h"
#include "engine/params/ExtendedParameters.h"
#include "processor/VantuAudioProcessor.h"

#include <cmath>
#include <cstdlib>

namespace kvui
{
namespace
{
constexpr float kInset = 6.0f;           // left and right margin of the time axis
constexpr float kLevelInset = 10.0f;     // top and bottom margin of the level axis
constexpr double kLogSpan = 5.484797;    // ln (1 + 8 x 30 s): 30 s reaches the right edge
constexpr double kSustainHold = 0.6;     // seconds the sustain is drawn for

int clampLevel (int v) noexcept
{
    return juce::jlimit (0, 99, v);
}

// Level 99 lies 10 pixels below the top and level 0 lies 10 pixels above the bottom.
float yOfLevel (int level, float h) noexcept
{
    return kLevelInset + (1.0f - static_cast<float> (level) / 99.0f) * (h - 2.0f * kLevelInset);
}

float xOfSeconds (double t, float w) noexcept
{
    // Adding 1 puts time 0 exactly on the left margin. One second gives ln 9 / 5.48, about 40 % of
    // the axis; times over 30 s are not limited and land beyond the right margin.
    return kInset + (w - 2.0f * kInset) * static_cast<float> (std::log (1.0 + 8.0 * t) / kLogSpan);
}
} // namespace

DxEnvGraph::DxEnvGraph (VantuAudioProcessor* p) : processor (p) {}

double DxEnvGraph::segmentSeconds (int rate, int fromLevel, int toLevel) noexcept
{
    // Ten rate steps down make a segment e (about 2.7) times longer. A full sweep from 0 to 99
    // takes 2.5 ms at rate 99 and about 50 s at rate 0; equal levels still take 15 % of the full
    // time, so no segment has zero length.
    return 0.0025 * std::exp (0.1 * (99 - rate)) * (0.15 + 0.85 * std::abs (toLevel - fromLevel) / 99.0);
}

std::vector<DxEnvGraph::Curve> DxEnvGraph::carrierCurves (const uint8_t* voice, const std::array<bool, 6>& carriers,
                                                         Macros macros, float w, float h)
{
    std::vector<Curve> curves;
    for (int op = 1; op <= dx7::kNumOperators; ++op)
    {
        if (! carriers[static_cast<size_t> (op - 1)])
            continue;
        const uint8_t* block = voice + dx7::operatorOffset (6 - op);
        const uint8_t* rate = block + dx7::op::kEgRate1;
        const uint8_t* level = block + dx7::op::kEgLevel1;
        // A positive time macro lowers the rate and so lengthens the segment; the decay macro acts
        // on both R2 and R3. Rate 95 with an attack macro of -10 would be 105 and is held at 99.
        const int rates[4] = { clampLevel (rate[0] - macros.attack), clampLevel (rate[1] - macros.decay),
                               clampLevel (rate[2] - macros.decay), clampLevel (rate[3] - macros.release) };

        Curve c;
        c.op = op;
        // L4 is both start and end. The sustain macro moves L3 fully and L2 by half, truncated
        // towards zero (-5 gives -2). L1 and L4 are used unclamped, which is why the voice bytes
        // must already be in range.
        c.levels = { level[3], level[0], clampLevel (level[1] + macros.sustain / 2), clampLevel (level[2] + macros.sustain), level[3] };
        // Uses the levels after the macros, so the sustain macro also changes the decay and
        // release times.
        for (int i = 0; i < 4; ++i)
            c.seconds[static_cast<size_t> (i)] = segmentSeconds (rates[i], c.levels[static_cast<size_t> (i)], c.levels[static_cast<size_t> (i) + 1]);

        // Points are placed by elapsed time, since on a logarithmic axis the same duration gets
        // narrower the later it comes and widths can't be added up.
        const double t = c.seconds[0] + c.seconds[1] + c.seconds[2];
        c.points = { juce::Point<float> (kInset, yOfLevel (c.levels[0], h)),
                     { xOfSeconds (c.seconds[0], w), yOfLevel (c.levels[1], h) },
                     { xOfSeconds (c.seconds[0] + c.seconds[1], w), yOfLevel (c.levels[2], h) },
                     { xOfSeconds (t, w), yOfLevel (c.levels[3], h) },
                     { xOfSeconds (t + kSustainHold, w), yOfLevel (c.levels[3], h) },
                     { xOfSeconds (t + kSustainHold + c.seconds[3], w), yOfLevel (c.levels[4], h) } };
        curves.push_back (c);
    }
    return curves;
}

std::vector<DxEnvGraph::Curve> DxEnvGraph::currentCurves() const
{
    // Without a processor no carrier is set, so the result is an empty list and paint shows only
    // background and caption.
    uint8_t voice[dx7::kVoiceSize] {};
    std::array<bool, 6> carriers {};
    Macros macros;
    if (processor != nullptr)
    {
        for (int i = 0; i < dx7::kVoiceSize; ++i)
            voice[i] = static_cast<uint8_t> (juce::jmin (processor->readVoiceByte (i), dx7::voiceByteMax (i)));
        for (int n = 1; n <= dx7::kNumOperators; ++n)
            carriers[static_cast<size_t> (n - 1)] = processor->operatorReachesNoteOutput (n);
        macros = { processor->getExtendedParameter (xparam::MATK), processor->getExtendedParameter (xparam::MDEC),
                   processor->getExtendedParameter (xparam::MSUS), processor->getExtendedParameter (xparam::MREL) };
    }
    return carrierCurves (voice, carriers, macros, static_cast<float> (getWidth()), static_cast<float> (getHeight()));
}

void DxEnvGraph::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    drawGraphBackground (g, bounds);

    const auto curves = currentCurves();
    for (size_t i = 0; i < curves.size(); ++i)
    {
        juce::Path path;
        const auto& points = curves[i].points;
        path.startNewSubPath (points[0]);
        for (size_t k = 1; k < points.size(); ++k)
            path.lineTo (points[k]);
        // The lowest carrier bright and thick; the others faint, over it.
        const bool first = i == 0;
        g.setColour (first ? Palette::teal.brighter (0.3f) : Palette::teal.withAlpha (0.45f));
        g.strokePath (path, juce::PathStrokeType (first ? 2.2f : 1.2f));
    }

    g.setColour (Palette::textDim);
    g.setFont (Fonts::graphCaption());
    g.drawText ("carrier envelopes (OP output) - approx. time", static_cast<int> (kInset), getHeight() - 13,
                static_cast<int> (bounds.getWidth() - 2.0f * kInset), 11, juce::Justification::centredLeft, true);
}
} // namespace kvui
