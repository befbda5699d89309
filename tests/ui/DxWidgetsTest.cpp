/*
 * Builds knobs, choices and toggles without an editor and checks their layout, colours and binding
 * to the processor's controls. In the binding tests a value set on the inner slider, combo box or
 * button travels through its Ctrl to a voice byte, which is read back from the processor. The Ctrl
 * also holds a pointer to its widget, so the processor is declared before the widget and outlives
 * it.
 */
#include "UiTestSupport.h"

#include "ui/framework/DxChoice.h"
#include "ui/framework/DxKnob.h"
#include "ui/framework/DxToggle.h"
#include "ui/framework/LabelToggle.h"

#include <gtest/gtest.h>

using uitest::pixel;

namespace
{
constexpr uint32_t kTeal = 0xff4d9f97, kGold = 0xffd9a441, kWell = 0xff1a1715;

// The pointer to member picks which control of OP1 to return; the processor keeps ownership, so
// the result must not outlive it.
Ctrl* op1 (VantuAudioProcessor& p, std::unique_ptr<Ctrl> OperatorControls::*member)
{
    return (p.operatorControls[0].*member).get();
}
} // namespace

TEST (DxWidgets, KnobGivesItsBandsToLabelValueAndSlider)
{
    VantuAudioProcessor p;
    struct Case
    {
        bool compact;
        int w, h;
        juce::Rectangle<int> slider;
    };
    // The label band takes 12 pixels and the value band 11, so a height of 66 leaves 43 for the
    // slider; a compact knob has no label band, so 38 leaves 27. When height runs short the slider
    // drops to 0 first, then the value shrinks, and at 8 pixels the label has all of it.
    const Case cases[] = {
        { false, 66, 66, { 0, 12, 66, 43 } },
        { true, 37, 38, { 0, 0, 37, 27 } },
        { false, 30, 20, { 0, 12, 30, 0 } },  // the value band takes what the label left
        { false, 30, 8, { 0, 8, 30, 0 } },
    };
    for (const auto& c : cases)
    {
        kvui::DxKnob knob (op1 (p, &OperatorControls::outputLevel), 99, "LEVEL", c.compact);
        knob.setBounds (0, 0, c.w, c.h);
        EXPECT_EQ (knob.slider.getBounds(), c.slider) << c.w << "x" << c.h;
    }
}

TEST (DxWidgets, LabelShrinksInHalfStepsDownToSeven)
{
    EXPECT_EQ (kvui::DxKnob::labelFontFor ("AMP", 58).getHeight(), 10.0f);
    EXPECT_EQ (kvui::DxKnob::labelFontFor ("A LABEL FAR TOO WIDE FOR ANY KNOB", 30).getHeight(), 7.0f);

    const juce::String label ("ALGORITHM");
    for (int width : { 45, 50, 55 })
    {
        // The font must be the largest half step that fits in width - 1 pixels: it fits itself,
        // while the same font half a point taller does not. At these three widths the answer lies
        // strictly between the limits 7 and 10.
        const auto font = kvui::DxKnob::labelFontFor (label, width);
        const float h = font.getHeight();
        EXPECT_GT (h, 7.0f);
        EXPECT_LT (h, 10.0f);
        EXPECT_EQ (h * 2.0f, std::round (h * 2.0f));
        EXPECT_LE (font.getStringWidthFloat (label), static_cast<float> (width - 1));
        EXPECT_GT (font.withHeight (h + 0.5f).getStringWidthFloat (label), static_cast<float> (width - 1));
    }
}

// Gold for a range below 0, its arc from the centre (the top); teal from the start otherwise.
TEST (DxWidgets, KnobBelowZeroIsGold)
{
    VantuAudioProcessor p;
    struct Case
    {
        double minimum, maximum, value;
        uint32_t top;  // pixel (35, 5) of a 70 x 52 slider
    };
    // A -7..7 arc starts at the top pixel, so both ends colour it gold. A 0..99 arc passes the top
    // on its way to 99 (teal) but has no length at 0, which leaves the well colour.
    const Case cases[] = { { -7, 7, 7, kGold }, { -7, 7, -7, kGold }, { 0, 99, 99, kTeal }, { 0, 99, 0, kWell } };
    for (const auto& c : cases)
    {
        kvui::DxKnob knob (nullptr, c.minimum, c.maximum, 1.0, {}, true);
        knob.slider.setBounds (0, 0, 70, 52);
        knob.slider.setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (pixel (uitest::snapshot (knob.slider), 35, 5), c.top) << c.minimum << " " << c.value;
    }
}

