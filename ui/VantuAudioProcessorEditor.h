#pragma once

#include "EditorServices.h"
#include "ui/library/DialogSlot.h"

#include "processor/EditorLink.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <cstdint>
#include <memory>

class VantuAudioProcessor;

namespace kvui
{
class AboutBox;
class KovraHeader;
class KovraPages;
class SettingsBox;
class WheelsPanel;
} // namespace kvui

// Kovra's editor window. It lays the whole interface out on a logical canvas of 866 x 758
// (664 without the on-screen keyboard) and scales it to the window: that scale is the zoom,
// kept by the processor and saved 1500 ms after its last change. It keeps every widget in
// step with the processor, takes the shortcuts and one dropped file, and plays the on-screen
// keyboard from the computer keyboard. Message thread.
class VantuAudioProcessorEditor : public juce::AudioProcessorEditor,
                                  public juce::Timer,
                                  public juce::FileDragAndDropTarget,
                                  public juce::KeyListener,
                                  public EditorLink
{
public:
    static constexpr int kTimerMs = 100;
    static constexpr uint32_t kZoomSaveDelayMs = 1500;
    static constexpr juce::int64 kTuningFileLimit = 16384;  // bytes of a dropped .scl or .kbm

    explicit VantuAudioProcessorEditor (VantuAudioProcessor* processor);
    ~VantuAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* originator) override;
    bool keyStateChanged (bool isKeyDown, juce::Component* originator) override;
    using juce::Component::keyPressed;
    using juce::Component::keyStateChanged;
    // Keys held on the on-screen keyboard are let go when the editor loses the focus.
    void focusLost (FocusChangeType) override;
    void focusOfChildComponentChanged (FocusChangeType) override;

    // EditorLink. The dialogs lie over the canvas, one at a time, the newest in front.
    void refreshAllControls() override;
    void showMidiLearnDialog (Ctrl* control) override;
    void resetZoom() override;
    void showWarning (const juce::String& title, const juce::String& message) override;
    void ask (const juce::MessageBoxOptions& box, std::function<void (int result)> answered) override;

    void showAboutBox();
    void showSettingsBox();
    void applyZoom();
    void openPatchFile (const juce::File& file);
    // The first file ends in .scl, .kbm, .syx, .kvb or .kvq, in any letter case.
    static bool hasSupportedExtension (const juce::StringArray& files);

    // The editor's clock (milliseconds, wrapping); the header's too.
    uint32_t millisecondCounter() const { return services.now(); }

    // The parts, for the header's callbacks, tests and the picture tool.
    kvui::KovraHeader* getHeader() const noexcept { return header.get(); }
    kvui::KovraPages* getPages() const noexcept { return pages.get(); }
    kvui::AboutBox* getAboutBox() const noexcept { return aboutBox.get(); }
    kvui::SettingsBox* getSettingsBox() const noexcept { return settingsBox.get(); }
    kvui::WheelsPanel* getWheels() const noexcept { return wheels.get(); }
    juce::MidiKeyboardComponent& getKeyboard() noexcept { return keyboard; }
    juce::Component& getCanvas() noexcept { return content; }
    kvui::DialogSlot& getDialogSlot() noexcept { return dialogSlot; }

private:
    // The canvas scaled to the window, the keyboard clear of the resize corner.
    void fitCanvas();
    // The window's scale became the zoom: stored in the processor and saved a little later.
    void noteWindowScale();
    void saveSettingsNow();
    void releaseHeldKeys();
    // A dialog over the visible canvas, in front, with the keyboard focus.
    void showDialog (std::unique_ptr<kvui::LibraryDialog> dialog);

    VantuAudioProcessor* const audioProcessor;
    const kvui::EditorServices services;

    juce::Component content;  // the logical canvas; its transform carries the zoom
    juce::MidiKeyboardComponent keyboard;
    std::unique_ptr<kvui::KovraHeader> header;
    std::unique_ptr<kvui::KovraPages> pages;
    std::unique_ptr<kvui::AboutBox> aboutBox;
    std::unique_ptr<kvui::SettingsBox> settingsBox;
    std::unique_ptr<kvui::WheelsPanel> wheels;
    std::unique_ptr<juce::TooltipWindow> tooltips;
    kvui::DialogSlot dialogSlot { content };  // a dialog over the canvas, gone with the editor

    bool constructed = false;   // no zoom bookkeeping while the window is first sized
    float savedZoom = -1.0f;    // the zoom last known to be in the settings file
    bool zoomSavePending = false;
    uint32_t zoomChangeTime = 0;  // of the newest change not yet saved
    int32_t lastProgram = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantuAudioProcessorEditor)
};
