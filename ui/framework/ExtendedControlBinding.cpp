#include "ExtendedControlBinding.h"

#include "processor/VantuAudioProcessor.h"

namespace kvui
{
namespace
{
CtrlX* controlOf (VantuAudioProcessor* processor, int parameterIndex)
{
    if (processor == nullptr || ! juce::isPositiveAndBelow (parameterIndex, xparam::kNumRows))
        return nullptr;
    return processor->extendedControls[parameterIndex].get();
}
} // namespace

void bindExtendedControl (VantuAudioProcessor* processor, int parameterIndex, juce::Slider& slider)
{
    if (auto* c = controlOf (processor, parameterIndex))
        c->bind (&slider);
}

void bindExtendedControl (VantuAudioProcessor* processor, int parameterIndex, juce::ComboBox& box)
{
    if (auto* c = controlOf (processor, parameterIndex))
        c->bind (&box);
}

void releaseExtendedControl (VantuAudioProcessor* processor, int parameterIndex, const juce::Slider& slider)
{
    if (auto* c = controlOf (processor, parameterIndex); c != nullptr && c->slider == &slider)
        c->detachWidgets();
}

void releaseExtendedControl (VantuAudioProcessor* processor, int parameterIndex, const juce::ComboBox& box)
{
    if (auto* c = controlOf (processor, parameterIndex); c != nullptr && c->comboBox == &box)
        c->detachWidgets();
}
} // namespace kvui
