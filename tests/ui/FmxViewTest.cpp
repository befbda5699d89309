/*
 * Edits FMX programs through their view and checks the result in the bytes the live sound stores,
 * not in the view's own copy. A typical test writes a program under the slot lock, refreshes the
 * view, sends mouse, knob or menu events, and parses the live bytes again. The refresh in between
 * is needed because hit positions are computed from the program the view last showed. Later tests
 * replace the program or close the editor in the middle of an edit, where old points, menu choices
 * and loop copies must have no effect. The last one runs edits beside a restoring thread and an
 * audio thread.
 */
#include "UiTestSupport.h"

#include "ProcessorTestSupport.h"

#include "ui/KovraPages.h"
#include "ui/pages/FmPage.h"
#include "ui/pages/FmxView.h"
#include "ui/pages/UserWaveEditor.h"
#include "ui/pages/WavesPage.h"

#include "engine/fmx/FmxProgramFormat.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using kvui::FmxView;
using uitest::mouseAt;

namespace
{
const auto kRight = juce::ModifierKeys::rightButtonModifier;
// Shift is combined with the left button because it only changes a drag that is already a left
// drag.
const auto kShift = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);

// The program as the live sound stores it, parsed again.
xdsp::FmxProgram live (VantuAudioProcessor& p)
{
    // The bytes can be replaced by other threads, so the lock is held until they have been parsed;
    // the caller gets an independent program and holds no lock.
    const auto lock = p.lockSlotsForWriting();
    auto program = xdsp::FmxProgram::blank();
    EXPECT_TRUE (loadFmxProgramBytes (p.liveFmxBytes, p.liveFmxBigEndian, program));
    return program;
}

std::vector<uint8_t> liveBytes (VantuAudioProcessor& p)
{
    // The returned copy is made before the lock is released, so it is one consistent state.
    const auto lock = p.lockSlotsForWriting();
    return p.liveFmxBytes;
}

// Edits and commits under a single lock, so no other thread sees a half-changed program. This
// bypasses the view, and callers that go on to use it have to call refreshControls first.
template <typename Edit>
void editLive (VantuAudioProcessor& p, Edit&& edit)
{
    const auto lock = p.lockSlotsForWriting();
    edit (p.editFmxProgram);
    p.commitFmxEditsLocked();
}

// times are durations of the segments, not positions: 100, 200, 300 ends at 600 ms. Both lists
// need the same length and at least one entry, since lastPoint is the last index. Clearing first
// removes points left from a longer envelope.
void setEnvelope (xdsp::FmxEnvelope& e, std::vector<float> times, std::vector<float> levels, int loopStart, int loopEnd)
{
    e = {};
    e.lastPoint = static_cast<int32_t> (times.size()) - 1;
    for (size_t i = 0; i < times.size(); ++i)
    {
        e.time[i] = times[i];
        e.level[i] = levels[i];
        e.slope[i] = 0.5f;
    }
    e.loopStart = loopStart;
    e.loopEnd = loopEnd;
}

// Shows the point menus in place of JUCE's and keeps the last one with its handler.
struct MenuCatcher
{
    // The presenter is static and captures this, so the destructor has to remove it, or the next
    // menu would call into a dead object. Tests declare the catcher before the view, which makes
    // it outlive the view.
    MenuCatcher()
    {
        FmxView::setMenuPresenterForTesting ([this] (const juce::PopupMenu& m, juce::Component&, std::function<void (int)> chosen) {
            menu = m;
            choose = std::move (chosen);
        });
    }
    ~MenuCatcher() { FmxView::setMenuPresenterForTesting ({}); }

    // An item that is not in the menu counts as disabled too.
    bool enabled (int id) const
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().itemID == id)
                return it.getItem().isEnabled;
        return false;
    }

    juce::PopupMenu menu;
    std::function<void (int)> choose;
};

