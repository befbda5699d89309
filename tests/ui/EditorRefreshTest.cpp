/*
 * Checks when the editor's widgets catch up with the processor, and what the editor lets go of
 * when it closes or loses the focus. The timer callback is called by hand, so a test decides
 * exactly when a tick happens and can look at a knob before and after it.
 */
#include "UiTestSupport.h"

#include "tests/support/StateBlobs.h"
#include "ui/KovraPages.h"

#include <gtest/gtest.h>

#include <thread>

using uitest::EditorRig;

namespace
{
constexpr int kBrightness = 67;  // "Brightness", -50..50

kvui::XKnob* knobOnFirstPage (VantuAudioProcessorEditor& e, int row)
{
    // The caller gets a plain pointer and does not delete the knob; the tests read it while the
    // editor is still open.
    return e.getPages()->getPage (0)->addKnob (row, 10, 10);
}

// What a press on a key does. (Off the desktop no component contains a point, so a
// synthesized press finds no key.)
void pressKey (VantuAudioProcessor& processor)
{
    processor.onScreenKeyboardState.noteOn (1, 60, 0.8f);
}

bool anyNoteOn (juce::MidiKeyboardState& state)
{
    // The mask 0xffff has a bit for each of the 16 MIDI channels, so a note held on any channel
    // counts.
    for (int note = 0; note < 128; ++note)
        if (state.isNoteOnForChannels (0xffff, note))
            return true;
    return false;
}
} // namespace

TEST (EditorRefresh, ATickTakesTheRefreshFlag)
{
    EditorRig rig;
    rig.processor.uiRefreshFlag = true;
    rig.editor().timerCallback();
    EXPECT_FALSE (rig.processor.uiRefreshFlag.load());
}

TEST (EditorRefresh, AProgramSetOnAnotherThreadShowsInATick)
{
    EditorRig rig;
    auto& p = rig.processor;
    {
        // The inner block releases the lock before the host thread starts; slotsChangedLocked is
        // called while it is still held.
        const auto lock = p.lockSlotsForWriting();
        p.slotExtendedParameters[5][kBrightness] = 30;
        p.slotsChangedLocked();
    }
    auto* knob = knobOnFirstPage (rig.editor(), kBrightness);
    // Lets any refresh still waiting from the set-up run first, so that the next tick shows the
    // program change alone.
    rig.editor().timerCallback();

    std::thread host ([&p] { p.setCurrentProgram (5); });
    host.join();
    // join() has returned, so the program is already set; the old value shows that the other
    // thread left the widget alone.
    EXPECT_EQ (knob->slider.getValue(), 0.0);
    rig.editor().timerCallback();
    EXPECT_EQ (knob->slider.getValue(), 30.0);
}

TEST (EditorRefresh, ARestoreShowsAtOnce)
{
    VantuAudioProcessor other;
    other.setExtendedParameter (kBrightness, -20);
    const auto state = audiotest::stateOf (other);

    EditorRig rig;
    auto* knob = knobOnFirstPage (rig.editor(), kBrightness);
    audiotest::restore (rig.processor, state);
    // No tick runs between the restore and this check.
    EXPECT_EQ (knob->slider.getValue(), -20.0);
}

TEST (EditorRefresh, ClosingLetsGoOfWidgetsAndHeldKeys)
{
    EditorRig rig;
    // Gives at least one control a widget to let go of, so the null checks below have something to
    // prove.
    knobOnFirstPage (rig.editor(), kBrightness);
    pressKey (rig.processor);
    ASSERT_TRUE (anyNoteOn (rig.processor.onScreenKeyboardState));

    rig.close();
    EXPECT_FALSE (anyNoteOn (rig.processor.onScreenKeyboardState));
    // The controls belong to the processor and outlive the editor, so a pointer kept here would
    // dangle.
    for (auto* c : rig.processor.controls)
    {
        EXPECT_EQ (c->slider, nullptr) << c->name;
        EXPECT_EQ (c->button, nullptr) << c->name;
        EXPECT_EQ (c->comboBox, nullptr) << c->name;
    }
}

TEST (EditorRefresh, LosingTheFocusLetsGoOfHeldKeys)
{
    EditorRig rig;
    pressKey (rig.processor);
    ASSERT_TRUE (anyNoteOn (rig.processor.onScreenKeyboardState));
    // Calls the handler directly, so the test needs no real window focus.
    rig.editor().focusLost (juce::Component::focusChangedByMouseClick);
    EXPECT_FALSE (anyNoteOn (rig.processor.onScreenKeyboardState));
}

