#pragma once

#include "ui/library/LibraryDialog.h"

#include <functional>

class Ctrl;
class VantuAudioProcessor;

// The controller-learning dialog: "Mapping: <name>, waiting for a MIDI controller (CC)
// message..." with a "CANCEL" button, drawn like the BANKS page's dialogs over a dimmed
// editor that it keeps from being clicked. The first controller code the processor records
// after it opened is mapped to the parameter (replacing that code's earlier parameter), the
// settings are saved and the dialog answers 0; CANCEL (or Escape) answers -1 and learns
// nothing. The editor owns it and ends it: once it answered, was replaced (hidden) or is gone,
// nothing is learned. Message thread.
class MidiCCListener final : public kvui::LibraryDialog,
                             private juce::Value::Listener
{
public:
    static constexpr int kLearned = 0;
    static constexpr int kCancelled = -1;

    MidiCCListener (VantuAudioProcessor& processor, Ctrl& ctrl, std::function<void()> saveSettings);
    ~MidiCCListener() override;

    Ctrl& getCtrl() const noexcept { return ctrl; }

private:
    void valueChanged (juce::Value& value) override;

    VantuAudioProcessor& processor;
    Ctrl& ctrl;
    const std::function<void()> saveSettings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiCCListener)
};