// An FMX sound and its view, as the FM page shows it.
struct ViewRig
{
    // The program has to exist before the first refresh, because tests read getShown() straight
    // afterwards. The processor is declared first, as the view points to it.
    ViewRig()
    {
        p.initFmxProgram();
        view.setBounds (4, 4, 858, 576);
        view.refreshControls();
    }
    // The envelope of slot 0, then what the view shows of it.
    void envelopeA (std::vector<float> times, std::vector<float> levels, int loopStart, int loopEnd)
    {
        editLive (p, [&] (xdsp::FmxProgram& program) { setEnvelope (program.envelopes[0], times, levels, loopStart, loopEnd); });
        view.refreshControls();
    }
    kvui::fmxedit::Point point (int i) const
    {
        // Positions come from the program as shown, with its own time scale, so they are stale
        // after an edit the view has not picked up. Envelope 8 is the pitch envelope and uses
        // another level scale.
        const auto& e = view.getShown()->program.envelopes[view.getSelectedEnvelope()];
        return kvui::fmxedit::pointAt (e, i, kvui::fmxedit::timeScaleFor (e), view.getSelectedEnvelope() == 8);
    }
    void rightClickPoint (int i)
    {
        const auto at = point (i);
        view.mouseDown (mouseAt (view, at.x, at.y, 1, kRight));
    }

    VantuAudioProcessor p;
    FmxView view { &p };
};

// A point 10 pixels into a column of 29 and 8 pixels into a row of 18: cellX (1) is 74 and rowY
// (0) is 53.
constexpr float cellX (int column) { return 35.0f + 29.0f * column + 10.0f; }
constexpr float rowY (int row) { return 45.0f + 18.0f * row + 8.0f; }
} // namespace

TEST (FmxView, MatrixCellsClickDragAndReset)
{
    ViewRig r;
    auto& v = r.view;
    struct Case
    {
        int column;
        juce::ModifierKeys mods;
        int clicks;
        float drag;  // pixels upwards, 0 for none
        int start, expected;
    };
    // A double-click turns 0 into 100 and any other value into 0, while a right-click always
    // clears. An upward drag of 150 pixels gives 100, or with shift 150 / 4 = 37.5. Column 9 is
    // signed, so -300 pixels stop at -100 there and at 0 in column 2.
    const Case cases[] = {
        { 1, juce::ModifierKeys::leftButtonModifier, 2, 0, 0, 100 },
        { 1, juce::ModifierKeys::leftButtonModifier, 2, 0, 100, 0 },
        { 1, juce::ModifierKeys::leftButtonModifier, 2, 0, 37, 0 },
        { 9, juce::ModifierKeys::leftButtonModifier, 2, 0, 0, 0 },    // PAN: always 0
        { 9, juce::ModifierKeys::leftButtonModifier, 2, 0, -50, 0 },
        { 3, kRight, 1, 0, 77, 0 },
        { 9, kRight, 1, 0, 60, 0 },
        { 1, juce::ModifierKeys::leftButtonModifier, 1, 150, 0, 100 },
        { 1, kShift, 1, 150, 0, 38 },                                // 37.5 rounds away from zero
        { 9, juce::ModifierKeys::leftButtonModifier, 1, -300, 0, -100 },
        { 2, juce::ModifierKeys::leftButtonModifier, 1, -300, 50, 0 },
    };
    for (const auto& c : cases)
    {
        editLive (r.p, [&] (xdsp::FmxProgram& program) { program.matrix[0][c.column] = static_cast<int8_t> (c.start); });
        v.refreshControls();
        const float x = cellX (c.column), y = rowY (0);
        v.mouseDown (mouseAt (v, x, y, 1, c.mods));
        if (c.drag != 0.0f)
            v.mouseDrag (mouseAt (v, x, y - c.drag, 1, c.mods));
        v.mouseUp (mouseAt (v, x, y - c.drag, 1, c.mods));
        // The second press arrives both as a mouseDown and as a double-click. They may change the
        // cell just once: if both acted, 0 would go to 100 and back to 0.
        if (c.clicks == 2)
        {
            v.mouseDown (mouseAt (v, x, y, 2, c.mods));
            v.mouseDoubleClick (mouseAt (v, x, y, 2, c.mods));
        }
        EXPECT_EQ (live (r.p).matrix[0][c.column], c.expected) << c.column << " " << c.start;
    }
}

