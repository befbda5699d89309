#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

// The hardware MIDI ports behind a seam: the plug-in opens JUCE's devices, tests give a fake.
// Everything here is called on the message thread.

// An open output. `send` hands the message on and returns at once; it never waits for the
// message's time on the wire (a 32-voice dump takes over a second at MIDI speed).
class MidiOutputPort
{
public:
    virtual ~MidiOutputPort() = default;
    virtual void send (const juce::MidiMessage& message) = 0;
};

// An open input; once started it calls its callback on its own thread.
class MidiInputPort
{
public:
    virtual ~MidiInputPort() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
};

// The devices of the machine. On a machine without a MIDI system (no ALSA sequencer) the
// lists are empty and nothing opens.
class MidiDeviceAccess
{
public:
    virtual ~MidiDeviceAccess() = default;
    virtual juce::StringArray inputNames() = 0;
    virtual juce::StringArray outputNames() = 0;
    // Null when the device at that position of the list cannot be opened.
    virtual std::unique_ptr<MidiInputPort> openInput (int position, juce::MidiInputCallback& callback) = 0;
    virtual std::unique_ptr<MidiOutputPort> openOutput (int position) = 0;
};

// JUCE's MidiInput and MidiOutput.
std::unique_ptr<MidiDeviceAccess> makeJuceMidiDeviceAccess();
