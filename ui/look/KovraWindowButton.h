#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kvui
{
// A title-bar button of a document window drawn with the look: close (an X), minimise (a
// line) or maximise (a square). Message thread.
class KovraWindowButton : public juce::Button
{
public:
    explicit KovraWindowButton (int type);

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    const int buttonType;  // juce::DocumentWindow::TitleBarButtons: 1 minimise, 2 maximise, 4 close
};
} // namespace kvui