TEST (FmxView, OperatorTableDragsAndResets)
{
    ViewRig r;
    auto& v = r.view;
    // The start values differ from what a double-click leaves behind, so each reset below has
    // something to change.
    editLive (r.p, [] (xdsp::FmxProgram& program) {
        program.unitWave[0] = 32;
        program.ratio[1] = 1.3f;
        program.ratio[2] = 0.1f;
        program.offsetHz[3] = 7.5f;
        program.keyRate[7] = 40;
    });
    v.refreshControls();

    // Wave of A upwards from 32 by 6 px: the user wave, never 33.
    v.mouseDown (mouseAt (v, 400.0f, rowY (0)));
    v.mouseDrag (mouseAt (v, 400.0f, rowY (0) - 6.0f));
    EXPECT_EQ (live (r.p).unitWave[0], 34);
    EXPECT_EQ (v.getSelectedEnvelope(), 0);

    const auto doubleClick = [&v] (float x, float y) {
        v.mouseDown (mouseAt (v, x, y, 2));
        v.mouseDoubleClick (mouseAt (v, x, y, 2));
    };
    // The ratio snaps to the nearest half: 1.3 becomes 1.5. For 0.1 the nearest half is 0, which
    // is no usable ratio, so it stops at 0.5.
    doubleClick (500.0f, rowY (1));
    doubleClick (500.0f, rowY (2));
    doubleClick (560.0f, rowY (3));
    doubleClick (700.0f, rowY (7));
    const auto program = live (r.p);
    EXPECT_EQ (program.ratio[1], 1.5f);
    EXPECT_EQ (program.ratio[2], 0.5f);
    EXPECT_EQ (program.offsetHz[3], 0.0f);
    EXPECT_EQ (program.keyRate[7], 0);

    // X and Z: ON flips, columns 1-3 only select the envelope.
    v.mouseDown (mouseAt (v, 360.0f, rowY (6)));
    EXPECT_EQ (live (r.p).unitOn[6], 1);
    v.mouseDown (mouseAt (v, 500.0f, rowY (7)));
    EXPECT_EQ (v.getSelectedEnvelope(), 7);
}

TEST (FmxView, KnobsWriteTheirBytes)
{
    ViewRig r;
    // Three ways a knob can differ from what it stores: PB DOWN shows 12 and stores -12, Z RES
    // writes two bytes with the same value, and the signed -30 is kept in an unsigned byte as 256
    // - 30 = 226. The refresh below has to undo the conversions.
    r.view.knobs[20]->setValue (12, juce::sendNotificationSync);  // PB DOWN
    r.view.knobs[1]->setValue (70, juce::sendNotificationSync);   // Z RES
    r.view.knobs[3]->setValue (-30, juce::sendNotificationSync);  // Z ENV, signed
    const auto program = live (r.p);
    EXPECT_EQ (program.modTable[xdsp::FmxModRow::bendDown][8], -12);
    EXPECT_EQ (program.globals[42], 70);
    EXPECT_EQ (program.globals[43], 70);
    EXPECT_EQ (program.globals[41], 226);
    r.view.refreshControls();
    EXPECT_EQ (r.view.knobs[20]->getValue(), 12.0);
    EXPECT_EQ (r.view.knobs[3]->getValue(), -30.0);

    r.view.lfo2Wave.setSelectedId (33, juce::sendNotificationSync);
    EXPECT_EQ (live (r.p).globals[28], 33);

    // Mono is a state of the processor and not of the program, so the click flips it while the
    // program's bytes stay identical. The button names the state now in force.
    const bool mono = r.p.isMonoMode();
    const auto bytes = liveBytes (r.p);
    r.view.monoButton.onClick();
    EXPECT_EQ (r.p.isMonoMode(), ! mono);
    EXPECT_EQ (r.view.monoButton.getButtonText(), mono ? "POLY" : "MONO");
    EXPECT_EQ (liveBytes (r.p), bytes);
}

