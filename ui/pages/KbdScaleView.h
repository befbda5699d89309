#pragma once

#include "KeyScalingCurve.h"

#include <juce_gui_basics/juce_gui_basics.h>

class VantuAudioProcessor;

namespace kvui
{
// The selected operator's keyboard level scaling: its curve over the 88 keys, the break
// point's marker and its note. Message thread.
class KbdScaleView : public juce::Component
{
public:
    explicit KbdScaleView (VantuAudioProcessor* processor);

    void setOperator (int n);
    int getOperator() const noexcept { return op; }
    // The operator's scaling bytes as they are now.
    KeyScaling scaling() const noexcept;

    void paint (juce::Graphics&) override;

private:
    VantuAudioProcessor* const processor;
    int op = 1;

    JUCE_DECLARE_NON_COPYABLE (KbdScaleView)
};
} // namespace kvui
