#pragma once

class Ctrl;
class VantuAudioProcessor;

namespace juce
{
class AudioProcessorEditor;
}

// What the processor and its parameter objects ask of the open editor. The editor (ui/)
// implements it; the processor reaches it through getEditorLink. Message thread.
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
};

// Message thread: a new editor for the processor, owned by the caller (defined with the
// editor, so the processor needs none of its headers).
juce::AudioProcessorEditor* createKovraEditor (VantuAudioProcessor& processor);
