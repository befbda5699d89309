#include "ProcessorTestSupport.h"
#include "UiTestSupport.h"

#include "processor/CtrlMenu.h"
#include "tests/support/MessagePump.h"
#include "ui/MidiCCListener.h"
#include "ui/look/Palette.h"

#include <gtest/gtest.h>

#include <string>

using messagepump::pumpMessagesFor;
using messagepump::pumpMessagesUntil;
using uitest::EditorRig;

namespace
{
constexpr int kAlgorithm = 5;
constexpr int kOscKeySync = 7;
constexpr int kChannel2Cc20 = 0x214;

using Texts = std::pair<juce::String, juce::String>;

// The processor's state with its tuning element holding the texts.
juce::MemoryBlock stateWithTuning (VantuAudioProcessor& p, const std::string& scale, const std::string& mapping)
{
    auto document = kovratest::documentOf (p);
    if (auto* old = document->getChildByName ("vantuTuning"))
        document->removeChildElement (old, true);
    auto* tuning = document->createNewChildElement ("vantuTuning");
    tuning->createNewChildElement ("scl")->addTextElement (juce::String::fromUTF8 (scale.c_str()));
    tuning->createNewChildElement ("kbm")->addTextElement (juce::String::fromUTF8 (mapping.c_str()));
    return kovratest::blockOf (*document);
}

// Projects whose tuning texts give no tuning, and the warning each gives.
struct BrokenTuning
{
    std::string scale, mapping;
    Texts warning;
};

const BrokenTuning brokenTunings[] = {
    { "d\nx\n", "", { "Error parsing SCL data for SCL tuning", "Invalid SCL note count." } },
    { "", "12\n0\n127\n60 ! middle\n",
      { "Error parsing KBM data for KBM tuning", "Invalid line 4. line='60 ! middle'. Bad character is '!/33'" } },
    { "d\nx\n", "12\n0\n127\n60 ! middle\n", { "Error parsing SCL data for SCL/KBM tuning", "Invalid SCL note count." } },
};

int desktopWindows()
{
    return juce::Desktop::getInstance().getNumComponents();
}

// An editor over a prepared processor, whose host buffer brings controller messages.
struct LearningRig
{
    LearningRig() { rig.processor.prepareToPlay (48000.0, 64); }

    void moveController (int channel, int number)
    {
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;
        midi.addEvent (kovratest::cc (channel, number, 10), 0);
        rig.processor.processBlock (buffer, midi);
    }

    MidiCCListener* learning() const { return dynamic_cast<MidiCCListener*> (rig.dialog()); }

    EditorRig rig;
    Ctrl& algorithm = *rig.processor.controls[kAlgorithm];
    Ctrl& sync = *rig.processor.controls[kOscKeySync];
};
} // namespace

// A host restoring a project whose tuning text does not parse: with the editor open, the
// warning shows inside it with the builder's title and the library's message; the tuning and
// the texts in force stay, and no window of its own opens.
TEST (EditorDialogs, ATuningErrorOfARestoreShowsInsideTheEditor)
{
    EditorRig rig;
    for (const auto& broken : brokenTunings)
    {
        kovratest::restore (rig.processor, stateWithTuning (rig.processor, broken.scale, broken.mapping));
        auto* dialog = rig.dialog();
        ASSERT_NE (dialog, nullptr) << broken.warning.first;
        EXPECT_NE (dialog->getButton ("OK"), nullptr);
        EXPECT_EQ (rig.takeDialog(), broken.warning);
        EXPECT_EQ (rig.dialog(), nullptr);
        EXPECT_TRUE (rig.processor.getCurrentTuning()->isDefaultTuning());
        EXPECT_EQ (rig.processor.getTuningTexts().scale, "");
        EXPECT_EQ (rig.processor.getTuningTexts().mapping, "");
    }
    EXPECT_EQ (desktopWindows(), 0);
    EXPECT_FALSE (rig.processor.hasWaitingTuningError());
}

// With the editor closed the newest error waits, alone, and shows when the editor opens next.
TEST (EditorDialogs, WithTheEditorClosedTheNewestTuningErrorWaitsForItToOpen)
{
    EditorRig rig;
    rig.close();
    for (const auto& broken : brokenTunings)
        kovratest::restore (rig.processor, stateWithTuning (rig.processor, broken.scale, broken.mapping));
    EXPECT_TRUE (rig.processor.hasWaitingTuningError());
    EXPECT_EQ (desktopWindows(), 0);

    rig.open();
    EXPECT_FALSE (rig.processor.hasWaitingTuningError());
    EXPECT_EQ (rig.takeDialog(), brokenTunings[2].warning);
    EXPECT_EQ (rig.dialog(), nullptr) << "the older errors were dropped";
    rig.close();
    rig.open();
    EXPECT_EQ (rig.dialog(), nullptr) << "shown once";
}

