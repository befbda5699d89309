#include "UiTestSupport.h"

#include "ui/KovraHeader.h"
#include "ui/KovraPages.h"
#include "ui/framework/DxKnob.h"
#include "ui/framework/XKnob.h"

#include "engine/params/Dx7VoiceLayout.h"
#include "engine/params/ExtendedParameters.h"

#include <gtest/gtest.h>

namespace
{
// A knob of the editor found by its parameter's name, shown on its page.
struct Knob
{
    juce::Slider* slider = nullptr;
    Ctrl* ctrl = nullptr;
    kvui::DxKnob* dx = nullptr;
    kvui::XKnob* x = nullptr;

    juce::String shown() const { return dx != nullptr ? dx->getShownText() : x->getShownText(); }
    juce::String bubble() const { return slider->getTextFromValue (slider->getValue()); }
};

Knob knobOf (uitest::EditorRig& rig, int page, const juce::String& name)
{
    rig.editor().getHeader()->selectTab (page);
    Knob k;
    k.slider = dynamic_cast<juce::Slider*> (uitest::findById (rig.editor(), name));
    if (k.slider == nullptr)
        return k;
    k.dx = dynamic_cast<kvui::DxKnob*> (k.slider->getParentComponent());
    k.x = dynamic_cast<kvui::XKnob*> (k.slider->getParentComponent());
    for (auto* c : rig.processor.controls)
        if (c->name == name)
            k.ctrl = c;
    return k;
}

void tick (uitest::EditorRig& rig)
{
    rig.editor().getPages()->timerCallback();
}

// Controller 20 on channel 1, learned for the control, moved to value through a block.
void moveLearnedController (VantuAudioProcessor& p, Ctrl& control, int value)
{
    constexpr int32_t kCode = (1 << 8) | 20;
    p.ccMap.set (kCode, &control);
    juce::AudioBuffer<float> audio (2, 64);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 20, value), 0);
    p.processBlock (audio, midi);
    p.serviceParameterRequests();  // what the processor's timer does
}
} // namespace

// Whatever moves a knob's value, the text under it shows it: a drag at every step, the
// host's automation and a learned controller by the page's next tick. The global knobs
// (CUTOFF, RESONANCE, VOLUME, TUNE) move no change counter, the others do.
TEST (Readouts, EveryKnobTextFollowsDragsHostAndControllers)
{
    uitest::EditorRig rig;
    auto& p = rig.processor;
    p.prepareToPlay (44100.0, 64);
    struct Case
    {
        int page;
        const char* name;
    };
    const Case cases[] = { { 5, "Cutoff" },          { 5, "Resonance" }, { 6, "Output" },
                           { 0, "MASTER TUNE ADJ" }, { 0, "TRANSPOSE" }, { 1, "Brightness" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto k = knobOf (rig, c.page, c.name);
        ASSERT_NE (k.slider, nullptr);
        ASSERT_NE (k.ctrl, nullptr);
        ASSERT_TRUE (k.dx != nullptr || k.x != nullptr);
        tick (rig);
        EXPECT_EQ (k.shown(), k.ctrl->getValueText());

        // A drag down, then up past the start, by mouse events.
        const auto start = k.ctrl->getValueText();
        const float cx = static_cast<float> (k.slider->getWidth()) / 2.0f, cy = static_cast<float> (k.slider->getHeight()) / 2.0f;
        k.slider->mouseDown (uitest::mouseAt (*k.slider, cx, cy));
        bool moved = false;
        for (float dy : { 20.0f, 40.0f, 10.0f, -30.0f, -60.0f })
        {
            k.slider->mouseDrag (uitest::mouseAt (*k.slider, cx, cy + dy));
            EXPECT_EQ (k.shown(), k.ctrl->getValueText()) << dy;
            EXPECT_EQ (k.bubble(), k.shown()) << dy;
            moved = moved || k.shown() != start;
        }
        k.slider->mouseUp (uitest::mouseAt (*k.slider, cx, cy - 60.0f));
        EXPECT_TRUE (moved);

        // The host's automation: within one tick.
        const auto before = k.shown();
        p.setParameter (k.ctrl->index, k.ctrl->getHostValue() < 0.5f ? 0.875f : 0.125f);
        ASSERT_NE (k.ctrl->getValueText(), before);
        tick (rig);
        EXPECT_EQ (k.shown(), k.ctrl->getValueText());
        EXPECT_EQ (k.bubble(), k.shown());

        // A learned controller: within one tick of the processor handing it over.
        const auto hosted = k.shown();
        moveLearnedController (p, *k.ctrl, 5);
        ASSERT_NE (k.ctrl->getValueText(), hosted);
        tick (rig);
        EXPECT_EQ (k.shown(), k.ctrl->getValueText());
    }
}

// The bubble beside a knob reads what its label reads: the value with its display offset,
// note name or unit, never the raw byte.
TEST (Readouts, TheHoverBubbleShowsTheLabelText)
{
    uitest::EditorRig rig;
    auto& p = rig.processor;
    p.writeVoiceByte (dx7::global::kTranspose, 24);
    p.writeVoiceByte (dx7::operatorOffset (5) + dx7::op::kBreakPoint, 39);
    p.writeVoiceByte (dx7::operatorOffset (5) + dx7::op::kEgLevel1, 87);
    p.writeVoiceByte (dx7::global::kAlgorithm, 4);
    p.setExtendedParameter (xparam::FCUT, 64);
    struct Case
    {
        int page;
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        { 0, "TRANSPOSE", "0" },         { 0, "OP1 BREAK POINT", "C3" }, { 0, "OP1 EG LEVEL 1", "87" },
        { 0, "ALGORITHM", "5" },         { 3, "Filter Cutoff", nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto k = knobOf (rig, c.page, c.name);
        ASSERT_NE (k.slider, nullptr);
        rig.editor().refreshAllControls();
        const auto expected = c.text != nullptr ? juce::String (c.text) : k.ctrl->getValueText();
        EXPECT_EQ (k.shown(), expected);
        EXPECT_EQ (k.bubble(), expected);
    }
}
