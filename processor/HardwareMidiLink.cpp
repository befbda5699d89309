/*
 * Links the plug-in to one MIDI input and one MIDI output device. Outgoing short messages wait in
 * a queue and dump replies in their own holders until flushOutput sends them; incoming SysEx is
 * put in a queue of its own. Choosing a device closes the old one first, so a failed choice leaves
 * none open.
 */
#include "HardwareMidiLink.h"

HardwareMidiLink::HardwareMidiLink() : devices (makeJuceMidiDeviceAccess()) {}

// The input goes first, so that no callback arrives while the rest is torn down.
HardwareMidiLink::~HardwareMidiLink()
{
    closeInput();
    outputOpen.store (false);
    output.reset();
}

void HardwareMidiLink::setDeviceAccess (std::unique_ptr<MidiDeviceAccess> access)
{
    // Null is ignored and the present access kept, because the device setters use it without a
    // check.
    if (access != nullptr)
        devices = std::move (access);
}

void HardwareMidiLink::closeInput()
{
    if (input != nullptr)
    {
        input->stop();
        input.reset();
    }
}

bool HardwareMidiLink::setInputDevice (const juce::String& name)
{
    closeInput();
    // With no callback to receive messages nothing is opened, yet the call counts as successful.
    if (callback == nullptr)
        return true;
    if (name.isEmpty() || name == "None")
    {
        inputName = {};
        return true;
    }
    // Devices open by position, so the name is looked up in a fresh list each time.
    const int position = devices->inputNames().indexOf (name);
    if (position < 0)
    {
        inputName = {};
        return false;
    }
    input = devices->openInput (position, *callback);
    if (input == nullptr)
        return false;
    inputName = name;
    input->start();
    return true;
}

bool HardwareMidiLink::setOutputDevice (const juce::String& name)
{
    // Cleared before the device goes, so queueMessage refuses messages during the change; it is
    // set again only once the new output is open.
    outputOpen.store (false, std::memory_order_release);
    output.reset();
    if (name.isEmpty() || name == "None")
    {
        outputName = {};
        return true;
    }
    const int position = devices->outputNames().indexOf (name);
    if (position < 0)
    {
        outputName = {};
        return false;
    }
    output = devices->openOutput (position);
    if (output == nullptr)
        return false;
    outputName = name;
    outputOpen.store (true, std::memory_order_release);
    return true;
}

int HardwareMidiLink::sendMessage (const juce::MidiMessage& message)
{
    // 2 means no output is open, 0 that the message was handed to it.
    if (output == nullptr)
        return 2;
    output->send (message);
    return 0;
}

bool HardwareMidiLink::queueMessage (const uint8_t* bytes, int size) noexcept
{
    return isOutputOpen() && outgoing.push (bytes, size);
}

void HardwareMidiLink::flushOutput()
{
    uint8_t bytes[ShortMessageQueue::kMaxMessageSize];
    int size = 0;
    // A size of 0 from pop means the queue is empty and ends the loop.
    while ((size = outgoing.pop (bytes)) > 0)
        sendMessage (juce::MidiMessage (bytes, size));

    // The reply is released only after sending, because its bytes are read from the holder until
    // then.
    if (const uint8_t* reply = voiceReply.take())
    {
        sendMessage (juce::MidiMessage (reply, dx7sysex::kSingleVoiceDumpSize));
        voiceReply.release();
    }
    if (const uint8_t* reply = cartridgeReply.take())
    {
        sendMessage (juce::MidiMessage (reply, dx7sysex::kBulkDumpSize));
        cartridgeReply.release();
    }
}

void HardwareMidiLink::receive (const juce::MidiMessage& message) noexcept
{
    // Other messages are dropped here; only SysEx is queued.
    if (message.isSysEx())
        received.push (message.getRawData(), message.getRawDataSize());
}
