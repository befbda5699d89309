#pragma once

#include "ValueReadout.h"

#include <juce_gui_basics/juce_gui_basics.h>

class VantuAudioProcessor;

namespace kvui
{
// A labelled rotary knob bound to one extended parameter: label on top, the processor's
// value text below. Every movement goes to the parameter's object, which tells the host as
// one gesture; a double-click (or Alt+click) returns the table default. 70 x 80 on a page.
// The value text follows every change of the value (ValueReadout), and the slider's pop-up
// bubble shows the same text. Message thread.
class XKnob : public juce::Component, public ValueReadout
{
public:
    // An empty label shows the parameter's name.
    XKnob (VantuAudioProcessor* processor, int parameterIndex, const juce::String& label);
    ~XKnob() override;

    // The slider at the processor's value, unless the mouse holds it, and its value text.
    void followValue() override;
    // The value text as painted.
    const juce::String& getShownText() const noexcept { return shownText; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void parentHierarchyChanged() override;

    juce::Slider slider;
    const int parameterIndex;
    const juce::String label;

private:
    int value() const;
    // The value text of the processor's value, repainted when it differs from the one shown.
    void showValueText();

    VantuAudioProcessor* const processor;
    juce::String shownText;

    JUCE_DECLARE_NON_COPYABLE (XKnob)
};
} // namespace kvui
