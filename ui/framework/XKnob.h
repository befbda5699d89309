#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class VantuAudioProcessor;

namespace kvui
{
// A labelled rotary knob bound to one extended parameter: label on top, the processor's
// value text below. Every movement goes to the parameter's object, which tells the host as
// one gesture; a double-click (or Alt+click) returns the table default. 70 x 80 on a page.
// Message thread.
class XKnob : public juce::Component
{
public:
    // An empty label shows the parameter's name.
    XKnob (VantuAudioProcessor* processor, int parameterIndex, const juce::String& label);
    ~XKnob() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void parentHierarchyChanged() override;

    juce::Slider slider;
    const int parameterIndex;
    const juce::String label;

private:
    VantuAudioProcessor* const processor;

    JUCE_DECLARE_NON_COPYABLE (XKnob)
};
} // namespace kvui
