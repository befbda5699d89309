#pragma once

#include "processor/VantuAudioProcessor.h"
#include "ui/EditorServices.h"
#include "ui/VantuAudioProcessorEditor.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace uitest
{
// A real processor and its editor, opened as a host opens it, with the editor's clock and
// settings saves in the test's hands.
struct EditorRig
{
    // Sets the stored zoom and keyboard flag, then opens the editor.
    explicit EditorRig (float zoom = 1.0f, bool showKeyboard = true);
    ~EditorRig();

    void open();
    void close();
    bool isOpen() const noexcept { return window != nullptr; }
    VantuAudioProcessorEditor& editor() const;

    // The dialog shown over the editor's canvas and not yet answered, or null.
    kvui::LibraryDialog* dialog() const;
    // The title and message of that dialog, answered with its first button so that the next
    // one can be told from it; empty texts when none is shown.
    std::pair<juce::String, juce::String> takeDialog();

    VantuAudioProcessor processor;
    uint32_t clock = 100000;  // what the editor's clock reads
    int saves = 0;            // settings saves the editor asked for

private:
    kvui::ScopedEditorServices services;
    std::unique_ptr<juce::AudioProcessorEditor> window;
};

// The component painted alone into an image of its size, and one pixel of it (ARGB).
juce::Image snapshot (juce::Component& component);
uint32_t pixel (const juce::Image& image, int x, int y);
// Whether both images have the same size and every pixel alike.
bool sameImage (const juce::Image& a, const juce::Image& b);

// The host gestures (begin, end) of one parameter.
struct Gestures final : juce::AudioProcessorParameter::Listener
{
    Gestures (VantuAudioProcessor& processor, int hostIndex);
    ~Gestures() override;

    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override { (starting ? begins : ends)++; }

    juce::AudioProcessorParameter* parameter;
    int begins = 0, ends = 0;
};

// The first component below root (depth first) whose component ID is id, or null. A bound
// widget carries its parameter's name as its ID.
juce::Component* findById (juce::Component& root, const juce::String& id);

// The host parameter index of an extended parameter's object.
int hostIndexOfRow (const VantuAudioProcessor& processor, int row);

// A mouse event at (x, y) of the component, left button unless told otherwise, as the main
// mouse source gives it.
juce::MouseEvent mouseAt (juce::Component& component, float x, float y, int clicks = 1,
                          juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier);
} // namespace uitest