TEST (FmxView, EnvelopePointsStatusAndLoop)
{
    ViewRig r;
    r.envelopeA ({ 100, 200, 300 }, { 1, 0.5f, 0 }, 0, 1);
    // The time axis is compressed towards the end: the 200 ms of the second segment take 136.6
    // pixels, the 300 ms of the third only 133.8.
    const float xs[] = { 540.5f, 677.1f, 810.9f };
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR (r.point (i).x, xs[i], 0.05f) << i;
    EXPECT_EQ (r.view.statusText(), "3 points  0.60 s  loop 0-1   dbl-click: add, right-click: delete / loop / slope");
    EXPECT_TRUE (r.view.loopButton.getToggleState());

    const auto original = liveBytes (r.p);
    // Loop off is written as a loop of one point. Point 1 takes over the level 1 and time 100 of
    // point 0, and the loop becomes 1-1, so the envelope holds there. The point count does not
    // change. What was overwritten lives in the view's copy, from which the second click restores
    // the program byte for byte.
    r.view.loopButton.onClick();
    const auto& line = live (r.p).envelopes[0];
    EXPECT_EQ (line.lastPoint, 2);
    EXPECT_EQ (std::vector<float> (line.time, line.time + 3), (std::vector<float> { 100, 100, 300 }));
    EXPECT_EQ (std::vector<float> (line.level, line.level + 3), (std::vector<float> { 1, 1, 0 }));
    EXPECT_EQ (line.loopStart, 1);
    EXPECT_EQ (line.loopEnd, 1);
    EXPECT_FALSE (r.view.loopButton.getToggleState());
    r.view.refreshControls();  // the view's own edit keeps the copy
    r.view.loopButton.onClick();
    EXPECT_EQ (liveBytes (r.p), original);

    // Loop off with nothing kept: the loop runs from point 0.
    r.envelopeA ({ 100, 200, 300 }, { 1, 0.5f, 0 }, 2, 2);
    r.view.loopButton.onClick();
    EXPECT_EQ (live (r.p).envelopes[0].loopStart, 0);
    EXPECT_EQ (live (r.p).envelopes[0].loopEnd, 2);

    // The pitch tab: its own envelope and the taller graph.
    r.view.mouseDown (mouseAt (r.view, 346.0f + 56.0f * 8 + 10.0f, 250.0f));
    EXPECT_EQ (r.view.getSelectedEnvelope(), 8);
    EXPECT_EQ (r.view.hitAt (600.0f, 520.0f).area, FmxView::Hit::envelope);
}

TEST (FmxView, PointsAddDragAndDelete)
{
    ViewRig r;
    r.envelopeA ({ 100, 200, 300 }, { 1, 0.5f, 0 }, 0, 1);
    // A double-click right of the last point appends one; on a point it adds none.
    r.view.mouseDoubleClick (mouseAt (r.view, 845.0f, 450.0f, 2));
    EXPECT_EQ (live (r.p).envelopes[0].lastPoint, 3);
    EXPECT_EQ (r.view.statusText().substring (0, 8), "4 points");
    const auto on = r.point (1);
    r.view.mouseDoubleClick (mouseAt (r.view, on.x, on.y, 2));
    EXPECT_EQ (live (r.p).envelopes[0].lastPoint, 3);

    // Inside the first segment: before point 0, which keeps its end time; the loop moves up.
    r.envelopeA ({ 100, 200, 300 }, { 1, 0.5f, 0 }, 0, 1);
    // 40 ms lies inside the first segment, which runs from 0 to 100 ms.
    const float x = kvui::fmxedit::timeToX (40.0, kvui::fmxedit::timeScaleFor (r.view.getShown()->program.envelopes[0]));
    r.view.mouseDoubleClick (mouseAt (r.view, x, kvui::fmxedit::levelToY (0.5, false), 2));
    auto e = live (r.p).envelopes[0];
    // The old point 0 still ends at 100 ms, now split as 40 + 60. The wider tolerance on 40 is for
    // the trip from time to pixels and back. Indices from the new point on move up by one, so loop
    // 0-1 becomes 1-2 and covers the same points.
    EXPECT_NEAR (e.time[0], 40.0f, 0.5f);
    EXPECT_NEAR (e.time[0] + e.time[1], 100.0f, 1e-3f);
    EXPECT_NEAR (e.level[0], 0.5f, 1e-3f);
    EXPECT_EQ (e.loopStart, 1);
    EXPECT_EQ (e.loopEnd, 2);

    // A drag moves a point along the time axis; the later points keep their durations.
    r.envelopeA ({ 100, 200, 300 }, { 1, 0.5f, 0 }, 0, 1);
    const auto p1 = r.point (1);
    r.view.mouseDown (mouseAt (r.view, p1.x, p1.y));
    r.view.mouseDrag (mouseAt (r.view, p1.x + 20.0f, kvui::fmxedit::levelToY (1.0, false)));
    e = live (r.p).envelopes[0];
    EXPECT_EQ (e.level[1], 1.0f);
    // Times are durations, so a longer segment 1 pushes point 2 later without touching its 300.
    EXPECT_GT (e.time[1], 200.0f);
    EXPECT_EQ (e.time[2], 300.0f);

    // 32 points: the 33rd is refused.
    std::vector<float> times (32, 10.0f), levels (32, 0.5f);
    r.envelopeA (times, levels, 0, 1);
    r.view.mouseDoubleClick (mouseAt (r.view, 845.0f, 450.0f, 2));
    // Both halves end with lastPoint 31 for different reasons: here 32 points were present and
    // none was added, below 31 were present and one was.
    EXPECT_EQ (live (r.p).envelopes[0].lastPoint, 31);
    times.pop_back();
    levels.pop_back();
    r.envelopeA (times, levels, 0, 1);
    r.view.mouseDoubleClick (mouseAt (r.view, 845.0f, 450.0f, 2));
    EXPECT_EQ (live (r.p).envelopes[0].lastPoint, 31);
}

