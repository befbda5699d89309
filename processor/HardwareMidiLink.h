#pragma once

#include "MidiPorts.h"

#include "patches/Dx7Sysex.h"
#include "processor/core/MidiMessageQueue.h"
#include "processor/core/ReplySlot.h"
#include "processor/core/ShortMessageQueue.h"

#include <atomic>
#include <memory>

// The link to a hardware synthesizer that speaks DX7 SysEx: one MIDI input and one MIDI
// output chosen by device name. Devices open and close on the message thread. Received
// SysEx waits in a queue for the audio thread; messages to send wait for the message thread,
// which hands them to the output, so no thread that renders or edits ever waits on the
// device.
class HardwareMidiLink
{
public:
    HardwareMidiLink();
    ~HardwareMidiLink();

    HardwareMidiLink (const HardwareMidiLink&) = delete;
    HardwareMidiLink& operator= (const HardwareMidiLink&) = delete;

    // Message thread, before a device is opened: where devices come from (JUCE's by default).
    void setDeviceAccess (std::unique_ptr<MidiDeviceAccess> access);
    // Message thread: the receiver of input messages (the processor).
    void setCallback (juce::MidiInputCallback* receiver) noexcept { callback = receiver; }

    // Message thread. "None" or an empty name closes the side and is true; a name no device
    // has leaves the side closed with an empty name and is false.
    bool setInputDevice (const juce::String& name);
    bool setOutputDevice (const juce::String& name);
    // Message thread: stops and deletes the input, so that no callback arrives any more.
    void closeInput();

    juce::String getInputName() const { return inputName; }
    juce::String getOutputName() const { return outputName; }

    // Any thread.
    bool isOutputOpen() const noexcept { return outputOpen.load (std::memory_order_acquire); }
    int getChannel() const noexcept { return channel.load (std::memory_order_relaxed); }
    void setChannel (int sysexChannel) noexcept { channel.store (sysexChannel & 0x0F, std::memory_order_relaxed); }

    // Message thread: 2 when no output is open, else the message goes to the output and 0.
    int sendMessage (const juce::MidiMessage& message);

    // Any thread: a short message (a parameter change) for the output. Nothing is queued while
    // no output is open; false when it was not queued.
    bool queueMessage (const uint8_t* bytes, int size) noexcept;

    // The audio thread answers dump requests here: claim, fill, publish (ReplySlot). Claims
    // fail while no output is open or while the previous answer is still on its way.
    uint8_t* claimVoiceReply() noexcept { return isOutputOpen() ? voiceReply.claim() : nullptr; }
    void publishVoiceReply() noexcept { voiceReply.publish(); }
    uint8_t* claimCartridgeReply() noexcept { return isOutputOpen() ? cartridgeReply.claim() : nullptr; }
    void publishCartridgeReply() noexcept { cartridgeReply.publish(); }

    // Message thread: hands everything waiting to the output (or drops it when none is open).
    void flushOutput();

    // MIDI input thread: keeps a received SysEx message for the audio thread. Everything
    // else is dropped here: only SysEx is ever acted on from the hardware input.
    void receive (const juce::MidiMessage& message) noexcept;

    // Audio thread: each received message in arrival order, f (bytes, size).
    template <typename F>
    void takeReceived (F&& f) noexcept
    {
        int size = 0;
        while ((size = received.pop (receivedScratch)) > 0)
            f (static_cast<const uint8_t*> (receivedScratch), size);
    }

private:
    std::unique_ptr<MidiDeviceAccess> devices;
    std::unique_ptr<MidiInputPort> input;
    std::unique_ptr<MidiOutputPort> output;
    juce::String inputName, outputName;
    std::atomic<int> channel { 0 };
    std::atomic<bool> outputOpen { false };
    juce::MidiInputCallback* callback = nullptr;

    MidiMessageQueue received;
    uint8_t receivedScratch[MidiMessageQueue::kMaxMessageSize] {};
    ShortMessageQueue outgoing;
    ReplySlot<dx7sysex::kSingleVoiceDumpSize> voiceReply;
    ReplySlot<dx7sysex::kBulkDumpSize> cartridgeReply;
};
