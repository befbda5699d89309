/*
 * Drives the FM page the way a user and a host would, then reads the processor back to see what
 * arrived. Edits go through sliders, buttons and synthetic mouse events into parameters or voice
 * bytes; in the other direction, tests write bytes and read what the widgets show. Most tests use
 * a bare page on its own processor, while those about zoom, page changes and closing need the full
 * editor rig. Views that are not bound live have to be refreshed after the processor changes, so
 * the order of write, refresh and check matters. The level meters also depend on a request that
 * has to be raised before audio is processed.
 */
#include "ProcessorTestSupport.h"
#include "UiTestSupport.h"

#include "ui/KovraPages.h"
#include "ui/pages/AlgoView.h"
#include "ui/pages/FmPage.h"
#include "ui/pages/FmxView.h"
#include "ui/pages/MatrixView.h"
#include "ui/pages/OpRow.h"
#include "ui/pages/OpRowValues.h"

#include "processor/core/RoutingPresets.h"

#include <gtest/gtest.h>

using uitest::EditorRig;
using uitest::findById;
using uitest::mouseAt;

namespace
{
// The cast is to a reference, so a page of another type at index 0 throws std::bad_cast and ends
// the test there, rather than handing on a null pointer.
kvui::FmPage& fmPageOf (EditorRig& rig)
{
    return dynamic_cast<kvui::FmPage&> (*rig.editor().getPages()->getPage (0));
}

// The widget (knob, choice or toggle) around the bound component with this ID.
juce::Component& widget (juce::Component& page, const juce::String& id)
{
    // The ID sits on the inner control, while the layout's rectangle belongs to its parent.
    // EXPECT_NE does not stop the test, so a missing ID falls back to the page itself: the caller
    // gets a failed comparison with the ID in the message instead of a null dereference.
    auto* bound = findById (page, id);
    EXPECT_NE (bound, nullptr) << id;
    return bound != nullptr ? *bound->getParentComponent() : page;
}

// The processor is declared before the page because the page holds a pointer to it: members are
// built in this order and destroyed in reverse, so the pointer is valid for the page's whole life.
struct PageRig
{
    PageRig() { page.setBounds (0, 0, 866, 580); }
    VantuAudioProcessor p;
    kvui::FmPage page { &p };
};
} // namespace

TEST (FmPage, WidgetsSitAndBindWhereTheLayoutSays)
{
    // The expected rectangles are the same at both zooms, so zoom must not leak into the
    // coordinates the page lays its children out in.
    for (float zoom : { 1.0f, 2.0f })
    {
        EditorRig rig (zoom);
        auto& page = fmPageOf (rig);
        std::vector<std::pair<juce::String, juce::Rectangle<int>>> cases = {
            { "ALGORITHM", { 12, 198, 66, 66 } },         { "MASTER TUNE ADJ", { 216, 198, 66, 66 } },
            { "LFO WAVE", { 14, 394, 150, 40 } },         { "OP1 L KEY SCALE", { 622, 488, 110, 40 } },
            { "OP1 R KEY SCALE", { 740, 488, 110, 40 } },
        };
        const char* lfo[] = { "LFO SPEED", "LFO DELAY", "LFO PM DEPTH", "LFO AM DEPTH", "P MODE SENS." };
        for (int i = 0; i < 5; ++i)
            cases.emplace_back (lfo[i], juce::Rectangle<int> (10 + 56 * i, 328, 58, 62));
        // Rates and levels share one row at a pitch of 37 pixels: i = 5 is "OP1 EG LEVEL 2" at x =
        // 312 + 37 * 5 = 497.
        for (int i = 0; i < 8; ++i)
            cases.emplace_back ((i < 4 ? "OP1 EG RATE " : "OP1 EG LEVEL ") + juce::String (i % 4 + 1),
                                juce::Rectangle<int> (312 + 37 * i, 504, 37, 66));
        for (const auto& [id, bounds] : cases)
            EXPECT_EQ (widget (page, id).getBounds(), bounds) << id << " zoom " << zoom;
        // A pitch of 39 with a height of 38 leaves one pixel between rows; row 1 starts at y = 39
        // and row 6 at 234.
        for (int n = 1; n <= 6; ++n)
            EXPECT_EQ (page.getRow (n).getBounds(), juce::Rectangle<int> (306, 39 * n, 552, 38));
        EXPECT_EQ (page.matrixButton.getBounds(), juce::Rectangle<int> (14, 177, 84, 19));
        EXPECT_EQ (page.getFmxView().getBounds(), juce::Rectangle<int> (4, 4, 858, 576));
    }
}

