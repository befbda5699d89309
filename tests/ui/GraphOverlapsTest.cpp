#include "UiTestSupport.h"

#include "ui/KovraPages.h"
#include "ui/pages/DxEnvEditor.h"
#include "ui/pages/FmPage.h"
#include "ui/pages/FmxEnvelopeEdits.h"
#include "ui/pages/FmxView.h"
#include "ui/pages/FmxViewLayout.h"

#include "engine/params/Dx7VoiceLayout.h"

#include <gtest/gtest.h>

namespace
{
using kvui::DxEnvelopeGeometry;

// Pixels of a handle's dot (Palette::text or Palette::gold) among the area's pixels; the
// captions are drawn in Palette::textDim, far darker.
int handlePixels (const juce::Image& image, juce::Rectangle<int> area)
{
    int n = 0;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            n += c.getRed() > 170 && c.getGreen() > 150 ? 1 : 0;
        }
    return n;
}

// The editor at a zoom, painted whole, and where an area of one of its parts lies in it.
struct Shot
{
    explicit Shot (uitest::EditorRig& rig) : editor (rig.editor()), image (uitest::snapshot (editor)) {}
    juce::Rectangle<int> area (juce::Component& part, juce::Rectangle<int> r) const
    {
        return editor.getLocalArea (&part, r);
    }
    VantuAudioProcessorEditor& editor;
    juce::Image image;
};

void setEnvelope (VantuAudioProcessor& p, int block, int rate, int level)
{
    for (int i = 0; i < 4; ++i)
    {
        p.writeVoiceByte (block + i, rate);
        p.writeVoiceByte (block + 4 + i, level);
    }
}
} // namespace

// Envelopes at their extremes: the handles stay off the caption line, their numbers inside
// the editor and clear of each other, also when the handles fall on one spot.
TEST (GraphOverlaps, DxEnvelopeHandlesLeaveTheCaptionAndTheirNumbersApart)
{
    struct Case
    {
        float w, h;
        int rates, levels;
    };
    const Case cases[] = {
        { 300, 196, 99, 0 }, { 300, 196, 99, 99 }, { 300, 196, 60, 0 },  // the operator's editor
        { 276, 104, 99, 50 }, { 276, 104, 99, 0 }, { 276, 104, 99, 99 }, // the pitch envelope's
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + "x" + juce::String (c.h) + " rates " + juce::String (c.rates) + " levels "
                      + juce::String (c.levels));
        const DxEnvelopeGeometry g { c.w, c.h };
        const int rates[4] = { c.rates, c.rates, c.rates, c.rates }, levels[4] = { c.levels, c.levels, c.levels, c.levels };
        const auto l = g.layout (g.points (rates, levels));
        const juce::Rectangle<float> view (0.0f, 0.0f, c.w, c.h);
        EXPECT_EQ (l.caption, juce::Rectangle<float> (0.0f, c.h - 13.0f, c.w, 13.0f));
        for (size_t i = 0; i < 4; ++i)
        {
            EXPECT_FALSE (l.handles[i].intersects (l.caption)) << i;
            EXPECT_TRUE (view.contains (l.numbers[i])) << i;
            EXPECT_FALSE (l.numbers[i].intersects (l.caption)) << i;
            for (size_t j = 0; j < i; ++j)
            {
                EXPECT_FALSE (l.numbers[i].intersects (l.numbers[j])) << j << " " << i;
                EXPECT_GT (l.numbers[i].getX(), l.numbers[j].getX()) << "in handle order";
            }
        }
    }

    // All pitch rates 99: the first three handles 6 pixels apart, their numbers side by side.
    const DxEnvelopeGeometry pitch { 276, 104 };
    const int rates[4] = { 99, 99, 99, 99 }, levels[4] = { 50, 50, 50, 50 };
    const auto l = pitch.layout (pitch.points (rates, levels));
    EXPECT_EQ (l.numbers[0], juce::Rectangle<float> (10.0f, l.numbers[0].getY(), 8.0f, 10.0f));
    EXPECT_EQ (l.numbers[1].getX(), 18.0f);
    EXPECT_EQ (l.numbers[2].getX(), 26.0f);
}