TEST (FmxView, PointMenu)
{
    MenuCatcher menu;
    ViewRig r;
    r.envelopeA ({ 100, 200 }, { 1, 0 }, 0, 1);
    r.rightClickPoint (1);
    ASSERT_TRUE (menu.choose != nullptr);
    EXPECT_FALSE (menu.enabled (1));  // two points: no delete
    EXPECT_TRUE (menu.enabled (2));
    // The disabled item is chosen anyway: the handler has to refuse by itself and not rely on the
    // menu.
    menu.choose (1);
    EXPECT_EQ (live (r.p).envelopes[0].lastPoint, 1);

    // Deleting point 0 of loop 2-3: the loop keeps its points, now 1-2.
    r.envelopeA ({ 100, 200, 300, 400, 500 }, { 1, 0.5f, 0.8f, 0.3f, 0 }, 2, 3);
    r.rightClickPoint (0);
    EXPECT_TRUE (menu.enabled (1));
    menu.choose (1);
    auto e = live (r.p).envelopes[0];
    EXPECT_EQ (e.lastPoint, 3);
    // The next point absorbs the deleted duration, 100 + 200 = 300, so it still ends at the same
    // time.
    EXPECT_EQ (e.time[0], 300.0f);
    EXPECT_EQ (e.loopStart, 1);
    EXPECT_EQ (e.loopEnd, 2);

    struct Case
    {
        int point, id;
        int loopStart, loopEnd;
        float slope;
    };
    // The cases build on each other, starting from loop 1-2 on four points. Item 2 sets the loop
    // start and pushes the end along when needed: point 3 gives 3-3, then point 1 gives 1-3. Item
    // 3 sets the end and pulls the start back: point 0 gives 0-0. Items 5, 6 and 4 set slopes of
    // 0.8, 0.2 and 0.5. Item 0 is what JUCE reports for a dismissed menu, and it changes nothing.
    const Case cases[] = { { 3, 2, 3, 3, 0.5f }, { 1, 2, 1, 3, 0.5f }, { 0, 3, 0, 0, 0.5f }, { 2, 5, 0, 0, 0.8f }, { 2, 6, 0, 0, 0.2f },
                           { 2, 4, 0, 0, 0.5f }, { 2, 0, 0, 0, 0.5f } };
    for (const auto& c : cases)
    {
        r.rightClickPoint (c.point);
        menu.choose (c.id);
        e = live (r.p).envelopes[0];
        EXPECT_EQ (e.loopStart, c.loopStart) << c.id;
        EXPECT_EQ (e.loopEnd, c.loopEnd) << c.id;
        EXPECT_EQ (e.slope[c.point], c.slope) << c.id;
    }
}

// A menu's late choice and a running drag keep the point of the program they began on: once
// another program came, they do nothing.
TEST (FmxView, StalePointsDoNothing)
{
    MenuCatcher menu;
    ViewRig r;
    r.envelopeA ({ 100, 200, 300, 400, 500 }, { 1, 0.5f, 0.8f, 0.3f, 0 }, 2, 3);
    r.rightClickPoint (4);
    const auto p2 = r.point (2);
    // Both edits are now pending on the old program: a menu for point 4 and a drag on point 2.
    r.view.mouseDown (mouseAt (r.view, p2.x, p2.y));

    xdsp::FmxProgram other;
    setEnvelope (other.envelopes[0], { 50, 60, 70, 80, 90 }, { 0.2f, 0.4f, 0.6f, 0.8f, 1.0f }, 0, 4);
    // No refresh follows, so the view still shows the old program, and the handlers have to
    // compare with the live bytes themselves. The new program also has five points, so an index
    // check alone would let both edits through.
    r.p.installFmxProgram (serializeFmxProgram (other), false);
    const auto installed = liveBytes (r.p);
    menu.choose (1);
    r.view.mouseDrag (mouseAt (r.view, p2.x + 30.0f, p2.y - 40.0f));
    EXPECT_EQ (liveBytes (r.p), installed);

    // An index beyond the program's last point does nothing either.
    r.view.refreshControls();
    // The live bytes are passed along, so the check for a changed program passes and the index is
    // what stops the deletion: 7 is beyond the last point, 4.
    r.view.applyPointMenuItem (1, 0, 7, liveBytes (r.p));
    EXPECT_EQ (liveBytes (r.p), installed);
}

