#include "MidiCCListener.h"

#include "processor/Ctrl.h"
#include "processor/VantuAudioProcessor.h"

MidiCCListener::MidiCCListener (VantuAudioProcessor& p, Ctrl& c, std::function<void()> save)
    : kvui::LibraryDialog ({}, "Mapping: " + c.name + ", waiting for a MIDI controller (CC) message...", Icon::info),
      processor (p),
      ctrl (c),
      saveSettings (std::move (save))
{
    addButton ("CANCEL", kCancelled, juce::KeyPress (juce::KeyPress::escapeKey));

    // Reset first, so that even the controller moved last is learned when it moves again;
    // the reset's own notice comes later and is no code.
    processor.lastCcValue = -1;
    processor.lastCcValue.addListener (this);
}

MidiCCListener::~MidiCCListener()
{
    processor.lastCcValue.removeListener (this);
}

void MidiCCListener::valueChanged (juce::Value& value)
{
    const int code = value.getValue();
    // Hidden, it has answered or another dialog took its place.
    if (! isVisible() || ! ControllerMap<Ctrl>::isValidCode (code))
        return;
    processor.ccMap.set (code, &ctrl);  // replaces the code's earlier parameter
    saveSettings();
    answer (kLearned);
}
