/*
 * Undoes the binding between a widget and its control. Each overload passes on the widget the
 * control holds for that kind, and the shared template decides between a full detach and removing
 * the listeners.
 */
#include "CtrlRelease.h"

#include "processor/Ctrl.h"

namespace kvui
{
namespace
{
template <typename Widget>
void release (Ctrl* control, Widget& widget, Widget* bound)
{
    if (control == nullptr)
        return;
    if (bound == &widget)
    {
        control->detachWidgets();
        return;
    }
    // The control now holds another widget, which detachWidgets would cut off too.
    widget.removeListener (control);
    widget.removeMouseListener (control);
}
} // namespace

void releaseCtrl (Ctrl* control, juce::Slider& slider)
{
    release (control, slider, control != nullptr ? control->slider : nullptr);
    if (control != nullptr)
        slider.textFromValueFunction = nullptr;  // it calls into the control
}

void releaseCtrl (Ctrl* control, juce::ComboBox& box)
{
    release (control, box, control != nullptr ? control->comboBox : nullptr);
}

void releaseCtrl (Ctrl* control, juce::Button& button)
{
    release (control, button, control != nullptr ? control->button : nullptr);
}
} // namespace kvui