// LOOP's kept copy belongs to the sound it came from.
TEST (FmxView, AnotherSoundDropsTheLoopCopies)
{
    ViewRig r;
    r.envelopeA ({ 100, 200, 300 }, { 1, 0.5f, 0 }, 0, 1);
    // Turning the loop off makes the view keep a copy of this envelope.
    r.view.loopButton.onClick();

    xdsp::FmxProgram other;
    // Loop 1-1 counts as off, so the next click turns a loop on. With a stale copy it would bring
    // back 100, 200, 300; without one the loop runs from point 0 to its old end.
    setEnvelope (other.envelopes[0], { 10, 20, 30 }, { 0.5f, 0.5f, 0 }, 1, 1);
    r.p.installFmxProgram (serializeFmxProgram (other), false);
    r.view.refreshControls();
    r.view.loopButton.onClick();
    const auto e = live (r.p).envelopes[0];
    EXPECT_EQ (std::vector<float> (e.time, e.time + 3), (std::vector<float> { 10, 20, 30 }));
    EXPECT_EQ (e.loopStart, 0);
    EXPECT_EQ (e.loopEnd, 1);
}

TEST (FmxView, KeyCurvePoints)
{
    ViewRig r;
    editLive (r.p, [] (xdsp::FmxProgram& program) {
        auto& c = program.curves[0];
        c.lastPoint = 2;
        const float keys[] = { 0, 60, 127 };
        for (int i = 0; i < 3; ++i)
        {
            c.key[i] = keys[i];
            c.value[i] = 0.0f;
        }
    });
    r.view.refreshControls();
    // Keys 0 to 127 span 494 pixels from x = 352, so key 60 is at about 585.
    const float x60 = 352.0f + 494.0f * 60.0f / 127.0f;
    // A drag up past the top is +24 dB; sideways it stops at its neighbours' keys.
    const float centre = kvui::fmxedit::curveCentreY();
    r.view.mouseDown (mouseAt (r.view, x60, centre));
    r.view.mouseDrag (mouseAt (r.view, 900.0f, centre - 60.0f));
    auto c = live (r.p).curves[0];
    EXPECT_EQ (c.key[1], 127.0f);
    EXPECT_EQ (c.value[1], 24.0f);
    // Double-click adds at the key under the pointer; right-click removes while three remain.
    r.view.mouseDoubleClick (mouseAt (r.view, 352.0f + 494.0f * 0.25f, centre, 2));
    c = live (r.p).curves[0];
    ASSERT_EQ (c.lastPoint, 3);
    EXPECT_NEAR (c.key[1], 31.75f, 1e-3f);
    EXPECT_EQ (c.shape[1], 0.5f);
    // Four points allow two removals; the third right-click finds two points left and is refused.
    // The position is worked out again each time because point 0 is a different point after a
    // removal.
    for (int n = 0; n < 3; ++n)
    {
        const auto at = kvui::fmxedit::curvePointAt (r.view.getShown()->program.curves[0], 0, 24.0f);
        r.view.mouseDown (mouseAt (r.view, at.x, at.y, 1, kRight));
    }
    EXPECT_EQ (live (r.p).curves[0].lastPoint, 1);
}