TEST (DxWidgets, KnobMovementIsOneGestureAndWritesTheByte)
{
    VantuAudioProcessor p;
    auto* detune = op1 (p, &OperatorControls::detune);
    kvui::DxKnob knob (detune, -7, 7, 1, {}, true);
    EXPECT_EQ (knob.slider.getComponentID(), "OP1 OSC DETUNE");
    EXPECT_EQ (knob.slider.getValue(), static_cast<double> (p.readVoiceByte (dx7::op::kDetune) - 7));

    uitest::Gestures gestures (p, detune->index);
    knob.slider.setValue (-3, juce::sendNotificationSync);
    // The byte holds value + 7, so -3 becomes 4. Operator blocks run backwards from OP6 at index
    // 0, which puts OP1 at index 5.
    EXPECT_EQ (p.readVoiceByte (dx7::operatorOffset (5) + dx7::op::kDetune), 4);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
}

TEST (DxWidgets, AReboundKnobLeavesTheOldControlWithoutWidget)
{
    VantuAudioProcessor p;
    auto* op1Rate = p.operatorControls[0].egRate[0].get();
    auto* op6Rate = p.operatorControls[5].egRate[0].get();
    p.writeVoiceByte (dx7::operatorOffset (0), 40);  // OP6 EG RATE 1
    {
        kvui::DxKnob knob (op1Rate, 99, "ATTACK");
        knob.setCtrl (op6Rate);
        EXPECT_EQ (op1Rate->slider, nullptr);
        EXPECT_EQ (op6Rate->slider, &knob.slider);
        EXPECT_EQ (knob.slider.getComponentID(), "OP6 EG RATE 1");
        EXPECT_EQ (knob.slider.getValue(), 40.0);

        // The old control changes and refreshes its widgets; as setCtrl has cleared its slider
        // pointer, the knob must keep OP6's 40.
        p.setParameter (op1Rate->index, 0.0f);
        op1Rate->refreshWidgets();
        EXPECT_EQ (knob.slider.getValue(), 40.0);

        knob.slider.setValue (60, juce::sendNotificationSync);
        EXPECT_EQ (p.readVoiceByte (dx7::operatorOffset (0)), 60);
        EXPECT_EQ (p.readVoiceByte (dx7::operatorOffset (5)), 0);
    }
    EXPECT_EQ (op6Rate->slider, nullptr);  // a knob that goes lets go
}

TEST (DxWidgets, ChoiceAndToggleSetTheirBytes)
{
    VantuAudioProcessor p;
    auto* wave = p.globalControls[globalctl::kLfoWave].get();
    kvui::DxChoice choice (wave, { "TRIANGLE", "SAW DOWN", "SAW UP", "SQUARE", "SINE", "S&HOLD" }, "WAVE");
    choice.setBounds (0, 0, 150, 40);
    EXPECT_EQ (choice.comboBox.getBounds(), juce::Rectangle<int> (0, 13, 150, 27));
    // Item IDs count from 1 because JUCE keeps 0 for no selection, so ID 6 is stored as byte 5.
    choice.comboBox.setSelectedId (6, juce::sendNotificationSync);
    EXPECT_EQ (p.readVoiceByte (dx7::global::kLfoWave), 5);

    auto* sync = p.globalControls[globalctl::kOscKeySync].get();
    p.writeVoiceByte (dx7::global::kOscillatorKeySync, 0);
    kvui::DxToggle toggle (sync, "OSC KEY SYNC", "OSC FREE RUN");
    toggle.setBounds (0, 0, 136, 26);
    EXPECT_EQ (toggle.button.getBounds(), toggle.getLocalBounds());
    EXPECT_FALSE (toggle.button.getToggleState());
    uitest::Gestures gestures (p, sync->index);
    toggle.button.setToggleState (true, juce::sendNotificationSync);  // what a click does
    EXPECT_EQ (p.readVoiceByte (dx7::global::kOscillatorKeySync), 1);
    EXPECT_EQ (gestures.begins, 1);

    kvui::DxToggle labelled (nullptr, "ON", "OFF", "SYNC");
    labelled.setBounds (0, 0, 60, 40);
    EXPECT_EQ (labelled.button.getBounds(), juce::Rectangle<int> (0, 13, 60, 27));
}

TEST (DxWidgets, AnOnToggleMovesItsText8PixelsRight)
{
    // Text keeps 4 pixels free at either side, and an on toggle adds 8 on the left: 48 - 12 - 4 =
    // 32. Sizes that would go negative, such as 10 - 16, become 0.
    EXPECT_EQ (kvui::LabelToggle::textArea (48, 24, false), juce::Rectangle<int> (4, 0, 40, 24));
    EXPECT_EQ (kvui::LabelToggle::textArea (48, 24, true), juce::Rectangle<int> (12, 0, 32, 24));
    EXPECT_EQ (kvui::LabelToggle::textArea (10, 24, true), juce::Rectangle<int> (12, 0, 0, 24));
    EXPECT_EQ (kvui::LabelToggle::textArea (6, -3, false), juce::Rectangle<int> (4, 0, 0, 0));
}
