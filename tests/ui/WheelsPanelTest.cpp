/*
 * Checks the pitch and mod wheels from their geometry to the values they write. A press or drag
 * turns the mouse height into a parameter value; on release the pitch wheel returns to its centre,
 * 8192, while the mod wheel stays. Mouse handlers and the panel's timer are called directly, and
 * listeners count the gestures the host would see. The pixel positions used throughout follow from
 * the 62 by 88 layout of the first test.
 */
#include "ProcessorTestSupport.h"
#include "UiTestSupport.h"

#include "ui/EditorLayout.h"
#include "ui/WheelGeometry.h"
#include "ui/WheelsPanel.h"
#include "ui/look/Palette.h"

#include <gtest/gtest.h>

#include <optional>

using uitest::EditorRig;
namespace wheels = kvui::wheels;

namespace
{
int pitchOf (const VantuAudioProcessor& p) { return p.getExtendedParameter (xparam::PWHL); }
int modOf (const VantuAudioProcessor& p) { return p.getExtendedParameter (xparam::MWHL); }
} // namespace

TEST (WheelsPanel, Geometry)
{
    const wheels::Geometry g (62, 88);
    EXPECT_EQ (g.columnX (0), 4.0f);
    EXPECT_EQ (g.columnX (1), 33.0f);
    EXPECT_EQ (g.body (0), juce::Rectangle<float> (7.0f, 8.0f, 19.0f, 60.0f));
    EXPECT_EQ (g.body (1), juce::Rectangle<float> (36.0f, 8.0f, 19.0f, 60.0f));

    // Marker and top rib for the wheel positions of some values.
    const struct { int wheel; int value; float markerTop, firstRib; } cases[] = {
        { wheels::pitchWheel, 8192, 35.5f, 10.0f },
        { wheels::modWheel, 0, 61.5f, 12.0f },
        { wheels::modWheel, 127, 9.5f, 8.0f },
    };
    for (const auto& c : cases)
    {
        const float position = c.wheel == wheels::pitchWheel ? wheels::pitchPosition (c.value) : wheels::modPosition (c.value);
        EXPECT_EQ (g.marker (c.wheel, position).getY(), c.markerTop) << c.value;
        EXPECT_EQ (g.marker (c.wheel, position).getBottom(), c.markerTop + 5.0f) << c.value;
        EXPECT_EQ (g.firstRib (position), c.firstRib) << c.value;
    }
}

TEST (WheelsPanel, DragsWriteTheWheels)
{
    // A press, maybe a drag, then the release; the values after the drag and after the release.
    const struct { juce::Point<float> press; std::optional<juce::Point<float>> drag; int row, dragged, released; } cases[] = {
        { { 10, 12 }, {}, xparam::PWHL, 16383, 8192 },
        { { 10, 64 }, {}, xparam::PWHL, 1, 8192 },  // the bottom is 1, not 0
        { { 10, 38 }, {}, xparam::PWHL, 8192, 8192 },
        { { 40, 38 }, {}, xparam::MWHL, 64, 64 },  // 63.5 rounds up
        { { 31, 12 }, {}, xparam::MWHL, 127, 127 },  // half the width is the mod wheel's
        { { 30, 12 }, {}, xparam::PWHL, 16383, 8192 },
        { { 10, 38 }, juce::Point<float> (50, 12), xparam::PWHL, 16383, 8192 },  // stays on its wheel
        { { 10, 38 }, juce::Point<float> (10, -50), xparam::PWHL, 16383, 8192 },
        { { 10, 38 }, juce::Point<float> (10, 200), xparam::PWHL, 1, 8192 },
        { { 40, 38 }, juce::Point<float> (40, -50), xparam::MWHL, 127, 127 },
        { { 40, 38 }, juce::Point<float> (40, 200), xparam::MWHL, 0, 0 },
    };
    // Heights 12 to 64 span the whole range. Pitch runs from 1 to 16383, so the middle, 38, gives
    // exactly 1 + 16382 / 2 = 8192. For the mod wheel the same height gives 127 / 2 = 63.5.
    for (const auto& c : cases)
    {
        // A new rig for each case, since the mod wheel would carry its value into the next one.
        EditorRig rig;
        auto& panel = *rig.editor().getWheels();
        const int other = c.row == xparam::PWHL ? xparam::MWHL : xparam::PWHL;
        const int otherBefore = rig.processor.getExtendedParameter (other);
        const auto message = c.press.toString() + (c.drag ? " to " + c.drag->toString() : juce::String());

        panel.mouseDown (uitest::mouseAt (panel, c.press.x, c.press.y));
        if (c.drag)
            panel.mouseDrag (uitest::mouseAt (panel, c.drag->x, c.drag->y));
        EXPECT_EQ (rig.processor.getExtendedParameter (c.row), c.dragged) << message;
        // The release comes at the press point, not where the drag ended: a mod wheel that keeps
        // its dragged value shows that the release reads no position.
        panel.mouseUp (uitest::mouseAt (panel, c.press.x, c.press.y));
        EXPECT_EQ (rig.processor.getExtendedParameter (c.row), c.released) << message;
        EXPECT_EQ (rig.processor.getExtendedParameter (other), otherBefore) << message;
        EXPECT_EQ (panel.getActiveWheel(), -1);
    }
}

