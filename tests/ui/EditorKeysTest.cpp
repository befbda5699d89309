/*
 * Sends key presses to an open editor through keyPressed and checks which page or overlay results.
 * The return value tells whether the editor used the key; false leaves it to others, so the tests
 * check it along with the effect.
 */
#include "UiTestSupport.h"

#include "ui/AboutBox.h"
#include "ui/KovraHeader.h"
#include "ui/KovraPages.h"
#include "ui/SettingsBox.h"

#include <gtest/gtest.h>

using uitest::EditorRig;

namespace
{
juce::KeyPress ctrlKey (int code)
{
    return juce::KeyPress (code, juce::ModifierKeys::ctrlModifier, 0);
}
} // namespace

TEST (EditorKeys, CtrlDigitsAndLSelectThePages)
{
    EditorRig rig;
    auto& e = rig.editor();
    // Digit d selects page d - 1. Counting down ends on page 0, which makes the repeated Ctrl+1
    // below a press on the tab already on.
    for (int digit = 8; digit >= 1; --digit)
    {
        EXPECT_TRUE (e.keyPressed (ctrlKey ('0' + digit), &e));
        EXPECT_EQ (e.getPages()->getCurrentPage(), digit - 1);
        EXPECT_TRUE (e.getHeader()->tabs[digit - 1]->getToggleState());
    }
    // The tab already on stays as it is.
    EXPECT_TRUE (e.keyPressed (ctrlKey ('1'), &e));
    EXPECT_EQ (e.getPages()->getCurrentPage(), 0);

    EXPECT_TRUE (e.keyPressed (ctrlKey ('L'), &e));
    EXPECT_EQ (e.getPages()->getCurrentPage(), 7);

    EXPECT_FALSE (e.keyPressed (ctrlKey ('9'), &e));
    EXPECT_FALSE (e.keyPressed (juce::KeyPress ('2'), &e));  // without Ctrl
    EXPECT_EQ (e.getPages()->getCurrentPage(), 7);
}

TEST (EditorKeys, CtrlPOpensSetupAndEscapeClosesOneOverlayAtATime)
{
    EditorRig rig;
    auto& e = rig.editor();
    const juce::KeyPress escape (juce::KeyPress::escapeKey);
    EXPECT_FALSE (e.keyPressed (escape, &e));

    EXPECT_TRUE (e.keyPressed (ctrlKey ('P'), &e));
    EXPECT_TRUE (e.getSettingsBox()->isVisible());
    e.showAboutBox();
    EXPECT_TRUE (e.getAboutBox()->isVisible());

    // With both overlays open, the first Escape closes About and leaves settings; once none is
    // open, Escape is returned unused, as at the start.
    EXPECT_TRUE (e.keyPressed (escape, &e));
    EXPECT_FALSE (e.getAboutBox()->isVisible());
    EXPECT_TRUE (e.getSettingsBox()->isVisible());
    EXPECT_TRUE (e.keyPressed (escape, &e));
    EXPECT_FALSE (e.getSettingsBox()->isVisible());
    EXPECT_FALSE (e.keyPressed (escape, &e));

    // A click on an overlay closes it too.
    e.showAboutBox();
    e.getAboutBox()->mouseDown (uitest::mouseAt (*e.getAboutBox(), 100.0f, 100.0f));
    EXPECT_FALSE (e.getAboutBox()->isVisible());
}

TEST (EditorKeys, TypingIntoTextPlaysNothing)
{
    EditorRig rig;
    auto& e = rig.editor();
    juce::TextEditor field;
    EXPECT_FALSE (e.keyStateChanged (true, &field));
    EXPECT_FALSE (e.keyStateChanged (true, &e.getKeyboard()));
    // 0xffff is the mask of all 16 channels, so no note may be held on any of them.
    for (int note = 0; note < 128; ++note)
        EXPECT_FALSE (rig.processor.onScreenKeyboardState.isNoteOnForChannels (0xffff, note));
}
