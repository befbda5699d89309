#pragma once

class Ctrl;

namespace juce
{
class Button;
class ComboBox;
class Slider;
}

namespace kvui
{
// A widget lets go of its parameter object: when the object still shows on this widget it
// forgets all its widgets; when it went on to another one, only this widget stops listening.
// Null does nothing. Message thread.
void releaseCtrl (Ctrl* control, juce::Slider& slider);
void releaseCtrl (Ctrl* control, juce::ComboBox& box);
void releaseCtrl (Ctrl* control, juce::Button& button);
} // namespace kvui
