/*
 * Draws a label above a combo box and ties the box to one parameter object at a time, releasing
 * the old object before binding the next.
 */
#include "DxChoice.h"

#include "CtrlRelease.h"
#include "ui/look/Fonts.h"
#include "ui/look/KovraLook.h"
#include "ui/look/Palette.h"

#include "processor/Ctrl.h"

namespace kvui
{
DxChoice::DxChoice (Ctrl* control, const juce::StringArray& items, const juce::String& labelText) : label (labelText)
{
    // Ids start at 1 because a combo box reserves 0 for no selection.
    comboBox.addItemList (items, 1);
    comboBox.setLookAndFeel (&getSharedLook());
    addAndMakeVisible (comboBox);
    setCtrl (control);
}

DxChoice::~DxChoice()
{
    releaseCtrl (ctrl, comboBox);
}

void DxChoice::setCtrl (Ctrl* control)
{
    releaseCtrl (ctrl, comboBox);
    ctrl = control;
    if (ctrl != nullptr)
        ctrl->bind (&comboBox);
}

void DxChoice::followValue()
{
    // An object since bound to another box is left alone.
    if (ctrl != nullptr && ctrl->comboBox == &comboBox)
        ctrl->refreshWidgets();
}

void DxChoice::resized()
{
    auto r = getLocalBounds();
    r.removeFromTop (juce::jmin (kLabelHeight, r.getHeight()));
    comboBox.setBounds (r);
}

void DxChoice::paint (juce::Graphics& g)
{
    g.setColour (Palette::text);
    g.setFont (Fonts::dxLabel());
    g.drawText (label, 2, 0, getWidth(), 12, juce::Justification::centredLeft, true);
}
} // namespace kvui
