#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Ctrl;
class VantuAudioProcessor;

// The controller-learning dialog: "Mapping: <name>, waiting for a MIDI controller (CC)
// message..." with a "CANCEL" button, laid over the component that hosts it (the editor) as
// a child of it, never modal, so the rest of the editor and every other instance's editor
// stay usable. The first controller code the processor records after it opened is mapped to
// the parameter, the settings are saved and the dialog closes. It owns itself: it goes when
// it closes, when another dialog opens on the same host, or with the host. Message thread.
class MidiCCListener final : public juce::Component,
                             private juce::Value::Listener,
                             private juce::ComponentListener
{
public:
    // Opens the dialog for `ctrl` over `host`, closing one already there. The reference stays
    // valid until the dialog closes.
    static MidiCCListener& open (juce::Component& host, VantuAudioProcessor& processor, Ctrl& ctrl);

    ~MidiCCListener() override;

    const juce::String& getMessage() const noexcept { return message; }
    Ctrl& getCtrl() const noexcept { return ctrl; }
    // As the CANCEL button: closes without learning.
    void cancel();

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    MidiCCListener (juce::Component& host, VantuAudioProcessor& processor, Ctrl& ctrl);

    void valueChanged (juce::Value& value) override;
    void componentBeingDeleted (juce::Component& component) override;
    // Stops listening and hides; the dialog is deleted from the message loop (or with the
    // host, should that go first).
    void close();

    juce::Component& host;
    VantuAudioProcessor& processor;
    Ctrl& ctrl;
    const juce::String message;
    juce::TextButton cancelButton { "CANCEL" };
    bool listening = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiCCListener)
};
