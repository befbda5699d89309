/*
 * Draws the FMX view from `shown`, the copy of the program that the last commit or refresh left,
 * so nothing here takes the slot lock. paint lays down the background and panels first, then hands
 * the one program to a helper for each area, since later drawing covers earlier. selectedEnvelope
 * ties the areas together: it picks the panel title, the lit tab, the marked table row, and the
 * envelope and key curve shown. Positions come partly from FmxViewLayout and partly from numbers
 * written here, and the two have to stay in step.
 */
#include "FmxView.h"

#include "FmxPanel.h"
#include "FmxViewLayout.h"
#include "FmxWaveNames.h"

#include "ui/look/Palette.h"

#include <algorithm>
#include <cmath>

// The FMX view's paint, from the copy of the program it holds.

namespace kvui
{
namespace
{
// Indexed by unit number 0..7. The pitch envelope is number 8 and has no letter, so code indexing
// with selectedEnvelope or a tab number tests for pitch first.
const char* const kUnitLetters[] = { "A", "B", "C", "D", "E", "F", "X", "Z" };

juce::Font plain (float height) { return juce::Font (height); }
juce::Font bold (float height) { return juce::Font (height, juce::Font::bold); }

// The final true lets JUCE shorten a string that is too wide with an ellipsis, so it does not run
// into the neighbouring column.
void text (juce::Graphics& g, const juce::String& s, int x, int y, int w, int h, juce::Justification j = juce::Justification::centredLeft)
{
    g.drawText (s, x, y, w, h, j, true);
}

void text (juce::Graphics& g, const juce::String& s, juce::Rectangle<int> r)
{
    text (g, s, r.getX(), r.getY(), r.getWidth(), r.getHeight());
}
} // namespace

void FmxView::paint (juce::Graphics& g)
{
    g.fillAll (Palette::background);
    const bool pitch = pitchSelected();
    drawFmxPanel (g, FmxViewLayout::matrixPanel, Palette::red, "FMX MATRIX");
    drawFmxPanel (g, FmxViewLayout::operatorPanel, Palette::teal, "OPERATORS");
    drawFmxPanel (g, FmxViewLayout::filterPanel, Palette::teal, "Z FILTER  /  X NOISE + SATURATOR");
    drawFmxPanel (g, FmxViewLayout::lfoPanel, Palette::red, "LFO  /  PITCH");
    drawFmxPanel (g, FmxViewLayout::envelopePanel, Palette::red,
               pitch ? juce::String ("PITCH ENVELOPE")
                     : "OPERATOR " + juce::String (kUnitLetters[selectedEnvelope]) + "  -  ENVELOPE & KEY SCALING");
    // Without a copy the view stays a frame of titled, empty panels; everything below needs the
    // program.
    if (! shown.has_value())
        return;
    const auto& program = shown->program;

    paintMatrix (g, program);
    paintOperatorTable (g, program);
    paintKnobTexts (g, program);

    g.setColour (Palette::text);
    g.setFont (bold (10.0f));
    text (g, "LFO 1", 14, 403, 44, 14);
    text (g, "LFO 2", 176, 403, 44, 14, juce::Justification::centredRight);

    g.setFont (bold (11.0f));
    for (int t = 0; t <= fmxedit::kPitchEnvelope; ++t)
    {
        const auto tab = FmxViewLayout::envelopeTab (t);
        g.setColour (t == selectedEnvelope ? Palette::teal : Palette::panelLight);
        g.fillRoundedRectangle (tab.toFloat(), 3.0f);
        g.setColour (Palette::title);
        g.drawText (t < 8 ? kUnitLetters[t] : "PITCH", tab, juce::Justification::centred, true);
    }
    paintEnvelope (g, program);
    // The pitch envelope's box is 300 high, from y 268 to 568, and so covers the curve box at
    // 470..568. Drawing the curve as well would paint over the pitch graph.
    if (! pitch)
        paintCurve (g, program);
}

void FmxView::paintMatrix (juce::Graphics& g, const xdsp::FmxProgram& program) const
{
    static const char* const columns[] = { "A", "B", "C", "D", "E", "F", "X", "Z", "OUT", "PAN" };
    g.setFont (bold (10.0f));
    for (int k = 0; k < 10; ++k)
    {
        g.setColour (k < 8 ? Palette::text : Palette::gold);
        text (g, columns[k], 34 + 29 * k, 26, 29, 18, juce::Justification::centred);
    }
    for (int j = 0; j < 8; ++j)
    {
        const int y = 45 + 18 * j;
        g.setColour (program.unitOn[j] != 0 ? Palette::text : Palette::textDim);
        text (g, kUnitLetters[j], 12, y - 1, 18, 18, juce::Justification::centredRight);
        for (int k = 0; k < 10; ++k)
        {
            const auto cell = FmxViewLayout::matrixCell (j, k).toFloat();
            const int d = program.matrix[j][k];
            // A zero amount is an empty cell without a number, which makes the connections in use
            // stand out.
            if (d == 0)
            {
                g.setColour (Palette::graphBackground);
                g.fillRoundedRectangle (cell, 2.0f);
                continue;
            }
            // The order of the tests matters only for readability of the roles: PAN and OUT are
            // columns 9 and 8, which no row number reaches, and the diagonal k == j is a unit
            // feeding itself.
            const auto base = k == 9 ? Palette::panelLight : k == 8 ? Palette::red : k == j ? Palette::gold : Palette::teal;
            // Strength shows as opacity, with a floor of 0.3 so that small amounts stay visible: 1
            // gives 0.307, 50 gives 0.65 and 100 gives 1. Larger amounts are capped at 1. Negative
            // amounts look like positive ones and differ only in the printed number.
            g.setColour (base.withAlpha (std::min (1.0f, 0.3f + 0.7f * static_cast<float> (std::abs (d)) / 100.0f)));
            g.fillRoundedRectangle (cell, 2.0f);
            g.setColour (Palette::title);
            g.drawText (juce::String (d), cell, juce::Justification::centred, true);
        }
    }
    g.setColour (Palette::textDim);
    g.setFont (plain (10.0f));
    text (g, "rows = source, columns = target, diagonal = feedback", 12, 194, 320, 12);
    text (g, "drag a cell, double-click on / off, right-click = 0", 12, 208, 320, 12);
}

void FmxView::paintOperatorTable (juce::Graphics& g, const xdsp::FmxProgram& program) const
{
    static const char* const headers[] = { "ON", "WAVE", "RATIO", "OFFSET Hz", "VELO", "KEY RATE" };
    g.setColour (Palette::textDim);
    g.setFont (bold (10.0f));
    // The headings take their x from tableColumnX, while the cells below repeat its 378, 474, 548,
    // 630 and 688 as numbers. Moving a column means changing both.
    for (int k = 0; k < 6; ++k)
        text (g, headers[k], FmxViewLayout::tableColumnX[k], 26, 90, 18);

    for (int j = 0; j < 8; ++j)
    {
        const int y = FmxViewLayout::tableRowY (j);
        const float fy = static_cast<float> (y);
        const bool on = program.unitOn[j] != 0;
        // Rows run only to 7, so with the pitch envelope (8) selected no row is marked.
        if (j == selectedEnvelope)
        {
            g.setColour (Palette::teal.withAlpha (0.18f));
            g.fillRect (344, y, 508, 18);
        }
        g.setColour (on ? Palette::teal : Palette::panelLight);
        g.fillRoundedRectangle (348.0f, fy + 2.0f, 24.0f, 14.0f, 3.0f);
        g.setColour (Palette::title);
        g.setFont (bold (11.0f));
        text (g, kUnitLetters[j], 348, y, 24, 18, juce::Justification::centred);

        const auto colour = on ? Palette::text : Palette::textDim;
        g.setFont (plain (12.0f));
        // Only the operators A-F show a wave, a ratio and an offset; X and Z show a description
        // across those columns instead.
        if (j < xdsp::kFmxOperators)
        {
            const int wave = program.unitWave[j];
            g.setColour (Palette::graphBackground);
            g.fillRoundedRectangle (378.0f, fy + 2.0f, 88.0f, 14.0f, 2.0f);
            // The colour follows the wave that is played, not the stored number: a stored 33 plays
            // wave 1 and so gets the plain text colour, as a stored 1 does. Gold marks other
            // waves, and an operator that is off is dim whatever its wave.
            g.setColour (! on ? Palette::textDim : fmxPlayedWave (wave) == 1 ? Palette::text : Palette::gold);
            text (g, fmxWaveName (wave), 382, y + 2, 80, 14);
            g.setColour (colour);
            text (g, juce::String (program.ratio[j], 4), 474, y, 70, 18);
            text (g, juce::String (program.offsetHz[j], 2), 548, y, 76, 18);
        }
        else
        {
            g.setColour (colour);
            text (g, j == 6 ? "noise + saturator" : "dual filter", 378, y, 200, 18);
        }
        g.setColour (colour);
        text (g, juce::String (static_cast<int> (program.velocitySens[j])), 630, y, 50, 18);
        text (g, juce::String (static_cast<int> (program.keyRate[j])), 688, y, 50, 18);
    }

    g.setColour (Palette::textDim);
    g.setFont (plain (10.0f));
    text (g, "drag values (shift = fine), double-click resets, click a row to edit its envelope", 348, 196, 500, 12);
    g.setColour (Palette::text);
    g.setFont (bold (10.0f));
    text (g, "QUALITY", 748, 22, 100, 12, juce::Justification::centred);
    g.setColour (Palette::textDim);
    g.setFont (plain (9.0f));
    g.drawFittedText ("effects, unison: FX / EASY tabs", 742, 156, 116, 22, juce::Justification::centred, 2, 1.0f);
}

void FmxView::paintKnobTexts (juce::Graphics& g, const xdsp::FmxProgram& program) const
{
    const int w = FmxViewLayout::knobWidth, h = FmxViewLayout::knobHeight;
    // Each knob's label and value go under its 44 x 40 area, 6 wider on both sides. The label
    // starts at y + 38 and the value at y + 48, so a spec needs free room down to y + 59.
    for (const auto& spec : fmxedit::fmxKnobSpecs)
    {
        g.setColour (Palette::text);
        g.setFont (bold (9.0f));
        text (g, spec.label, spec.x - 6, spec.y + h - 2, w + 12, 11, juce::Justification::centred);
        g.setColour (Palette::textDim);
        g.setFont (plain (9.5f));
        text (g, juce::String (fmxedit::knobValue (program, spec)), spec.x - 6, spec.y + h + 8, w + 12, 11, juce::Justification::centred);
    }
}

void FmxView::paintEnvelope (juce::Graphics& g, const xdsp::FmxProgram& program) const
{
    const bool pitch = pitchSelected();
    const auto box = FmxViewLayout::envelopeBox (pitch);
    g.setColour (Palette::graphBackground);
    g.fillRoundedRectangle (box.toFloat(), 4.0f);
    if (pitch)
    {
        g.setColour (Palette::grid);
        g.drawLine (350.0f, fmxedit::baseY (true), 848.0f, fmxedit::baseY (true));  // level 0
    }

    const auto& envelope = program.envelopes[selectedEnvelope];
    // The curve, the end of the fill and the point marks all use this one scale; with different
    // scales the marks would leave the line.
    const double scale = currentTimeScale();
    const float base = fmxedit::baseY (pitch);
    const auto points = fmxedit::curvePath (envelope, scale, pitch);
    juce::Path line, fill;
    for (size_t i = 0; i < points.size(); ++i)
    {
        i == 0 ? line.startNewSubPath (points[i].x, points[i].y) : line.lineTo (points[i].x, points[i].y);
        i == 0 ? fill.startNewSubPath (points[i].x, points[i].y) : fill.lineTo (points[i].x, points[i].y);
    }
    // The outline drops from the envelope's end to the base line, then closes straight back to the
    // first point. For pitch the base is level 0, so the fill can lie above and below it.
    fill.lineTo (fmxedit::timeToX (fmxedit::totalTime (envelope), scale), base);
    fill.closeSubPath();
    g.setColour (Palette::teal.withAlpha (0.15f));
    g.fillPath (fill);
    g.setColour (Palette::teal);
    g.strokePath (line, juce::PathStrokeType (2.0f));

    for (int i = 0; i <= fmxedit::lastPoint (envelope); ++i)
    {
        const auto at = fmxedit::pointAt (envelope, i, scale, pitch);
        // Loop marks go by index, so a loop index that matches no point of this envelope draws
        // nothing.
        const bool loopPoint = i == envelope.loopStart || i == envelope.loopEnd;
        if (loopPoint)
        {
            g.setColour (Palette::red.withAlpha (0.6f));
            // From below the status line, which it would cross.
            g.drawLine (at.x, static_cast<float> (FmxViewLayout::statusLine.getBottom() + 2), at.x,
                        static_cast<float> (box.getHeight() + 264));
        }
        g.setColour (loopPoint ? Palette::red.brighter (0.6f) : Palette::gold);
        g.fillEllipse (at.x - 4.5f, at.y - 4.5f, 9.0f, 9.0f);
    }

    g.setColour (Palette::textDim);
    g.setFont (plain (10.0f));
    text (g, statusText(), FmxViewLayout::statusLine);
}

// Called only for units 0..7, because selectedEnvelope indexes the curves directly.
void FmxView::paintCurve (juce::Graphics& g, const xdsp::FmxProgram& program) const
{
    g.setColour (Palette::graphBackground);
    g.fillRoundedRectangle (FmxViewLayout::curveBox.toFloat(), 4.0f);
    g.setColour (Palette::grid);
    g.drawLine (350.0f, fmxedit::curveCentreY(), 848.0f, fmxedit::curveCentreY());
    for (int m = 12; m <= 108; m += 12)
    {
        // Keys 0..127 spread over x 352..846, with a line at every twelfth key: key 60 falls at
        // 352 + 494 * 60 / 127, about 585.4.
        const float x = 352.0f + 494.0f * static_cast<float> (m) / 127.0f;
        g.drawLine (x, 474.0f, x, 564.0f);
    }

    const auto& curve = program.curves[selectedEnvelope];
    const float range = fmxedit::curveRange (selectedEnvelope);
    const int n = fmxedit::lastPoint (curve);
    juce::Path path;
    // The line starts at the left edge at the first point's height and later runs on to the right
    // edge at the last point's height, so the curve reads as flat outside its points. A curve with
    // one point becomes a level line.
    path.startNewSubPath (352.0f, fmxedit::curvePointAt (curve, 0, range).y);
    for (int i = 0; i <= n; ++i)
    {
        const auto at = fmxedit::curvePointAt (curve, i, range);
        path.lineTo (at.x, at.y);
    }
    path.lineTo (846.0f, fmxedit::curvePointAt (curve, n, range).y);
    g.setColour (Palette::gold);
    g.strokePath (path, juce::PathStrokeType (1.8f));
    for (int i = 0; i <= n; ++i)
    {
        const auto at = fmxedit::curvePointAt (curve, i, range);
        g.fillEllipse (at.x - 4.0f, at.y - 4.0f, 8.0f, 8.0f);
    }

    g.setColour (Palette::textDim);
    g.setFont (plain (10.0f));
    // The same graph means a level for the operators and a cutoff for X and Z, so the caption
    // names the unit.
    text (g, selectedEnvelope < xdsp::kFmxOperators ? "KEY SCALING (level, dB)  C-1 ... G9" : "KEY TRACKING (cutoff, semitones)  C-1 ... G9",
          FmxViewLayout::curveCaption);
}
} // namespace kvui
