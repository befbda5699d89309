#include "ProcessorTestSupport.h"
#include "SettingsTestSupport.h"

#include "processor/CtrlMenu.h"
#include "processor/EditorLink.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace kovratest;
using messagepump::pumpMessagesFor;

namespace
{
constexpr int kAlgorithm = 5;
constexpr int kOscKeySync = 7;
// A ccMap key is the channel times 256 plus the controller number: 2 * 256 + 20 = 532 = 0x214. By
// the same rule 0x107 is channel 1, controller 7.
constexpr int kChannel2Cc20 = 0x214;

// What an editor does for the parameter menu: one slider bound to ALGORITHM, the dialogs it
// would show kept, and a count of zoom resets.
struct StandInEditor final : juce::Component, EditorLink
{
    explicit StandInEditor (VantuAudioProcessor& p) : processor (p)
    {
        setSize (866, 758);
        slider.setBounds (10, 10, 80, 80);
        addAndMakeVisible (slider);
        processor.controls[kAlgorithm]->bind (&slider);
        processor.setEditorLink (this);
    }

    ~StandInEditor() override
    {
        // This body runs while the slider member still exists, so the link and the bindings are
        // dropped before what they point to is destroyed.
        processor.setEditorLink (nullptr);
        processor.detachAllControls();
    }

    void showMidiLearnDialog (Ctrl* ctrl) override { learning.push_back (ctrl); }
    void resetZoom() override { ++zoomResets; }
    void refreshAllControls() override {}
    void showWarning (const juce::String&, const juce::String&) override {}
    void ask (const juce::MessageBoxOptions& b, std::function<void (int)> answered) override
    {
        // Nothing is shown and nothing is answered here: the question stays open until a test
        // calls answer with a button's number.
        box = b;
        answer = std::move (answered);
    }

    VantuAudioProcessor& processor;
    juce::Slider slider;
    int zoomResets = 0;
    std::vector<Ctrl*> learning;  // the learning dialogs asked for
    juce::MessageBoxOptions box;  // the last question, and what answers it
    // Empty until the first ask, so testing it tells whether a question was put at all.
    std::function<void (int)> answer;
};

using Items = std::vector<std::pair<int, juce::String>>;  // a separator is (0, "")

// Stands in for JUCE's popup menu, which needs a display: keeps what was shown and the
// callback that answers it.
struct MenuRecorder
{
    MenuRecorder()
    {
        // The presenter captures this, so the recorder has to stay where it was built until its
        // destructor replaces the presenter.
        ctrlmenu::setMenuPresenterForTesting ([this] (const juce::PopupMenu& menu, juce::Component&, std::function<void (int)> chosen) {
            items.clear();
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                items.emplace_back (it.getItem().isSeparator ? 0 : it.getItem().itemID, it.getItem().text);
            // Kept, not called: the menu counts as open until a test calls choose, which may be
            // after the editor has closed.
            choose = std::move (chosen);
        });
    }
    ~MenuRecorder() { ctrlmenu::setMenuPresenterForTesting ({}); }

    Items items;
    std::function<void (int)> choose;
};

void click (Ctrl& ctrl, juce::Component& widget, juce::ModifierKeys mods = juce::ModifierKeys::rightButtonModifier)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, mods,
                              juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                              juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                              juce::MouseInputSource::defaultTiltY, &widget, &widget, now, { 5.0f, 5.0f }, now, 1, false);
    ctrl.mouseDown (e);
}

// The editor's menu for a parameter, its item chosen.
void choose (MenuRecorder& menu, Ctrl& ctrl, StandInEditor& editor, int item)
{
    click (ctrl, editor.slider);
    // ASSERT_TRUE leaves this helper alone on failure; the calling test runs on.
    ASSERT_TRUE (menu.choose);
    menu.choose (item);
}

// An instance with its settings in a folder of their own, the stand-in editor open, and the
// menu recorded.
struct LearningRig
{
    // Member order matters. The folders are set up before the processor that uses them, and
    // destruction runs backwards: recorder, editor, processor, folders. The editor's destructor
    // still calls the processor.
    ScopedUserFolders folders;
    PreparedProcessor p;
    std::unique_ptr<StandInEditor> editor = std::make_unique<StandInEditor> (*p.processor);
    MenuRecorder menu;
    Ctrl& algorithm = *p->controls[kAlgorithm];
    Ctrl& sync = *p->controls[kOscKeySync];

    // The leading :: is needed because this member hides the free function of the same name.
    void choose (int item) { ::choose (menu, algorithm, *editor, item); }
    // The settings file doesn't exist at the start of a test, so its presence means a choice has
    // written it.
    bool saved() const { return folders.settingsFile().existsAsFile(); }
};
} // namespace

