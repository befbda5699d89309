/*
 * Checks the geometry of the small FM views and the edits made by pointing at them. Pure functions
 * and geometry structs are tested with plain numbers first; the views are then driven by synthetic
 * mouse events on a processor of their own, and the stored parameters or voice bytes are read
 * back. Where a view draws something that has no getter, a snapshot is taken and single pixels are
 * compared. A view needs its size before mouse events or snapshots, because hit areas follow from
 * it.
 */
#include "UiTestSupport.h"

#include "ui/pages/AlgoGraph.h"
#include "ui/pages/AlgoView.h"
#include "ui/pages/DxEnvEditor.h"
#include "ui/pages/KbdScaleView.h"
#include "ui/pages/MatrixView.h"

#include <gtest/gtest.h>

using uitest::mouseAt;

namespace
{
const juce::ModifierKeys kRightButton { juce::ModifierKeys::rightButtonModifier };

// Columns 1 to 6 are destinations and column 7 is the output, so one pair of numbers reaches both
// the matrix cells and the MO parameters.
int cellValue (const VantuAudioProcessor& p, int r, int c)
{
    return p.getExtendedParameter (kvui::matrixCellParameter ({ r, c }));
}
} // namespace

TEST (MatrixView, CellsAndTheirParameters)
{
    // The margins take 30 pixels of width and 20 of height, leaving (276 - 30) / 7 = 35.14 for a
    // column and (146 - 20) / 6 = 21 for a row. The cell rectangle is inset by one pixel on each
    // side: the grid starts at 26, 16 and cell 1,1 at 27, 17.
    const kvui::MatrixGeometry g { 276.0f, 146.0f };
    EXPECT_NEAR (g.cellWidth(), 35.142857f, 1e-4f);
    EXPECT_FLOAT_EQ (g.rowHeight(), 21.0f);
    const auto cell = g.cell (1, 1);
    EXPECT_FLOAT_EQ (cell.getX(), 27.0f);
    EXPECT_NEAR (cell.getRight(), 60.142857f, 1e-4f);
    EXPECT_FLOAT_EQ (cell.getY(), 17.0f);
    EXPECT_FLOAT_EQ (cell.getBottom(), 36.0f);

    struct Case
    {
        float x, y;
        kvui::MatrixCell cell;
    };
    // Points just outside the four edges give the empty cell, as the grid spans 26 to 272 and 16
    // to 142. For 262, 140 the column is 236 / 35.14 = 6.7, so the seventh, and the row 124 / 21 =
    // 5.9, so the sixth.
    const Case cases[] = {
        { 25, 20, {} },         { 30, 15, {} },        { 30, 20, { 1, 1 } },  { 262, 140, { 6, 7 } },
        { 273, 20, {} },        { 30, 143, {} },       { 100, 60, { 3, 3 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (kvui::matrixCellAt (g, { c.x, c.y }), c.cell) << c.x << "," << c.y;
    EXPECT_EQ (kvui::matrixCellParameter ({ 2, 1 }), xparam::matrix (2, 1));
    EXPECT_EQ (kvui::matrixCellParameter ({ 3, 7 }), xparam::MO1 + 2);

    // Too small to have cells: no division by nothing, no cell.
    for (auto tiny : { kvui::MatrixGeometry { 30, 146 }, kvui::MatrixGeometry { 276, 20 }, kvui::MatrixGeometry { 10, 10 } })
        EXPECT_FALSE (kvui::matrixCellAt (tiny, { 26.5f, 16.5f }).isCell());
}

TEST (MatrixView, DragDoubleClickAndRightClick)
{
    VantuAudioProcessor p;
    kvui::MatrixView view (&p);
    view.setSize (276, 146);
    const int m21 = xparam::matrix (2, 1);
    uitest::Gestures gestures (p, uitest::hostIndexOfRow (p, m21));

    view.mouseDown (mouseAt (view, 40, 45));  // cell 2>1
    struct Step
    {
        float y;
        int value;
    };
    // Two pixels make one step, counted from the press at y = 45: 44 is one pixel and stays at 0,
    // 43 gives 1, 41 gives 2. The ends clamp to 99 and 0.
    const Step steps[] = { { 44, 0 }, { 43, 1 }, { 41, 2 }, { -1000, 99 }, { 1000, 0 } };
    int drags = 0;
    for (const auto& s : steps)
    {
        view.mouseDrag (mouseAt (view, 40, s.y));
        EXPECT_EQ (p.getExtendedParameter (m21), s.value) << s.y;
        EXPECT_EQ (gestures.begins, ++drags);  // every drag event is sent, changed or not
        EXPECT_EQ (gestures.ends, drags);
    }

    struct Click
    {
        int r, c, before, after;
    };
    // A double-click on any non-zero cell clears it. An empty cell goes to 99, except on the
    // diagonal, where an operator feeds itself and gets 50.
    const Click clicks[] = { { 3, 3, 0, 50 }, { 2, 3, 0, 99 }, { 4, 7, 0, 99 }, { 2, 3, 40, 0 }, { 5, 5, 1, 0 } };
    const auto g = kvui::MatrixGeometry { 276, 146 };
    for (const auto& c : clicks)
    {
        p.setExtendedParameter (kvui::matrixCellParameter ({ c.r, c.c }), c.before);
        const auto at = g.cell (c.r, c.c).getCentre();
        view.mouseDoubleClick (mouseAt (view, at.x, at.y, 2));
        EXPECT_EQ (cellValue (p, c.r, c.c), c.after) << c.r << ">" << c.c;
    }

    p.setExtendedParameter (m21, 70);
    view.mouseDown (mouseAt (view, 40, 45, 1, kRightButton));
    EXPECT_EQ (p.getExtendedParameter (m21), 0);
    // The count is taken after the right-click, whose own reset was sent, so that later
    // comparisons show the drags alone sending nothing.
    const int sent = gestures.begins;
    view.mouseDrag (mouseAt (view, 40, 0, 1, kRightButton));  // a right-click starts no drag
    EXPECT_EQ (p.getExtendedParameter (m21), 0);
    EXPECT_EQ (gestures.begins, sent);
    view.mouseDown (mouseAt (view, 25, 45));  // outside: nothing, and no drag either
    view.mouseDrag (mouseAt (view, 25, 0));
    EXPECT_EQ (gestures.begins, sent);
}

TEST (AlgoView, LaysOperatorsOutAsTheAlgorithmRoutesThem)
{
    // The argument counts from 0, so this is algorithm 1. Carriers stand on the bottom row at y =
    // 104 and each modulator 25.5 higher: OP6 is three levels above OP3, at 104 - 3 * 25.5 = 27.5.
    const auto one = kvui::layoutAlgoGraph (kvui::buildAlgoGraph (0), 276, 146);
    EXPECT_EQ (one.centre[6], juce::Point<float> (202.0f, 27.5f));
    EXPECT_EQ (one.centre[1], juce::Point<float> (74.0f, 104.0f));
    EXPECT_EQ (one.centre[2], juce::Point<float> (74.0f, 78.5f));

    const auto graph32 = kvui::buildAlgoGraph (31);
    const auto all = kvui::layoutAlgoGraph (graph32, 276, 146);
    // Algorithm 32 has six carriers, so they share the bottom row from left to right. OP6 has no
    // right-hand neighbour; 1e9 stands in for it and avoids reading past the last operator.
    for (int n = 1; n <= 6; ++n)
    {
        EXPECT_TRUE (graph32.carrier[n]);
        EXPECT_EQ (all.centre[n].y, 104.0f);
        EXPECT_LT (all.centre[n].x, n < 6 ? all.centre[n + 1].x : 1e9f);
    }
    EXPECT_EQ (graph32.feedbackSource, 6);
    EXPECT_EQ (graph32.feedbackDestination, 6);

    const auto four = kvui::buildAlgoGraph (3);
    EXPECT_EQ (four.feedbackSource, 4);
    EXPECT_EQ (four.feedbackDestination, 6);
}

TEST (AlgoView, DrawsTheLoopAndSelectsByBox)
{
    VantuAudioProcessor p;
    p.writeVoiceByte (dx7::global::kAlgorithm, 3);  // algorithm 4: OP4 feeds back into OP6
    kvui::AlgoView view (&p);
    view.setSize (276, 146);
    const auto layout = kvui::layoutAlgoGraph (kvui::buildAlgoGraph (3), 276, 146);
    const auto image = uitest::snapshot (view);
    // Samples the upward part of the feedback loop: 25 pixels right of OP4's centre, halfway
    // between that centre and a point 18 pixels above OP6's.
    const auto up = juce::Colour (image.getPixelAt (juce::roundToInt (layout.centre[4].x + 25.0f),
                                                    juce::roundToInt ((layout.centre[4].y + layout.centre[6].y - 18.0f) / 2.0f)));
    EXPECT_GT (up.getRed(), 140);  // gold over the dark background
    EXPECT_LT (up.getBlue(), 80);

    int selected = 0;
    view.onSelectOperator = [&selected] (int n) { selected = n; };
    // Halfway between two boxes nothing is hit: the callback stays silent and the selection stays
    // at 1. The second press is 16 right and 11 up from OP6's centre, still inside its box.
    view.mouseDown (mouseAt (view, (layout.centre[1].x + layout.centre[4].x) / 2.0f, layout.centre[1].y));
    EXPECT_EQ (selected, 0);
    EXPECT_EQ (view.getSelectedOperator(), 1);
    view.mouseDown (mouseAt (view, layout.centre[6].x + 16.0f, layout.centre[6].y - 11.0f));
    EXPECT_EQ (selected, 6);
    EXPECT_EQ (view.getSelectedOperator(), 6);
}

TEST (KbdScaleView, BreakPointCaptionMarkerAndCurves)
{
    VantuAudioProcessor p;
    kvui::KbdScaleView view (&p);
    view.setOperator (2);
    // Operator blocks are stored in reverse, so OP n is at operatorOffset (6 - n).
    const int block = dx7::operatorOffset (4);  // OP2
    p.writeVoiceByte (block + dx7::op::kBreakPoint, 0);
    EXPECT_EQ (view.scaling().caption(), "KEY SCALING  BP A-1");
    EXPECT_EQ (view.scaling().breakPointX (232.0f), 6.0f);
    p.writeVoiceByte (block + dx7::op::kBreakPoint, 39);
    EXPECT_EQ (view.scaling().caption(), "KEY SCALING  BP C3");

    kvui::KeyScaling s;
    // Break point values start at key 21, so 39 is key 60, and 0 is key 21, the A-1 of the caption
    // above. With both depths at 0 the curve is flat.
    s.breakPoint = 39;  // key 60
    EXPECT_EQ (s.valueAt (21), 0.0f);
    EXPECT_EQ (s.valueAt (108), 0.0f);
    s.leftDepth = 99;  // -LIN
    s.rightDepth = 99;
    s.rightCurve = 2;  // +EXP
    struct Case
    {
        int key;
        float value;
    };
    // 48 keys from the break point is the full depth. On the linear left side key 36 is 24 away
    // and gives -0.5; key 0 is 60 away and stays at -1. On the exponential right side the same 24
    // keys reach just 0.18, and key 108 reaches 1.
    const Case cases[] = { { 36, -0.5f }, { 12, -1.0f }, { 0, -1.0f }, { 60, 0.0f }, { 84, 0.182425f }, { 108, 1.0f } };
    for (const auto& c : cases)
        EXPECT_NEAR (s.valueAt (c.key), c.value, 1e-4f) << c.key;
}

TEST (DxEnvEditor, PointsOfTheInitVoiceAndItsText)
{
    VantuAudioProcessor p;
    p.initCurrentVoice();  // a fresh instance plays the first factory sound
    kvui::DxEnvEditor editor (&p);
    editor.setOperator (1);
    editor.setSize (300, 196);
    const auto pts = editor.currentPoints();
    // Level 99 at 16, room for the numbers above; level 0 at 196 - 19, above the caption line.
    const juce::Point<float> expected[] = { { 8, 177 }, { 14, 16 }, { 20, 16 }, { 26, 16 }, { 65.76f, 16 }, { 71.76f, 177 } };
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_NEAR (pts[i].x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR (pts[i].y, expected[i].y, 1e-3f) << i;
    }
    EXPECT_EQ (editor.valuesText(), "R 99 99 99 99   L 99 99 99 0");
    EXPECT_EQ (editor.captionText(), "drag points: up/down = level, left/right = rate");
}

TEST (DxEnvEditor, DraggingAPointSetsItsRateAndLevel)
{
    VantuAudioProcessor p;
    p.initCurrentVoice();  // a fresh instance plays the first factory sound
    kvui::DxEnvEditor editor (&p);
    editor.setOperator (1);
    editor.setSize (300, 196);
    const int op1 = dx7::operatorOffset (5);
    uitest::Gestures rate (p, p.operatorControls[0].egRate[0]->index);

    // With nothing grabbed the index is -1, and the following drag must leave the voice alone.
    editor.mouseDown (mouseAt (editor, 14, 36));  // 20 pixels from P1: nothing
    EXPECT_EQ (editor.getDraggedPoint(), -1);
    editor.mouseDrag (mouseAt (editor, 29, 52));
    EXPECT_EQ (p.readVoiceByte (op1), 99);

    editor.mouseDown (mouseAt (editor, 15, 10));
    EXPECT_EQ (editor.getDraggedPoint(), 0);
    // The segment from x = 8 is now 21 wide, 15 beyond the minimum of 6. Its full range is 0.21 *
    // 284 = 59.64, so the rate is 99 * (1 - 15 / 59.64) = 74. The level is 99 * (177 - 52) / 161 =
    // 77.
    editor.mouseDrag (mouseAt (editor, 29, 52));
    EXPECT_EQ (p.readVoiceByte (op1 + dx7::op::kEgRate1), 74);
    EXPECT_EQ (p.readVoiceByte (op1 + dx7::op::kEgLevel1), 77);
    EXPECT_EQ (rate.begins, 1);
    editor.mouseDrag (mouseAt (editor, 29, 52));  // unchanged: nothing sent
    EXPECT_EQ (rate.begins, 1);
    editor.mouseUp (mouseAt (editor, 29, 52));
    EXPECT_EQ (editor.getDraggedPoint(), -1);

    // The release's rate runs from the end of the sustain plateau (P4), not from P3.
    const kvui::DxEnvelopeGeometry g { 300, 196 };
    const auto pts = editor.currentPoints();
    // The target lies a third of the range beyond the minimum width, so the rate is 99 * 2 / 3 =
    // 66. y = 182 is below the zero line at 177, and the level clamps to 0.
    const auto release = g.dragValues (pts, 3, { pts[4].x + 6.0f + 0.21f * 284.0f / 3.0f, 182.0f });
    ASSERT_TRUE (release.has_value());
    EXPECT_EQ (release->rate, 66);
    EXPECT_EQ (release->level, 0);

    // Too small to edit in: nothing moves.
    for (auto tiny : { kvui::DxEnvelopeGeometry { 16, 196 }, kvui::DxEnvelopeGeometry { 300, 22 } })
        EXPECT_FALSE (tiny.dragValues (pts, 0, { 20, 20 }).has_value());
    // The same guard through the view: at 16 by 22 no room is left between the margins, and the
    // rate stays at the 74 set above.
    editor.setSize (16, 22);
    editor.mouseDown (mouseAt (editor, 8, 8));
    editor.mouseDrag (mouseAt (editor, 8, 0));
    EXPECT_EQ (p.readVoiceByte (op1 + dx7::op::kEgRate1), 74);
}

TEST (DxEnvEditor, PitchEnvelopeShowsItsCentreLine)
{
    VantuAudioProcessor p;
    // Without a setOperator call the editor shows the pitch envelope.
    kvui::DxEnvEditor editor (&p);
    editor.setSize (276, 104);
    EXPECT_EQ (editor.captionText(), "PITCH EG");
    EXPECT_EQ (editor.valuesText(), "R 99 99 99 99   L 50 50 50 50");
    // Over the middle grid line, which falls on the same row.
    const auto line = juce::Colour (0xff151311).overlaidWith (juce::Colour (0x22e4d6b4)).overlaidWith (juce::Colour (0xffd9a441).withAlpha (0.4f));
    const auto image = uitest::snapshot (editor);
    // With margins of 16 and 19 the level sits at 85 - 69 * 50 / 99 = 50.2, so on row 50. At x =
    // 200 the envelope's own curve, which ends near x = 68 at these rates, is out of the way.
    const auto at50 = juce::Colour (image.getPixelAt (200, 50));  // level 50 of 99
    EXPECT_NEAR (at50.getRed(), line.getRed(), 2);
    EXPECT_NEAR (at50.getGreen(), line.getGreen(), 2);
    EXPECT_NEAR (at50.getBlue(), line.getBlue(), 2);
    // The row above has to differ, or a filled area of the line's colour would pass too.
    EXPECT_NE (juce::Colour (image.getPixelAt (200, 49)).getRed(), at50.getRed());
}