// The editor's dialogs are drawn like the BANKS page's (its face with the red and teal bands,
// the editor dimmed behind), cover the visible canvas so nothing under them takes a click,
// replace each other, and go with the editor.
TEST (EditorDialogs, DialogsCoverTheCanvasLikeTheLibrarysAndGoWithTheEditor)
{
    EditorRig rig;
    auto& canvas = rig.editor().getCanvas();
    const auto before = uitest::snapshot (canvas);
    rig.editor().showWarning ("First", "One");
    juce::Component::SafePointer<juce::Component> first (rig.dialog());
    rig.editor().showWarning ("Second", "Two");
    auto* dialog = rig.dialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getTitle(), "Second");
    EXPECT_TRUE (first == nullptr || ! first->isVisible());
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (0, 0, 866, 758));
    EXPECT_EQ (canvas.getComponentAt (30, 40), dialog) << "the header is out of reach";
    EXPECT_EQ (canvas.getComponentAt (400, 700), dialog) << "so is the keyboard";

    const auto shown = uitest::snapshot (canvas);
    const auto box = dialog->getBoxBounds();
    EXPECT_EQ (uitest::pixel (shown, box.getCentreX(), box.getY() + 2), kvui::Palette::red.getARGB());
    EXPECT_EQ (uitest::pixel (shown, box.getCentreX(), box.getY() + 5), kvui::Palette::teal.getARGB());
    EXPECT_LT (juce::Colour (uitest::pixel (shown, 20, 300)).getBrightness(), juce::Colour (uitest::pixel (before, 20, 300)).getBrightness());

    juce::Component::SafePointer<juce::Component> second (dialog);
    rig.close();
    EXPECT_EQ (first.getComponent(), nullptr);
    EXPECT_EQ (second.getComponent(), nullptr);

    EditorRig withoutKeyboard (1.0f, false);
    withoutKeyboard.editor().showWarning ("Title", "Message");
    ASSERT_NE (withoutKeyboard.dialog(), nullptr);
    EXPECT_EQ (withoutKeyboard.dialog()->getBounds(), juce::Rectangle<int> (0, 0, 866, 664));
}

// A question answers with the results of JUCE's boxes, by button and by key.
TEST (EditorDialogs, QuestionsAnswerAsJuceBoxesDo)
{
    EditorRig rig;
    int result = 99;
    const auto ask = [&] (std::initializer_list<const char*> buttons) {
        auto box = juce::MessageBoxOptions().withTitle ("Q").withMessage ("M");
        for (const char* b : buttons)
            box = box.withButton (b);
        rig.editor().ask (box, [&result] (int r) { result = r; });
        return rig.dialog();
    };
    const juce::KeyPress returnKey (juce::KeyPress::returnKey), escapeKey (juce::KeyPress::escapeKey);

    const struct
    {
        std::initializer_list<const char*> buttons;
        const char* pressed;  // null: the key
        juce::KeyPress key;
        int expected;
    } cases[] = {
        { { "YES", "NO", "CANCEL" }, "YES", {}, 1 }, { { "YES", "NO", "CANCEL" }, "NO", {}, 2 },
        { { "YES", "NO", "CANCEL" }, "CANCEL", {}, 0 }, { { "YES", "NO", "CANCEL" }, nullptr, escapeKey, 0 },
        { { "OK", "Cancel" }, nullptr, returnKey, 1 }, { { "OK", "Cancel" }, nullptr, escapeKey, 0 },
        { { "OK" }, "OK", {}, 0 }, { { "OK" }, nullptr, returnKey, 0 }, { { "OK" }, nullptr, escapeKey, 0 },
    };
    for (const auto& c : cases)
    {
        auto* dialog = ask (c.buttons);
        ASSERT_NE (dialog, nullptr);
        result = 99;
        if (c.pressed != nullptr)
            dialog->getButton (c.pressed)->onClick();
        else
            dialog->keyPressed (c.key);
        EXPECT_EQ (result, c.expected) << c.buttons.size() << " " << (c.pressed != nullptr ? c.pressed : "key");
        EXPECT_EQ (rig.dialog(), nullptr);
    }
}

