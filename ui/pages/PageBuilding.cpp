/*
 * Makes knobs and text labels for pages and hands them over as unique pointers, so the page that
 * adds them decides where they live.
 */
#include "PageBuilding.h"

#include "processor/VantuAudioProcessor.h"

namespace kvui
{
std::unique_ptr<DxKnob> unitKnob (VantuAudioProcessor* p, int control, const char* label)
{
    // The processor is tested before its control array is indexed; a null one gives a knob without
    // a control.
    return std::make_unique<DxKnob> (p != nullptr ? p->globalControls[control].get() : nullptr, 0.0, 1.0, 0.0, label);
}

std::unique_ptr<juce::Label> makeNote (const juce::String& text, const juce::Font& font, juce::Colour colour,
                                       juce::Justification justification)
{
    auto label = std::make_unique<juce::Label>();
    label->setText (text, juce::dontSendNotification);
    label->setFont (font);
    label->setJustificationType (justification);
    label->setColour (juce::Label::textColourId, colour);
    label->setInterceptsMouseClicks (false, false);
    return label;
}
} // namespace kvui
