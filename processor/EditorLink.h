#pragma once

#include <functional>

class Ctrl;
class VantuAudioProcessor;

namespace juce
{
class AudioProcessorEditor;
class MessageBoxOptions;
class String;
} // namespace juce

// What the processor and its parameter objects ask of the open editor. The editor (ui/)
// implements it; the processor reaches it through getEditorLink. Everything it shows lies
// inside the editor, never in a window of its own: a plug-in must open no desktop window,
// and a host may run without a display. Message thread.
class EditorLink
{
public:
    virtual ~EditorLink() = default;

    // Every widget shows the processor's values again; the visible page and the header too.
    virtual void refreshAllControls() = 0;
    // The controller-learning dialog for one parameter object (a widget's context menu).
    virtual void showMidiLearnDialog (Ctrl* control) = 0;
    // Zoom 1.0, saved, and the window sized to it (a widget's context menu).
    virtual void resetZoom() = 0;
    // A warning with its title, message and one "OK"; returns at once.
    virtual void showWarning (const juce::String& title, const juce::String& message) = 0;
    // A question with the box's icon, title, message and buttons; returns at once. `answered`
    // gets the result JUCE's boxes give for the button pressed (one button: 0; two: 1, 0;
    // three: 1, 2, 0), and is never called when the editor closes first.
    virtual void ask (const juce::MessageBoxOptions& box, std::function<void (int result)> answered) = 0;
};

// Message thread: a new editor for the processor, owned by the caller (defined with the
// editor, so the processor needs none of its headers).
juce::AudioProcessorEditor* createKovraEditor (VantuAudioProcessor& processor);