TEST (WheelsPanel, EachStepIsOneGesture)
{
    EditorRig rig;
    auto& panel = *rig.editor().getWheels();
    // Declared after the rig, so the listener is removed while the parameter still exists.
    uitest::Gestures gestures (rig.processor, uitest::hostIndexOfRow (rig.processor, xparam::PWHL));
    panel.mouseDown (uitest::mouseAt (panel, 10, 12));
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_EQ (gestures.parameter->getValue(), 1.0f);
    // The spring back to the centre is a change of its own, with its own begin and end.
    panel.mouseUp (uitest::mouseAt (panel, 10, 12));
    EXPECT_EQ (gestures.begins, 2);
    EXPECT_EQ (gestures.ends, 2);
}

TEST (WheelsPanel, APanelTooLowSetsNothing)
{
    EditorRig rig;
    // At height 88 the marker travels 52 pixels, which leaves 36 for the rest; a panel of 36 or
    // less has no travel to turn into a value.
    for (int height : { 36, 30, 0 })
    {
        kvui::WheelsPanel panel (&rig.processor);
        panel.setSize (62, height);
        uitest::Gestures pitch (rig.processor, uitest::hostIndexOfRow (rig.processor, xparam::PWHL));
        uitest::Gestures mod (rig.processor, uitest::hostIndexOfRow (rig.processor, xparam::MWHL));
        panel.mouseDown (uitest::mouseAt (panel, 10, 12));
        panel.mouseDrag (uitest::mouseAt (panel, 10, 30));
        panel.mouseUp (uitest::mouseAt (panel, 10, 30));  // the spring back alone
        panel.mouseDown (uitest::mouseAt (panel, 40, 12));
        // The one pitch gesture is the release's return to the centre; the press and the drag add
        // none.
        EXPECT_EQ (pitch.begins, 1) << height;
        EXPECT_EQ (mod.begins, 0) << height;
        EXPECT_EQ (pitchOf (rig.processor), 8192);
        EXPECT_EQ (modOf (rig.processor), 0);
    }
}

// MIDI moves the marker at the panel's next check, and the panel tells the host nothing.
TEST (WheelsPanel, FollowsMidiPitchBend)
{
    kovratest::PreparedProcessor p;
    kvui::WheelsPanel panel (p.processor.get());
    panel.setBounds (kvui::EditorLayout::wheels);
    uitest::Gestures gestures (*p.processor, uitest::hostIndexOfRow (*p.processor, xparam::PWHL));
    const auto marker = kvui::Palette::teal.brighter (0.3f).getARGB();

    // The centred marker covers y from 35.5 to 40.5, and x = 15 lies within the pitch wheel's
    // body, from 7 to 26.
    EXPECT_EQ (uitest::pixel (uitest::snapshot (panel), 15, 38), marker);  // centred
    p.block (64, { { 0, juce::MidiMessage::pitchWheel (1, 16383) } });
    EXPECT_EQ (pitchOf (*p.processor), 16383);
    EXPECT_EQ (uitest::pixel (uitest::snapshot (panel), 15, 38), marker);  // not checked yet
    // Stands in for the timer's tick. At the top the marker covers 9.5 to 14.5, so 12 now shows it
    // and 38 no longer does.
    panel.timerCallback();
    const auto moved = uitest::snapshot (panel);
    EXPECT_EQ (uitest::pixel (moved, 15, 12), marker);
    EXPECT_NE (uitest::pixel (moved, 15, 38), marker);
    // A gesture here would send the host's own pitch bend back to it as a user's edit.
    EXPECT_EQ (gestures.begins, 0);
    EXPECT_EQ (pitchOf (*p.processor), 16383);
}

// The host closing the editor mid-drag sends no mouse-up: the pitch springs back all the same.
TEST (WheelsPanel, ClosingTheEditorMidDragRecentresThePitch)
{
    EditorRig rig;
    // The pitch wheel first, then the mod wheel, both pressed at the top of their travel.
    for (const float x : { 10.0f, 40.0f })
    {
        // Fetched again each round, because closing the editor destroys its panel.
        auto& panel = *rig.editor().getWheels();
        panel.mouseDown (uitest::mouseAt (panel, x, 12));
        rig.close();
        EXPECT_EQ (pitchOf (rig.processor), 8192);
        rig.open();
    }
    EXPECT_EQ (modOf (rig.processor), 127);  // the mod wheel stays where it was left
}
