#pragma once

#include "Overlay.h"

#include <functional>

class VantuAudioProcessor;

namespace kvui
{
// The engines by type (0-2), as SETUP lists and describes them.
inline const char* const dspTypeNames[] = { "Integer Clean", "Integer Emulation", "Integer 8bit" };
inline const char* const dspTypeDescriptions[] = {
    "24-bit fixed point FM, clean and precise.\nRecommended for new sounds.",
    "Emulation of the 1983 DX7 converter and\nlog-domain operators (12-bit character).",
    "8-bit sound chip style (OPL-like)\nquantised operators.",
};

// The SETUP overlay over the whole canvas: the engine every voice plays, kept in the plug-in
// state and the settings file. Message thread.
class SettingsBox : public Overlay
{
public:
    static constexpr float kDimming = 0.55f;

    // saveSettings writes the settings file (the editor's own seam for it).
    SettingsBox (VantuAudioProcessor* p, std::function<void()> saveSettings);

    // Selects the processor's engine again, without choosing it; the editor calls it before
    // showing the box.
    void refresh();

    // The description of the engine shown, read from the processor at every paint.
    juce::String description() const;

    void paint (juce::Graphics&) override;
    void resized() override;
    // A click outside the panel closes the box; one on the panel does nothing.
    void mouseDown (const juce::MouseEvent&) override;

    juce::ComboBox dspTypeBox;  // item id = engine type + 1
    juce::TextButton closeButton { "CLOSE" };

private:
    void chooseEngine();
    int shownType() const;

    VantuAudioProcessor* const processor;
    const std::function<void()> saveSettings;
};
} // namespace kvui
