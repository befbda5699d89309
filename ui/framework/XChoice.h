#pragma once

#include "ValueReadout.h"

#include <juce_gui_basics/juce_gui_basics.h>

class VantuAudioProcessor;

namespace kvui
{
// A labelled combo box bound to one extended parameter, one item per value: item id
// v - minimum + 1 shows the value text of v. 38 high on a page (label 14, box 24). Message
// thread.
class XChoice : public juce::Component, public ValueReadout
{
public:
    // An empty label shows the parameter's name.
    XChoice (VantuAudioProcessor* processor, int parameterIndex, const juce::String& label);
    ~XChoice() override;

    // The box selects the processor's value.
    void followValue() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::ComboBox comboBox;
    const int parameterIndex;
    const juce::String label;

private:
    VantuAudioProcessor* const processor;

    JUCE_DECLARE_NON_COPYABLE (XChoice)
};
} // namespace kvui
