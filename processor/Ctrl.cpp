/*
 * Turns widget movements into host parameter gestures and gives default conversions between values
 * and text. The callbacks reduce a widget's state to 0..1 and pass it to notifyHost, which leaves
 * the sound data alone: the change comes back through the host parameter. bind and detachWidgets
 * belong together, because binding leaves this object registered on a widget it does not own.
 */
#include "Ctrl.h"

#include "CtrlMenu.h"
#include "VantuAudioProcessor.h"
#include "processor/core/HostValues.h"

Ctrl::Ctrl (const juce::String& parameterName) : name (parameterName) {}

void Ctrl::sliderValueChanged (juce::Slider* s)
{
    notifyHost (static_cast<float> (s->getValue()));
}

// Only DX and extended parameters are bound to combo boxes; any other sends the position of
// the selected item among the items.
void Ctrl::comboBoxChanged (juce::ComboBox* box)
{
    const int items = box->getNumItems();
    const int selected = box->getSelectedItemIndex();
    // The third of five items has index 2 and sends 2 / 4 = 0.5. No selection (index -1) or a
    // single item sends 0, so the divisor is never 0.
    notifyHost (items > 1 && selected > 0 ? static_cast<float> (selected) / static_cast<float> (items - 1) : 0.0f);
}

void Ctrl::buttonClicked (juce::Button* b)
{
    notifyHost (b->getToggleState() ? 1.0f : 0.0f);
}

juce::String Ctrl::getTextFromValue (double position) const
{
    return getTextForHostValue (static_cast<float> (position));
}

void Ctrl::mouseEnter (const juce::MouseEvent&)
{
    updateStatusText();
}

// A popup-menu click on a bound widget, or on a part of it such as a slider's text box, opens
// the parameter's menu.
void Ctrl::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isPopupMenu())
        return;
    // Kinds with no widget bound are null here. Clicks on child components arrive because bind
    // registers for nested components too.
    for (juce::Component* widget : { static_cast<juce::Component*> (slider), static_cast<juce::Component*> (button),
                                     static_cast<juce::Component*> (comboBox) })
        if (widget != nullptr && (widget == e.eventComponent || widget->isParentOf (e.eventComponent)))
        {
            ctrlmenu::show (*this, *widget);
            return;
        }
}

juce::String Ctrl::getTextForHostValue (float) const
{
    return getValueText();
}

float Ctrl::getHostValueForText (const juce::String& text) const
{
    return hostvalue::clampUnit (text.getFloatValue());
}

void Ctrl::bind (juce::Slider* widget)
{
    slider = widget;
    // The widget takes the current value before this object listens to it, so binding sends no
    // gesture.
    refreshWidgets();
    widget->addListener (this);
    widget->addMouseListener (this, true);
    widget->setVelocityModeParameters (0.1, 1, 0.05, true, juce::ModifierKeys::shiftModifier);
    widget->setComponentID (name);
    // The lambda holds this, so detachWidgets has to clear it before this object goes away.
    widget->textFromValueFunction = [this] (double position) { return getTextFromValue (position); };
    widget->setWantsKeyboardFocus (true);
}

void Ctrl::bind (juce::Button* widget)
{
    button = widget;
    refreshWidgets();
    widget->setComponentID (name);
    widget->addListener (this);
    widget->addMouseListener (this, true);
}

void Ctrl::bind (juce::ComboBox* widget)
{
    comboBox = widget;
    refreshWidgets();
    widget->setComponentID (name);
    widget->addListener (this);
    widget->addMouseListener (this, true);
}

// Must run while the bound widgets still exist. It leaves the pointers null, so a second call does
// nothing.
void Ctrl::detachWidgets()
{
    if (slider != nullptr)
    {
        slider->removeListener (this);
        slider->removeMouseListener (this);
        slider->textFromValueFunction = nullptr;
        slider = nullptr;
    }
    if (button != nullptr)
    {
        button->removeListener (this);
        button->removeMouseListener (this);
        button = nullptr;
    }
    if (comboBox != nullptr)
    {
        comboBox->removeListener (this);
        comboBox->removeMouseListener (this);
        comboBox = nullptr;
    }
}

void Ctrl::notifyHost (float normalized)
{
    if (processor == nullptr)
        return;
    // An index outside the list, such as the initial -1, yields null and nothing is sent.
    if (auto* parameter = processor->getParameters()[index])
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (hostvalue::clampUnit (normalized));
        parameter->endChangeGesture();
    }
}
