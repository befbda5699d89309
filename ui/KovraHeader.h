#pragma once

#include "ArrowButton.h"
#include "DisplayMessages.h"
#include "StarButton.h"
#include "ui/look/Logo80s.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class VantuAudioProcessor;
class VantuAudioProcessorEditor;

namespace kvui
{
// The strip across the top of the editor (866 x 84): logo, page tabs, the green two-line
// display, the program selector, the favorite star, the DX/FMX mode and the SETUP and ABOUT
// buttons. A 15 Hz timer rebuilds the display from the processor. Message thread.
class KovraHeader : public juce::Component, public juce::Timer
{
public:
    static constexpr int kTimerHz = 15;
    static constexpr int kTabRadioGroup = 4242;

    KovraHeader (VantuAudioProcessor* processor, VantuAudioProcessorEditor* editor);
    ~KovraHeader() override;

    // Turns tab n on as a click does (its page shows); n outside the tabs, or the tab already
    // on, does nothing.
    void selectTab (int n);
    void showPresetMenu();
    // Program index (masked to 0..31) as the program buttons and the menu select it.
    void selectProgram (int index);
    // What the preset menu's answer does: a program, or a favorite of those it listed tried.
    void choosePresetMenuItem (int result, const juce::Array<juce::File>& favorites);
    // The star: the live sound into the favorites, or out of them.
    void toggleFavorite();

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

    // Called with a tab's index when that tab turns on.
    std::function<void (int)> onTabChange;

    const juce::String& getDisplayLine1() const noexcept { return lcdLine1; }
    const juce::String& getDisplayLine2() const noexcept { return lcdLine2; }

private:
    VantuAudioProcessor* const processor;
    VantuAudioProcessorEditor* const editor;

public:
    Logo80s logo;
    juce::OwnedArray<juce::TextButton> tabs;
    juce::TextButton prevButton { "<" };
    juce::TextButton nextButton { ">" };
    juce::TextButton dxButton { "A" };
    juce::TextButton fmxButton { "B" };
    juce::TextButton setupButton { "SETUP" };
    juce::TextButton aboutButton { "ABOUT" };
    ArrowButton presetButton;
    StarButton favoriteButton;

private:
    DisplayMessages messages;
    juce::String lcdLine1, lcdLine2;
    juce::String favoriteKey;  // the patch name the star last looked up

    JUCE_DECLARE_NON_COPYABLE (KovraHeader)
};
} // namespace kvui
