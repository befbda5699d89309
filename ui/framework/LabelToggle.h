#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kvui
{
// A text button that shows one text when on and another when off, on the look's button
// face; the lamp the look draws on an on button pushes the text 8 pixels to the right.
// Message thread.
class LabelToggle : public juce::TextButton
{
public:
    LabelToggle (const juce::String& onText, const juce::String& offText);

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // Where the text goes in a button of w x h.
    static juce::Rectangle<int> textArea (int w, int h, bool on);

    const juce::String onText, offText;

    JUCE_DECLARE_NON_COPYABLE (LabelToggle)
};
} // namespace kvui
