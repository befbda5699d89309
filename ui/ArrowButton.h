#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kvui
{
// A button face with a downward triangle: the header's preset menu. Message thread.
class ArrowButton : public juce::TextButton
{
public:
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
};
} // namespace kvui