TEST (FmPage, KnobsEditTheirParametersOneGestureEach)
{
    PageRig r;
    auto& algorithm = dynamic_cast<juce::Slider&> (*findById (r.page, "ALGORITHM"));
    uitest::Gestures gestures (r.p, r.p.globalControls[globalctl::kAlgorithm]->index);
    // Two settings from code are two complete gestures, so begins and ends both reach 2. The
    // slider counts from 1 and the voice byte from 0, hence 9 is stored as 8.
    algorithm.setValue (7, juce::sendNotificationSync);
    algorithm.setValue (9, juce::sendNotificationSync);
    EXPECT_EQ (r.p.readVoiceByte (dx7::global::kAlgorithm), 8);
    EXPECT_EQ (gestures.begins, 2);
    EXPECT_EQ (gestures.ends, 2);

    auto& tune = dynamic_cast<juce::Slider&> (*findById (r.page, "MASTER TUNE ADJ"));
    tune.setValue (0.75, juce::sendNotificationSync);
    EXPECT_NEAR (r.p.getParameter (r.p.globalControls[globalctl::kMasterTune]->index), 0.75f, 1e-3f);

    // Transpose is stored with an offset of 24, so byte 24 is displayed as 0.
    r.p.writeVoiceByte (dx7::global::kTranspose, 24);
    EXPECT_EQ (r.page.getGlobalKnob (2).getCtrl()->getValueText(), "0");
}

TEST (FmPage, SelectingAnOperatorRebindsTheDetail)
{
    PageRig r;
    // Numbers outside 1 to 6 are clamped, not ignored: 0 selects OP1 and 9 selects OP6. The rows,
    // the algorithm view and the section title have to follow the same selection.
    r.page.selectOperator (0);
    EXPECT_EQ (r.page.getCurrentOperator(), 1);
    r.page.selectOperator (9);
    EXPECT_EQ (r.page.getCurrentOperator(), 6);
    EXPECT_EQ (r.page.getSections()[4].title, "OP6 detail  -  envelope & keyboard scaling");
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ (r.page.getRow (n).isSelected(), n == 6);
    EXPECT_EQ (r.page.getAlgoView().getSelectedOperator(), 6);

    // The widget at the place where OP1's rate 1 sits in the layout test now answers to OP6's ID,
    // and OP1's IDs are gone from the page.
    auto& knob = dynamic_cast<kvui::DxKnob&> (widget (r.page, "OP6 EG RATE 1"));
    EXPECT_EQ (knob.getBounds(), juce::Rectangle<int> (312, 504, 37, 66));
    EXPECT_EQ (findById (r.page, "OP1 EG RATE 1"), nullptr);
    EXPECT_EQ (findById (r.page, "OP1 BREAK POINT"), nullptr);
    EXPECT_NE (findById (r.page, "OP6 R KEY SCALE"), nullptr);

    // Voice bytes run from OP6 down to OP1, but operatorControls runs from OP1 up, so the two
    // index 0s here mean different operators. OP6's rate becomes 40 and OP1's becomes 0; a knob
    // still bound to OP1 would show 0.
    r.p.writeVoiceByte (dx7::operatorOffset (0), 40);  // OP6 EG RATE 1
    r.p.setParameter (r.p.operatorControls[0].egRate[0]->index, 0.0f);
    for (auto* c : r.p.controls)
        c->refreshWidgets();
    EXPECT_EQ (knob.slider.getValue(), 40.0);
    // The way back: an edit on the rebound knob has to land in OP6's block.
    knob.slider.setValue (60, juce::sendNotificationSync);
    EXPECT_EQ (r.p.readVoiceByte (dx7::operatorOffset (0)), 60);
}

