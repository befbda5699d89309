#pragma once

class VantuAudioProcessor;

namespace juce
{
class ComboBox;
class Slider;
}

namespace kvui
{
// A widget to the processor's object of one extended parameter, and back. Letting go only
// detaches when the object is still bound to that widget, so a widget that goes first never
// leaves the object pointing at it. Message thread.
void bindExtendedControl (VantuAudioProcessor* processor, int parameterIndex, juce::Slider& slider);
void bindExtendedControl (VantuAudioProcessor* processor, int parameterIndex, juce::ComboBox& box);
void releaseExtendedControl (VantuAudioProcessor* processor, int parameterIndex, const juce::Slider& slider);
void releaseExtendedControl (VantuAudioProcessor* processor, int parameterIndex, const juce::ComboBox& box);
} // namespace kvui