TEST (ControllerLearning, TheMenuOffersMappingClearingAndTheZoomReset)
{
    LearningRig r;
    click (r.algorithm, r.editor->slider, juce::ModifierKeys::leftButtonModifier);
    EXPECT_TRUE (r.menu.items.empty()) << "only a popup-menu click opens it";

    click (r.algorithm, r.editor->slider);
    EXPECT_EQ (r.menu.items, (Items { { 3, "Map controller to midi CC for: ALGORITHM" }, { 0, "" }, { 2, "Clear midi CC mapping" } }));

    // A mapping turns "Map" into "Re-Map" and adds item 1; the zoom factor of 1.5 on the next line
    // adds the last separator and item 5.
    r.p->ccMap.set (kChannel2Cc20, &r.algorithm);
    r.p->zoomFactor = 1.5f;
    click (r.algorithm, r.editor->slider);
    EXPECT_EQ (r.menu.items, (Items { { 3, "Re-Map controller to midi CC for: ALGORITHM" },
                                      { 0, "" },
                                      { 1, "Remove midi CC mapping for this controller" },
                                      { 2, "Clear midi CC mapping" },
                                      { 0, "" },
                                      { 5, "Reset plugin UI scaling factor" } }));
    r.menu.choose (ctrlmenu::resetZoom);
    EXPECT_EQ (r.editor->zoomResets, 1);
    r.choose (ctrlmenu::learnController);
    EXPECT_EQ (r.editor->learning, std::vector<Ctrl*> { &r.algorithm });

    // Without an editor's services, mapping, clearing and the zoom reset do nothing.
    r.p->setEditorLink (nullptr);
    r.choose (ctrlmenu::learnController);
    r.choose (ctrlmenu::clearAllMappings);
    // Answers the menu that the previous line opened a second time, with another item.
    r.menu.choose (ctrlmenu::resetZoom);
    // Still the one entry from the choice made while the editor was linked.
    EXPECT_EQ (r.editor->learning.size(), 1u);
    EXPECT_FALSE (r.editor->answer);
    EXPECT_EQ (r.editor->zoomResets, 1);
    EXPECT_EQ (r.p->ccMap.size(), 1);
}

TEST (ControllerLearning, RemoveForgetsEveryControllerOfTheParameter)
{
    LearningRig r;
    r.p->ccMap.set (kChannel2Cc20, &r.algorithm);
    // Two controllers drive the same parameter, so removing just the first one found would leave
    // hasTarget true.
    r.p->ccMap.set (kChannel2Cc20 + 1, &r.algorithm);
    r.p->ccMap.set (0x107, &r.sync);

    r.choose (ctrlmenu::removeMapping);
    EXPECT_FALSE (r.p->ccMap.hasTarget (&r.algorithm));
    EXPECT_EQ (r.p->ccMap.find (0x107), &r.sync);
    EXPECT_TRUE (r.saved());
}

TEST (ControllerLearning, ClearingEveryMappingAsksFirst)
{
    LearningRig r;
    r.p->ccMap.set (kChannel2Cc20, &r.algorithm);
    r.p->ccMap.set (0x107, &r.sync);

    // With three buttons JUCE reports 1 for the first, 2 for the second and 0 for the last, hence
    // YES = 1, NO = 2, CANCEL = 0.
    for (const int button : { 2, 0 })  // NO, CANCEL
    {
        r.choose (ctrlmenu::clearAllMappings);
        ASSERT_TRUE (r.editor->answer);
        const auto& box = r.editor->box;
        EXPECT_EQ (box.getTitle(), "Confirm");
        EXPECT_EQ (box.getMessage(), "Clear midi mapping for all controller change (CC) messages?");
        EXPECT_EQ (box.getIconType(), juce::MessageBoxIconType::WarningIcon);
        ASSERT_EQ (box.getNumButtons(), 3);
        EXPECT_EQ ((std::vector<juce::String> { box.getButtonText (0), box.getButtonText (1), box.getButtonText (2) }),
                   (std::vector<juce::String> { "YES", "NO", "CANCEL" }));
        r.editor->answer (button);
        EXPECT_EQ (r.p->ccMap.size(), 2) << button;
    }
    // Has to come before YES is answered, since that writes the file.
    EXPECT_FALSE (r.saved());

    r.choose (ctrlmenu::clearAllMappings);
    r.editor->answer (1);  // YES
    EXPECT_EQ (r.p->ccMap.size(), 0);
    EXPECT_TRUE (r.saved());
}

// The host may close the editor while its menu is open: a choice made after that does
// nothing.
TEST (ControllerLearning, MenuChoicesAfterTheEditorClosedDoNothing)
{
    LearningRig r;
    r.p->ccMap.set (kChannel2Cc20, &r.algorithm);
    click (r.algorithm, r.editor->slider);
    // A copy of the callback, as a host would still hold it for a menu left open.
    const auto openMenu = r.menu.choose;
    r.editor.reset();
    // Lets messages queued by the closing run before the late choices arrive.
    pumpMessagesFor (50);

    for (const int item : { 1, 2, 3, 5 })
        openMenu (item);
    EXPECT_EQ (r.p->ccMap.size(), 1);
    EXPECT_EQ (r.p->ccMap.find (kChannel2Cc20), &r.algorithm);
    EXPECT_FALSE (r.saved());
}

// Values a learned controller left for the message thread go with the instance.
TEST (ControllerLearning, AnInstanceGoesWithLearnedValuesPending)
{
    // Declared outside the inner block so that the folders outlast the processor.
    ScopedUserFolders folders;
    {
        PreparedProcessor p;
        p->ccMap.set ((1 << 8) | 20, p->controls[kAlgorithm]);
        // Channel 1, controller 20 matches the key (1 << 8) | 20 = 276, so the value 127 reaches
        // the mapped control during this block. The processor is then destroyed before the message
        // loop has run.
        p.block (64, { { 0, cc (1, 20, 127) } });
    }
    // Whatever is still queued is delivered now, with the instance gone. There is no expectation
    // to check: the test passes by getting through this without a crash.
    pumpMessagesFor (100);
}
