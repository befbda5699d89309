#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kvui
{
// The header's favorite star on a button face: filled gold while favorite is set, else an
// outline. Message thread.
class StarButton : public juce::TextButton
{
public:
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    bool favorite = false;
};
} // namespace kvui
