/*
 * Shows an ADSR envelope and lets its three handles be dragged, converting between parameter
 * values and pixels both ways. currentPositions reads the rows and positions turns them into
 * coordinates, which painting, hit testing and dragging share; outline bends the segments between
 * them with shape. A drag goes back through timeValueAt and sustainValueAt, and write hands the
 * result to the row's control. dragHandle links the mouse events: mouseDown sets it, mouseDrag
 * uses it and mouseUp clears it.
 */
#include "EnvGraph.h"

#include "GraphValue.h"

#include "ui/framework/GraphBackground.h"
#include "ui/look/Fonts.h"
#include "ui/look/Palette.h"

#include "processor/VantuAudioProcessor.h"

#include <cmath>

namespace kvui
{
namespace
{
constexpr double kLongestLog = 9.903538;  // ln (1 + 20000 ms)
constexpr double kTimeSpan = 10.596635;   // ln 40000: the ratio of the longest time to the shortest
// Three segments at 0.26 and the plateau at 0.18 make 0.96, so the release ends inside the margin
// even at the longest times.
constexpr float kSegmentShare = 0.26f;    // of w' for the longest time
constexpr float kPlateauShare = 0.18f;    // of w' for the sustain plateau
constexpr float kGrabRadius = 24.0f;
constexpr int kSteps = 40;                // points per curved segment
constexpr int kDefaultDecayCurve = 5;     // without a curve row, decay and release bend by 5

float segmentWidth (int value, float innerWidth) noexcept
{
    return innerWidth * kSegmentShare * static_cast<float> (std::log (1.0 + EnvGraph::ms (value)) / kLongestLog);
}
} // namespace

EnvGraph::EnvGraph (VantuAudioProcessor* p, Rows r, juce::Colour c) : rows (r), colour (c), processor (p)
{
    // mouseDown and mouseUp call no repaint themselves; this redraws the handle as it turns gold
    // and back.
    setRepaintsOnMouseActivity (true);
}

double EnvGraph::ms (int value) noexcept
{
    // The formula alone would give 0.5 ms at 0, so 0 is a case of its own.
    return value <= 0 ? 0.0 : 0.5 * std::pow (40000.0, value / 127.0);
}

EnvGraph::Positions EnvGraph::positions (int attack, int decay, int sustain, int release, float w, float h) noexcept
{
    const float innerWidth = w - 2.0f * kMargin, innerHeight = h - 2.0f * kMargin;
    Positions p {};
    p.xA = kMargin + segmentWidth (attack, innerWidth);
    p.xD = p.xA + segmentWidth (decay, innerWidth);
    p.xS = p.xD + kPlateauShare * innerWidth;
    p.xR = p.xS + segmentWidth (release, innerWidth);
    p.ySus = kMargin + (1.0f - static_cast<float> (sustain) / 100.0f) * innerHeight;
    return p;
}

// Undoes segmentWidth and then ms: 48.9 pixels at w' = 400 come back as 104 ms and value 64.
int EnvGraph::timeValueAt (float offset, float innerWidth) noexcept
{
    const double c = offset / innerWidth;
    if (c < 0.0)
        return 0;
    if (c > kSegmentShare)
        return 127;
    const double msValue = std::exp (c / kSegmentShare * kLongestLog) - 1.0;
    // Below 0.5 ms the logarithm further down is negative, and at 0 ms infinite, so these times
    // end here.
    if (msValue <= 0.5)
        return 0;
    return juce::jlimit (0, 127, static_cast<int> (std::round (127.0 * std::log (2.0 * msValue) / kTimeSpan)));
}

int EnvGraph::sustainValueAt (float y, float h) noexcept
{
    const double level = 1.0 - (y - kMargin) / (h - 2.0f * kMargin);
    return juce::jlimit (0, 100, static_cast<int> (std::round (level * 100.0)));
}

int EnvGraph::handleAt (const Positions& p, juce::Point<float> e, float h) noexcept
{
    const juce::Point<float> handles[] = { { p.xA, kMargin }, { p.xD, p.ySus }, { p.xR, h - kMargin } };
    int grabbed = -1;
    float best = kGrabRadius;
    for (int i = 0; i < 3; ++i)
    {
        const float d = e.getDistanceFrom (handles[i]);
        // Strict, so at equal distances the lower index wins: with decay 0 and sustain 100 the
        // corner lies on the attack peak, and the attack is grabbed.
        if (d < best)
        {
            best = d;
            grabbed = i;
        }
    }
    return grabbed;
}

float EnvGraph::shape (float k, int c) noexcept
{
    // A curve of 0 would divide 0 by 0 below. The others also run from 0 to 1: at k = 0.5, c = 5
    // gives 0.85 and c = -5 gives 0.15.
    if (c == 0)
        return k;
    return static_cast<float> ((1.0 - std::exp (-0.7 * c * k)) / (1.0 - std::exp (-0.7 * c)));
}

// sustain must be the value p was computed from: the decay ends and the release starts at v, while
// the plateau's end takes p.ySus.
std::vector<juce::Point<float>> EnvGraph::outline (const Positions& p, Curves curves, int sustain, float h)
{
    const float innerHeight = h - 2.0f * kMargin, bottom = h - kMargin;
    const float v = static_cast<float> (sustain) / 100.0f;
    std::vector<juce::Point<float>> points;
    points.reserve (3 * kSteps + 2);
    points.emplace_back (kMargin, bottom);
    for (int i = 1; i <= kSteps; ++i)
    {
        const float k = static_cast<float> (i) / kSteps;
        points.emplace_back (kMargin + (p.xA - kMargin) * k, bottom - innerHeight * shape (k, curves.attack));
    }
    for (int i = 1; i <= kSteps; ++i)
    {
        const float k = static_cast<float> (i) / kSteps;
        const float level = (1.0f - shape (k, curves.decay)) * (1.0f - v) + v;
        points.emplace_back (p.xA + (p.xD - p.xA) * k, kMargin + (1.0f - level) * innerHeight);
    }
    points.emplace_back (p.xS, p.ySus);
    for (int i = 1; i <= kSteps; ++i)
    {
        const float k = static_cast<float> (i) / kSteps;
        points.emplace_back (p.xS + (p.xR - p.xS) * k, bottom - innerHeight * v * (1.0f - shape (k, curves.release)));
    }
    return points;
}

int EnvGraph::read (int row) const
{
    return graphValue (processor, row);
}

// row indexes the controls directly, so kNoRow must not reach here; mouseDrag passes just the four
// envelope rows.
void EnvGraph::write (int row, int value)
{
    if (processor != nullptr)
        processor->extendedControls[row]->applyUiValue (value);
}

EnvGraph::Positions EnvGraph::currentPositions() const
{
    return positions (read (rows.attack), read (rows.decay), read (rows.sustain), read (rows.release),
                      static_cast<float> (getWidth()), static_cast<float> (getHeight()));
}

EnvGraph::Curves EnvGraph::currentCurves() const
{
    return { rows.attackCurve == kNoRow ? 0 : read (rows.attackCurve),
             rows.decayCurve == kNoRow ? kDefaultDecayCurve : read (rows.decayCurve),
             rows.releaseCurve == kNoRow ? kDefaultDecayCurve : read (rows.releaseCurve) };
}

void EnvGraph::mouseDown (const juce::MouseEvent& e)
{
    // Cleared first, so a press on a disabled graph leaves nothing to drag.
    dragHandle = -1;
    if (! isEnabled())
        return;
    dragHandle = handleAt (currentPositions(), e.position, static_cast<float> (getHeight()));
}

void EnvGraph::mouseDrag (const juce::MouseEvent& e)
{
    if (dragHandle < 0 || ! isEnabled())
        return;
    // Taken before the writes. Each time is measured from its segment's start, which does not
    // depend on the value being set, so a write does not disturb the next step of the same drag.
    const auto p = currentPositions();
    const float innerWidth = static_cast<float> (getWidth()) - 2.0f * kMargin;
    switch (dragHandle)
    {
        case 0: write (rows.attack, timeValueAt (e.position.x - kMargin, innerWidth)); break;
        case 1:
            write (rows.decay, timeValueAt (e.position.x - p.xA, innerWidth));
            write (rows.sustain, sustainValueAt (e.position.y, static_cast<float> (getHeight())));
            break;
        default: write (rows.release, timeValueAt (e.position.x - p.xS, innerWidth)); break;
    }
    repaint();
}

void EnvGraph::mouseUp (const juce::MouseEvent&)
{
    dragHandle = -1;
}

void EnvGraph::paint (juce::Graphics& g)
{
    const float h = static_cast<float> (getHeight());
    const float bottom = h - kMargin;
    drawGraphBackground (g, getLocalBounds().toFloat());

    const auto p = currentPositions();
    const auto points = outline (p, currentCurves(), read (rows.sustain), h);
    juce::Path path;
    path.startNewSubPath (points.front());
    for (size_t i = 1; i < points.size(); ++i)
        path.lineTo (points[i]);

    // A copy, so that the edge closing it along the bottom is filled to but not stroked.
    auto area = path;
    area.lineTo (p.xR, bottom);
    area.closeSubPath();
    g.setGradientFill (juce::ColourGradient::vertical (colour.withAlpha (0.45f), kMargin, colour.withAlpha (0.05f), bottom));
    g.fillPath (area);
    g.setColour (colour.brighter (0.3f));
    g.strokePath (path, juce::PathStrokeType (2.0f));

    const juce::Point<float> handles[] = { { p.xA, kMargin }, { p.xD, p.ySus }, { p.xR, bottom } };
    for (int i = 0; i < 3; ++i)
    {
        g.setColour (i == dragHandle ? Palette::gold : Palette::text);
        g.fillEllipse (juce::Rectangle<float> (8.0f, 8.0f).withCentre (handles[i]));
    }

    g.setColour (Palette::textDim);
    g.setFont (Fonts::graphCaption());
    const int letterY = static_cast<int> (std::trunc (bottom)) - 12;
    // Each letter is centred between the ends of its segment, so it follows a drag.
    const struct
    {
        const char* letter;
        float from, to;
    } letters[] = { { "A", kMargin, p.xA }, { "D", p.xA, p.xD }, { "S", p.xD, p.xS }, { "R", p.xS, p.xR } };
    for (const auto& l : letters)
        g.drawText (l.letter, static_cast<int> (std::trunc ((l.from + l.to) / 2.0f - 5.0f)), letterY, 10, 10,
                    juce::Justification::centred, false);
}
} // namespace kvui
