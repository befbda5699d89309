#pragma once

#include "ValueReadout.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Ctrl;

namespace kvui
{
// A rotary knob bound to one parameter object (a DX7 voice byte, a global value or an
// extended parameter): its label on top, the object's value text below. Every movement goes
// to the object, which tells the host as one gesture; the knob writes nothing itself. A
// compact knob has no label band. A minimum below 0 makes a gold knob whose arc starts at
// the centre. The value text follows every change of the value (ValueReadout), and the
// slider's pop-up bubble shows the same text. Message thread.
class DxKnob : public juce::Component, public ValueReadout
{
public:
    static constexpr int kLabelHeight = 12;
    static constexpr int kValueHeight = 11;

    // The slider runs minimum..maximum in steps of interval (0: continuous), in the object's
    // display units (a DX value plus its display offset). A null control binds nothing.
    DxKnob (Ctrl* control, double minimum, double maximum, double interval, const juce::String& label,
            bool compact = false);
    // 0..maximum in steps of 1.
    DxKnob (Ctrl* control, int maximum, const juce::String& label, bool compact = false);
    ~DxKnob() override;

    // Binds the knob to another object (null: none); the old one keeps no widget.
    void setCtrl (Ctrl* control);
    Ctrl* getCtrl() const noexcept { return ctrl; }

    // The slider at the object's value, unless the mouse holds it, and its value text.
    void followValue() override;
    // The value text as painted.
    const juce::String& getShownText() const noexcept { return shownText; }

    void parentHierarchyChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // The label's font: bold 10, lowered by 0.5 while the text is wider than the knob less
    // one pixel, down to a height of 7.
    static juce::Font labelFontFor (const juce::String& label, int knobWidth);

    juce::Slider slider;
    const juce::String label;
    const bool compact;

private:
    // The object's value text, repainted when it differs from the one shown.
    void showValueText();

    Ctrl* ctrl = nullptr;
    juce::String shownText;

    JUCE_DECLARE_NON_COPYABLE (DxKnob)
};
} // namespace kvui
