#pragma once

#include "processor/VantuAudioProcessor.h"
#include "ui/EditorServices.h"
#include "ui/VantuAudioProcessorEditor.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace uitest
{
// A real processor and its editor, opened as a host opens it, with the editor's clock,
// settings saves and warning boxes in the test's hands.
struct EditorRig
{
    // Sets the stored zoom and keyboard flag, then opens the editor.
    explicit EditorRig (float zoom = 1.0f, bool showKeyboard = true);
    ~EditorRig();

    void open();
    void close();
    bool isOpen() const noexcept { return window != nullptr; }
    VantuAudioProcessorEditor& editor() const;

    VantuAudioProcessor processor;
    uint32_t clock = 100000;  // what the editor's clock reads
    int saves = 0;            // settings saves the editor asked for
    std::vector<std::pair<juce::String, juce::String>> warnings;  // title, message

private:
    kvui::ScopedEditorServices services;
    std::unique_ptr<juce::AudioProcessorEditor> window;
};

// The component painted alone into an image of its size, and one pixel of it (ARGB).
juce::Image snapshot (juce::Component& component);
uint32_t pixel (const juce::Image& image, int x, int y);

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

// The host parameter index of an extended parameter's object.
int hostIndexOfRow (const VantuAudioProcessor& processor, int row);

// A mouse event at (x, y) of the component, left button unless other modifiers are given,
// as the main mouse source gives it.
juce::MouseEvent mouseAt (juce::Component& component, float x, float y, int clicks = 1,
                          juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier);
} // namespace uitest