// The same, painted, as a musician sees it at zoom 1 and 2: no dot in either caption line.
TEST (GraphOverlaps, PaintedDxEnvelopesKeepTheirCaptionsClear)
{
    for (float zoom : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (zoom);
        uitest::EditorRig rig (zoom);
        setEnvelope (rig.processor, dx7::global::kPitchEgRate1, 99, 0);
        setEnvelope (rig.processor, dx7::operatorOffset (5), 99, 0);  // OP1, the operator shown
        auto& fm = dynamic_cast<kvui::FmPage&> (*rig.editor().getPages()->getPage (0));
        fm.selectOperator (1);
        rig.editor().refreshAllControls();
        const Shot shot (rig);
        for (auto* editor : { &fm.getPitchEnvelope(), &fm.getOperatorEnvelope() })
        {
            const auto caption = DxEnvelopeGeometry { static_cast<float> (editor->getWidth()), static_cast<float> (editor->getHeight()) }
                                     .layout (editor->currentPoints())
                                     .caption.toNearestInt();
            EXPECT_EQ (handlePixels (shot.image, shot.area (*editor, caption)), 0) << editor->captionText();
            // ... while the dots are there, just above it.
            EXPECT_GT (handlePixels (shot.image, shot.area (*editor, caption.translated (0, -caption.getHeight()))), 0);
        }
    }
}

// FMX: the points of an envelope at its top level stay below the status line (and the LOOP
// and TEMPO buttons); the key curve's points at its extremes below its caption.
TEST (GraphOverlaps, FmxPointsLeaveTheStatusLineAndTheCurveCaption)
{
    namespace fx = kvui::fmxedit;
    namespace layout = kvui::FmxViewLayout;
    const float dot = 4.5f;
    for (bool pitch : { false, true })
    {
        const auto box = layout::envelopeBox (pitch).toFloat();
        for (double level : { pitch ? -1.0 : 0.0, 1.0 })
        {
            const float y = fx::levelToY (level, pitch);
            EXPECT_GT (y - dot, static_cast<float> (layout::statusLine.getBottom())) << pitch << " " << level;
            EXPECT_GT (y - dot, static_cast<float> (layout::loopButton.getBottom()));
            EXPECT_LT (y + dot, box.getBottom());
            EXPECT_NEAR (fx::levelAtY (y, pitch), level, 1e-6);  // the drag reads back what paint draws
        }
    }
    xdsp::FmxCurve curve;
    curve.lastPoint = 1;
    curve.key[0] = 0.0f;
    curve.key[1] = 127.0f;
    for (float range : { 24.0f, 64.0f })
    {
        curve.value[0] = range;
        curve.value[1] = -range;
        const auto top = fx::curvePointAt (curve, 0, range), bottom = fx::curvePointAt (curve, 1, range);
        EXPECT_GT (top.y - 4.0f, static_cast<float> (layout::curveCaption.getBottom())) << range;
        EXPECT_LT (bottom.y + 4.0f, static_cast<float> (layout::curveBox.getBottom())) << range;
        EXPECT_NEAR (fx::curveValueAtY (top.y, range), range, 1e-4f);
    }

    // Painted at zoom 1 and 2: an envelope of points at level 1 and a curve at +24 dB leave
    // both text lines clear.
    for (float zoom : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (zoom);
        uitest::EditorRig rig (zoom);
        auto& p = rig.processor;
        p.initFmxProgram();
        {
            const auto lock = p.lockSlotsForWriting();
            auto& e = p.editFmxProgram.envelopes[0];
            e.lastPoint = 3;
            for (int i = 0; i <= 3; ++i)
            {
                e.time[i] = i == 0 ? 1.0f : 150.0f;  // the first point at the axis' start
                e.level[i] = 1.0f;
                e.slope[i] = 0.5f;
            }
            e.loopStart = e.loopEnd = 2;
            auto& c = p.editFmxProgram.curves[0];
            c.lastPoint = 1;
            c.key[0] = 2.0f;
            c.key[1] = 100.0f;
            c.value[0] = c.value[1] = 24.0f;
            p.commitFmxEditsLocked();
        }
        rig.editor().refreshAllControls();
        auto& view = dynamic_cast<kvui::FmPage&> (*rig.editor().getPages()->getPage (0)).getFmxView();
        ASSERT_TRUE (view.isVisible());
        ASSERT_EQ (view.getSelectedEnvelope(), 0);
        const Shot shot (rig);
        EXPECT_EQ (handlePixels (shot.image, shot.area (view, layout::statusLine)), 0);
        EXPECT_EQ (handlePixels (shot.image, shot.area (view, layout::curveCaption)), 0);
        EXPECT_GT (handlePixels (shot.image, shot.area (view, layout::statusLine.translated (0, 16))), 0);  // the points
    }
}