// The editor closed while the point menu was open: its late choice does nothing.
TEST (FmxView, EditorCyclesWithTheMenuOpen)
{
    MenuCatcher menu;
    uitest::EditorRig rig;
    auto& p = rig.processor;
    p.initFmxProgram();
    for (int cycle = 0; cycle < 50; ++cycle)
    {
        // The rig begins with an open editor and is closed at the end of each cycle, so it needs
        // opening from the second cycle on.
        if (! rig.isOpen())
            rig.open();
        auto* pages = rig.editor().getPages();
        pages->setCurrentPage (0);
        auto& view = dynamic_cast<kvui::FmPage*> (pages->getPage (0))->getFmxView();
        ASSERT_TRUE (view.isVisible());
        const auto& e = view.getShown()->program.envelopes[0];
        const auto at = kvui::fmxedit::pointAt (e, 2, kvui::fmxedit::timeScaleFor (e), false);
        view.mouseDown (mouseAt (view, at.x, at.y, 1, kRight));
        rig.close();
        // Copied after closing, so the comparison covers the late choice alone. The choices
        // alternate between deleting the point and changing its slope, and the handler is called
        // after its view is gone.
        const auto bytes = liveBytes (p);
        menu.choose (cycle % 2 == 0 ? 1 : 5);
        EXPECT_EQ (liveBytes (p), bytes);
    }
}

// A host restoring states on its thread and MIDI program changes on the audio thread, while
// the views edit the program and the user wave: every shared read and write is under the
// slot lock or atomic (run it under ThreadSanitizer to see).
TEST (FmxView, EditsBesideRestoresAndProgramChanges)
{
    kovratest::PreparedProcessor host;
    auto& p = *host.processor;
    xdsp::FmxProgram a, b;
    setEnvelope (a.envelopes[0], { 100, 200, 300, 400 }, { 1, 0.5f, 0.7f, 0 }, 1, 2);
    setEnvelope (b.envelopes[0], { 30, 60 }, { 0.8f, 0 }, 0, 1);
    {
        // The slot and its change notice are written under one lock, as slotsChangedLocked
        // expects. Slot 3 holds the shorter envelope b, so a program change swaps the point count
        // under the view.
        const auto lock = p.lockSlotsForWriting();
        p.slotFmxBytes[3] = serializeFmxProgram (b);
        p.slotsChangedLocked();
    }
    p.installFmxProgram (serializeFmxProgram (a), false);
    // One state with an FMX program and one without, so the restores also switch the kind of
    // sound. Installing a again afterwards gives the threads an FMX sound to begin with.
    const auto stateA = kovratest::stateOf (p);
    p.clearFmxProgram();
    const auto stateDx = kovratest::stateOf (p);
    p.installFmxProgram (serializeFmxProgram (a), false);

    FmxView view (&p);
    view.setBounds (4, 4, 858, 576);
    kvui::WavesPage waves (&p);
    waves.setBounds (0, 0, 866, 580);
    kvui::UserWaveEditor editor (&p);
    editor.setBounds (16, 450, 600, 118);

    std::atomic<int> running { 2 };
    std::thread restorer ([&] {
        for (int i = 0; i < 40; ++i)
            kovratest::restore (p, i % 3 == 2 ? stateDx : stateA);
        --running;
    });
    std::thread audio ([&] {
        // A program change comes every tenth block, alternating between slot 3 and slot 0.
        for (int i = 0; i < 300; ++i)
            host.block (64, i % 10 == 0 ? std::vector<kovratest::TimedMidi> { { 0, juce::MidiMessage::programChange (1, i % 20 == 0 ? 3 : 0) } }
                                        : std::vector<kovratest::TimedMidi> {});
        --running;
    });
    int edits = 0;
    // Runs until both threads are done, and for at least 50 rounds in case they finish first.
    while (running.load() > 0 || edits < 50)
    {
        // The program may have been replaced since the last round, so the view picks up the
        // current one before the mouse events. It can still change in the middle of the round,
        // which is the situation under test.
        view.refreshControls();
        view.mouseDown (mouseAt (view, cellX (1), rowY (0)));
        view.mouseDrag (mouseAt (view, cellX (1), rowY (0) - static_cast<float> (edits % 90)));
        view.mouseUp (mouseAt (view, cellX (1), rowY (0)));
        view.mouseDoubleClick (mouseAt (view, 845.0f, 450.0f, 2));
        view.knobs[static_cast<size_t> (edits % 26)]->setValue (edits % 40, juce::sendNotificationSync);
        view.loopButton.onClick();
        waves.applyUserWaveTool (edits % 8);
        waves.refresh();
        editor.mouseDown (mouseAt (editor, static_cast<float> (edits % 600), 30.0f));
        ++edits;
    }
    // Both threads use locals of this test by reference, so they are joined before those go out of
    // scope; destroying a joinable std::thread would also terminate the process.
    restorer.join();
    audio.join();
    EXPECT_GE (edits, 50);
}