TEST (FmPage, FrequencyTexts)
{
    struct Case
    {
        int mode, coarse, fine;
        const char* text;
    };
    // In mode 1 the texts fit 10 to the power of coarse + fine / 100: 3 and 99 give 10^3.99 = 9772
    // Hz, shown in kHz. In mode 0 they fit coarse * (1 + fine / 100), with coarse 0 counting as
    // 0.5: 31 * 1.99 = 61.69.
    const Case cases[] = {
        { 1, 1, 0, "10.0 Hz" }, { 1, 0, 0, "1.00 Hz" }, { 1, 3, 99, "9.77 kHz" }, { 1, 2, 50, "316.2 Hz" },
        { 0, 0, 0, "x 0.50" },  { 0, 1, 50, "x 1.50" }, { 0, 31, 99, "x 61.69" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (kvui::operatorFrequencyText (c.mode, c.coarse, c.fine), c.text) << c.text;
}

TEST (FmPage, MetersRiseAtOnceAndFallByFourFifths)
{
    // An input of 1036152 is the bottom of the meter and gives 0. The smallest int32 has to give 0
    // as well, although taking 1036152 from it in 32 bits would overflow.
    EXPECT_NEAR (kvui::meterLevelAfter (0.0f, 1036152 + (1 << 26)), 0.5100f, 5e-5f);
    EXPECT_EQ (kvui::meterLevelAfter (0.0f, 1036152), 0.0f);
    EXPECT_EQ (kvui::meterLevelAfter (0.0f, std::numeric_limits<int32_t>::min()), 0.0f);

    PageRig r;
    auto& row = r.page.getRow (1);
    row.setMeterLevel (1.0f);
    const OperatorLevelsRecord silent {};
    r.page.showOperatorLevels (silent);
    EXPECT_FLOAT_EQ (row.getMeterLevel(), 0.8f);
    r.page.showOperatorLevels (silent);
    EXPECT_FLOAT_EQ (row.getMeterLevel(), 0.64f);
    // 0.64 * 0.8^500 is below the smallest float, so this runs the decay to the very end of the
    // float range, where the level still may not turn negative.
    for (int tick = 0; tick < 500; ++tick)
        r.page.showOperatorLevels (silent);
    EXPECT_GE (row.getMeterLevel(), 0.0f);

    // A held note of the init voice: OP1 sounds, OP2 is at level 0.
    kovratest::installInitVoiceBank (r.p);
    r.p.prepareToPlay (44100.0, 512);
    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
    // This first call asks for levels before any block runs; the second one, after the blocks,
    // collects what they produced into liveOperatorLevels.
    r.p.captureOperatorLevels();
    for (int block = 0; block < 4; ++block)
    {
        r.p.processBlock (audio, midi);
        // The buffer is reused, so without clearing it the note-on would be played again in every
        // block. The note is held for 4 * 512 samples, about 46 ms.
        midi.clear();
    }
    r.p.captureOperatorLevels();
    // Starting from 0 makes sure the reading comes from the record and not from an earlier level
    // still falling.
    r.page.getRow (1).setMeterLevel (0.0f);
    r.page.showOperatorLevels (r.p.liveOperatorLevels);
    EXPECT_GT (r.page.getRow (1).getMeterLevel(), 0.3f);
    EXPECT_EQ (r.page.getRow (2).getMeterLevel(), 0.0f);
}

// The audio thread stops searching for levels once nobody shows them.
TEST (FmPage, LevelsStopWhenThePageHidesOrTheEditorCloses)
{
    EditorRig rig;
    auto& p = rig.processor;
    auto* pages = rig.editor().getPages();
    // The capture raises the request, so there is something for the page change to withdraw. The
    // same call precedes the other two cases for that reason.
    p.captureOperatorLevels();
    pages->setCurrentPage (1);
    EXPECT_FALSE (p.operatorLevelsRequested());

    pages->setCurrentPage (0);
    p.captureOperatorLevels();
    fmPageOf (rig).updateLiveViews();  // headless, the page is not on screen
    EXPECT_FALSE (p.operatorLevelsRequested());

    p.captureOperatorLevels();
    rig.close();
    EXPECT_FALSE (p.operatorLevelsRequested());
}

TEST (FmPage, WaveBoxStepsTheWaveEverySixPixels)
{
    PageRig r;
    auto& row = r.page.getRow (1);
    uitest::Gestures gestures (r.p, uitest::hostIndexOfRow (r.p, xparam::W1));
    row.mouseDown (mouseAt (row, 100, 25));
    struct Step
    {
        float y;
        int wave, gestures;
    };
    // The press was at y = 25, and the distance from there counts, not the last event: 20 is 5
    // pixels up and gives wave 0, 19 is 6 and gives 1, 13 is 12 and gives 2. Far drags stop at 26
    // and 0. Repeating a position leaves the gesture count alone, since only a changed wave is
    // sent.
    const Step steps[] = { { 20, 0, 0 }, { 19, 1, 1 }, { 19, 1, 1 }, { 13, 2, 2 }, { -1000, 26, 3 }, { 1000, 0, 4 }, { 1000, 0, 4 } };
    for (const auto& s : steps)
    {
        row.mouseDrag (mouseAt (row, 100, s.y));
        EXPECT_EQ (r.p.getExtendedParameter (xparam::W1), s.wave) << s.y;
        EXPECT_EQ (gestures.begins, s.gestures) << s.y;
    }
    row.mouseUp (mouseAt (row, 100, 1000));

    // A press in the wave box must not take the selection away from OP3; a press elsewhere in the
    // row selects OP1.
    r.page.selectOperator (3);
    row.mouseDown (mouseAt (row, 100, 25));
    EXPECT_EQ (r.page.getCurrentOperator(), 3);
    row.mouseDown (mouseAt (row, 60, 10));
    EXPECT_EQ (r.page.getCurrentOperator(), 1);
}

TEST (FmPage, MatrixButtonBuildsTogglesAndKeepsTheMatrix)
{
    PageRig r;
    auto& p = r.p;
    p.writeVoiceByte (dx7::global::kAlgorithm, 0);
    p.writeVoiceByte (dx7::global::kFeedback, 7);
    r.page.refresh();
    ASSERT_EQ (p.getExtendedParameter (xparam::MXON), 0);

    r.page.matrixButton.onClick();
    // The loop relies on M11 to MO6 being consecutive rows, cells first and outputs last.
    // Algorithm 1 gives the chains 2>1 and 6>5>4>3 with outputs 1 and 3 at 99; feedback 7 on OP6
    // becomes 98 in cell 6>6.
    for (int row = xparam::M11; row <= xparam::MO6; ++row)
    {
        int expected = 0;
        if (row == xparam::matrix (2, 1) || row == xparam::matrix (4, 3) || row == xparam::matrix (5, 4)
            || row == xparam::matrix (6, 5) || row == xparam::MO1 || row == xparam::MO3)
            expected = 99;
        if (row == xparam::matrix (6, 6))
            expected = 98;
        EXPECT_EQ (p.getExtendedParameter (row), expected) << row;
    }
    EXPECT_EQ (p.getExtendedParameter (xparam::MXON), 1);
    EXPECT_EQ (r.page.matrixButton.getButtonText(), "MATRIX ON");
    EXPECT_TRUE (r.page.matrixButton.getToggleState());
    EXPECT_TRUE (r.page.getMatrixView().isVisible());
    EXPECT_FALSE (r.page.getAlgoView().isVisible());
    EXPECT_NEAR (r.page.getGlobalKnob (0).getAlpha(), 0.35f, 0.004f);  // kept in 8 bits
    EXPECT_NEAR (r.page.getGlobalKnob (1).getAlpha(), 0.35f, 0.004f);  // kept in 8 bits

    r.page.matrixButton.onClick();
    EXPECT_EQ (p.getExtendedParameter (xparam::MXON), 0);
    EXPECT_EQ (p.getExtendedParameter (xparam::matrix (2, 1)), 99);
    EXPECT_EQ (r.page.matrixButton.getButtonText(), "MATRIX");
    EXPECT_TRUE (r.page.getAlgoView().isVisible());
    EXPECT_FLOAT_EQ (r.page.getGlobalKnob (0).getAlpha(), 1.0f);

    // A hand-made change tells keeping from rebuilding: building from the algorithm again would
    // put 99 back here.
    p.setExtendedParameter (xparam::matrix (2, 1), 50);
    r.page.matrixButton.onClick();
    EXPECT_EQ (p.getExtendedParameter (xparam::MXON), 1);
    EXPECT_EQ (p.getExtendedParameter (xparam::matrix (2, 1)), 50);  // not rebuilt

    // The matrix is still on at this point, so the click turns it off. Being empty must not make
    // it build from the algorithm, which MO1 staying 0 shows.
    for (int row = xparam::M11; row <= xparam::MO6; ++row)
        p.setExtendedParameter (row, 0);
    r.page.matrixButton.onClick();  // nothing to play, on: off
    EXPECT_EQ (p.getExtendedParameter (xparam::MXON), 0);
    EXPECT_EQ (p.getExtendedParameter (xparam::MO1), 0);
}

TEST (FmPage, TemplateBoxAppliesAPresetAndEmptiesAgain)
{
    PageRig r;
    ASSERT_EQ (r.page.templateBox.getNumItems(), 19);
    EXPECT_EQ (r.page.templateBox.getItemText (0), "From current DX7 algorithm");
    EXPECT_EQ (r.page.templateBox.getItemText (18), "Sync-like Pair");
    EXPECT_EQ (r.page.templateBox.getTextWhenNothingSelected(), "Matrix templates...");

    // Item IDs start at 1 and the first is the DX7 algorithm, so ID 19 is preset 19 - 2 = 17.
    r.page.templateBox.setSelectedId (19, juce::sendNotificationSync);
    const auto expected = routing::presetTemplate (17);
    for (int s = 1; s <= 6; ++s)
    {
        for (int t = 1; t <= 6; ++t)
            EXPECT_EQ (r.p.getExtendedParameter (xparam::matrix (s, t)), expected.amount[s - 1][t - 1]) << s << ">" << t;
        EXPECT_EQ (r.p.getExtendedParameter (xparam::MO1 + s - 1), expected.output[s - 1]);
    }
    EXPECT_EQ (r.p.getExtendedParameter (xparam::MXON), 1);
    // An ID of 0 means nothing is selected, which brings the placeholder text back and lets the
    // same template be picked again.
    EXPECT_EQ (r.page.templateBox.getSelectedId(), 0);
    EXPECT_TRUE (r.page.getMatrixView().isVisible());
}

TEST (FmPage, AnFmxSoundCoversThePage)
{
    PageRig r;
    r.p.initFmxProgram();
    r.page.refresh();
    EXPECT_TRUE (r.page.getFmxView().isVisible());
    // JUCE paints later children over earlier ones, so being visible is not enough: the view has
    // to be last to cover the page.
    EXPECT_EQ (r.page.getChildren().getLast(), static_cast<juce::Component*> (&r.page.getFmxView()));
    r.p.clearFmxProgram();
    r.page.refresh();
    EXPECT_FALSE (r.page.getFmxView().isVisible());
}
