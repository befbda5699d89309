#pragma once

#include "LabelToggle.h"

#include "ValueReadout.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Ctrl;

namespace kvui
{
// An on/off button bound to one parameter object: a click toggles it and the object sets
// the parameter (on = 1) and tells the host. An optional label sits above it. Message thread.
class DxToggle : public juce::Component, public ValueReadout
{
public:
    static constexpr int kLabelHeight = 13;

    DxToggle (Ctrl* control, const juce::String& onText, const juce::String& offText, const juce::String& label = {});
    ~DxToggle() override;

    Ctrl* getCtrl() const noexcept { return ctrl; }

    // The widget shows the object's value.
    void followValue() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    LabelToggle button;
    const juce::String label;

private:
    Ctrl* const ctrl;

    JUCE_DECLARE_NON_COPYABLE (DxToggle)
};
} // namespace kvui
