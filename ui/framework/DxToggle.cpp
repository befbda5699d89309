/*
 * Joins a two-state button to a Ctrl for as long as the widget lives: the constructor binds the
 * button, followValue asks the object to refresh it, and the destructor lets it go.
 */
#include "DxToggle.h"

#include "CtrlRelease.h"
#include "ui/look/Fonts.h"
#include "ui/look/KovraLook.h"
#include "ui/look/Palette.h"

#include "processor/Ctrl.h"

namespace kvui
{
DxToggle::DxToggle (Ctrl* control, const juce::String& onText, const juce::String& offText, const juce::String& labelText)
    : button (onText, offText), label (labelText), ctrl (control)
{
    button.setClickingTogglesState (true);
    button.setLookAndFeel (&getSharedLook());
    addAndMakeVisible (button);
    if (ctrl != nullptr)
        ctrl->bind (&button);
}

DxToggle::~DxToggle()
{
    releaseCtrl (ctrl, button);
}

void DxToggle::followValue()
{
    // Acts only while the object still points at this button; one that has since been bound to
    // another button is left alone.
    if (ctrl != nullptr && ctrl->button == &button)
        ctrl->refreshWidgets();
}

void DxToggle::resized()
{
    auto r = getLocalBounds();
    // At a height of 40 a labelled button gets the lower 27 pixels; an unlabelled one fills the
    // component.
    if (label.isNotEmpty())
        r.removeFromTop (juce::jmin (kLabelHeight, r.getHeight()));
    button.setBounds (r);
}

void DxToggle::paint (juce::Graphics& g)
{
    if (label.isEmpty())
        return;
    g.setColour (Palette::text);
    g.setFont (Fonts::dxLabel());
    g.drawText (label, 0, 0, getWidth(), 12, juce::Justification::centred, true);
}
} // namespace kvui
