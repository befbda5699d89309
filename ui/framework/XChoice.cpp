/*
 * Builds a combo box from the range of an extended parameter and keeps it on the processor's
 * value. An item id is the value shifted so that the minimum becomes 1, and the constructor and
 * followValue must use the same shift. The box is bound to the parameter's Ctrl, while followValue
 * reads the processor directly.
 */
#include "XChoice.h"

#include "CtrlRelease.h"
#include "ExtendedControlBinding.h"
#include "ui/look/Fonts.h"
#include "ui/look/KovraLook.h"
#include "ui/look/Palette.h"

#include "engine/params/ExtendedParameters.h"
#include "patches/ExtendedParameterText.h"
#include "processor/VantuAudioProcessor.h"

namespace kvui
{
namespace
{
constexpr int kLabelHeight = 14;
}

XChoice::XChoice (VantuAudioProcessor* p, int index, const juce::String& labelText)
    : parameterIndex (index), label (labelText.isNotEmpty() ? labelText : juce::String (getExtendedParameterInfo (index).name)),
      processor (p)
{
    const auto& row = getExtendedParameterInfo (index);
    for (int v = row.minValue; v <= row.maxValue; ++v)
    {
        char text[64] {};
        formatExtendedParameterValue (index, v, text, static_cast<int> (sizeof text));
        // Ids start at 1 because a ComboBox uses 0 for no selection: a range of -2..2 gives ids
        // 1..5, and value 0 is id 3.
        comboBox.addItem (juce::String (text), v - row.minValue + 1);
    }
    comboBox.setLookAndFeel (&getSharedLook());
    addAndMakeVisible (comboBox);
    if (auto* control = extendedControl (processor, index))
        control->bind (&comboBox);
}

XChoice::~XChoice()
{
    releaseCtrl (extendedControl (processor, parameterIndex), comboBox);
}

void XChoice::followValue()
{
    if (processor == nullptr)
        return;
    const int id = processor->getExtendedParameter (parameterIndex) - getExtendedParameterInfo (parameterIndex).minValue + 1;
    // Sent without notification, so that following a value is not taken for a choice by the user.
    if (id != comboBox.getSelectedId())
        comboBox.setSelectedId (id, juce::dontSendNotification);
}

void XChoice::resized()
{
    comboBox.setBounds (getLocalBounds().withTrimmedTop (kLabelHeight));
}

void XChoice::paint (juce::Graphics& g)
{
    g.setColour (Palette::text);
    g.setFont (Fonts::label());
    g.drawText (label, 2, 0, getWidth(), 13, juce::Justification::centredLeft, true);
}
} // namespace kvui