// The parameter menu's "Clear midi CC mapping" asks inside the editor; YES clears.
TEST (EditorDialogs, ClearingEveryMappingAsksInsideTheEditor)
{
    EditorRig rig;
    Ctrl& algorithm = *rig.processor.controls[kAlgorithm];
    rig.processor.ccMap.set (kChannel2Cc20, &algorithm);
    std::function<void (int)> choose;
    ctrlmenu::setMenuPresenterForTesting ([&choose] (const juce::PopupMenu&, juce::Component&, std::function<void (int)> chosen) {
        choose = std::move (chosen);
    });
    juce::Slider widget;
    rig.editor().getCanvas().addAndMakeVisible (widget);
    ctrlmenu::show (algorithm, widget);
    ASSERT_TRUE (choose);
    choose (ctrlmenu::clearAllMappings);
    ctrlmenu::setMenuPresenterForTesting ({});

    auto* question = rig.dialog();
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->getTitle(), "Confirm");
    EXPECT_EQ (question->getMessage(), "Clear midi mapping for all controller change (CC) messages?");
    question->getButton ("YES")->onClick();
    EXPECT_EQ (rig.processor.ccMap.size(), 0);
    EXPECT_EQ (desktopWindows(), 0);
    rig.editor().getCanvas().removeChildComponent (&widget);
}

TEST (EditorDialogs, TheLearningDialogLearnsTheNextControllerSavesAndCloses)
{
    LearningRig r;
    r.rig.processor.getEditorLink()->showMidiLearnDialog (&r.algorithm);
    auto* dialog = r.learning();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getTitle(), "");
    EXPECT_EQ (dialog->getMessage(), "Mapping: ALGORITHM, waiting for a MIDI controller (CC) message...");
    EXPECT_NE (dialog->getButton ("CANCEL"), nullptr);

    // The reset's own late notice and the modulation wheel, which the dispatch keeps for
    // itself, are not learned.
    r.moveController (2, 1);
    pumpMessagesFor (150);
    EXPECT_EQ (r.learning(), dialog);
    EXPECT_EQ (r.rig.processor.ccMap.size(), 0);

    r.moveController (2, 20);
    ASSERT_TRUE (pumpMessagesUntil ([&r] { return r.rig.dialog() == nullptr; })) << "the dialog closes";
    EXPECT_EQ (r.rig.processor.ccMap.find (kChannel2Cc20), &r.algorithm);
    EXPECT_EQ (r.rig.processor.ccMap.size(), 1);
    EXPECT_EQ (r.rig.saves, 1);
}

// Learning a controller for another parameter moves it there; the controller moved last is
// learned when it moves again; a second dialog replaces the first; CANCEL learns nothing.
TEST (EditorDialogs, RelearningMovesTheControllerAndCancelLearnsNothing)
{
    LearningRig r;
    auto& p = r.rig.processor;
    p.ccMap.set (kChannel2Cc20, &r.algorithm);
    r.moveController (2, 20);
    ASSERT_TRUE (pumpMessagesUntil ([&p] { return static_cast<int> (p.lastCcValue.getValue()) == kChannel2Cc20; }));

    r.rig.editor().showMidiLearnDialog (&r.algorithm);
    r.rig.editor().showMidiLearnDialog (&r.sync);
    ASSERT_NE (r.learning(), nullptr);
    EXPECT_EQ (&r.learning()->getCtrl(), &r.sync);
    r.moveController (2, 20);
    ASSERT_TRUE (pumpMessagesUntil ([&r] { return r.rig.dialog() == nullptr; }));
    EXPECT_EQ (p.ccMap.find (kChannel2Cc20), &r.sync);
    EXPECT_FALSE (p.ccMap.hasTarget (&r.algorithm));

    r.rig.editor().showMidiLearnDialog (&r.algorithm);
    r.learning()->getButton ("CANCEL")->onClick();
    EXPECT_EQ (r.rig.dialog(), nullptr);
    r.moveController (3, 21);
    pumpMessagesFor (150);
    EXPECT_FALSE (p.ccMap.hasTarget (&r.algorithm));
    EXPECT_EQ (r.rig.saves, 1);
}

// A host may close the editor while a dialog waits: the editor ends it, so nothing is learned
// or answered afterwards.
TEST (EditorDialogs, ClosingTheEditorEndsItsDialogs)
{
    LearningRig r;
    r.rig.editor().showMidiLearnDialog (&r.algorithm);
    juce::Component::SafePointer<juce::Component> learning (r.learning());
    ASSERT_NE (learning.getComponent(), nullptr);
    r.rig.close();
    EXPECT_EQ (learning.getComponent(), nullptr);
    r.moveController (3, 21);
    pumpMessagesFor (150);
    EXPECT_EQ (r.rig.processor.ccMap.size(), 0);
    EXPECT_EQ (r.rig.saves, 0);
}
