#pragma once

#include "ValueReadout.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Ctrl;

namespace kvui
{
// A labelled combo box bound to one parameter object, item i (id i + 1) standing for the DX
// value i; a choice reaches the object, which tells the host. Message thread.
class DxChoice : public juce::Component, public ValueReadout
{
public:
    static constexpr int kLabelHeight = 13;

    DxChoice (Ctrl* control, const juce::StringArray& items, const juce::String& label);
    ~DxChoice() override;

    // Binds the box to another object (null: none); the old one keeps no widget.
    void setCtrl (Ctrl* control);
    Ctrl* getCtrl() const noexcept { return ctrl; }

    // The widget shows the object's value.
    void followValue() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::ComboBox comboBox;
    const juce::String label;

private:
    Ctrl* ctrl = nullptr;

    JUCE_DECLARE_NON_COPYABLE (DxChoice)
};
} // namespace kvui
