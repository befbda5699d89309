/*
 * Puts JUCE's MIDI devices behind the port interfaces: a caller reads the names, opens a device by
 * its position among them, and gets a port that owns the device. Opening lists the devices afresh,
 * so a position is good only while the list stays as it was when the names were read. A null port
 * means a position out of range or a device that did not open.
 */
#include "MidiPorts.h"

namespace
{
juce::StringArray namesOf (const juce::Array<juce::MidiDeviceInfo>& devices)
{
    juce::StringArray names;
    for (const auto& d : devices)
        names.add (d.name);
    return names;
}

class JuceMidiInputPort final : public MidiInputPort
{
public:
    explicit JuceMidiInputPort (std::unique_ptr<juce::MidiInput> in) : device (std::move (in)) {}
    void start() override { device->start(); }
    void stop() override { device->stop(); }

private:
    std::unique_ptr<juce::MidiInput> device;
};

// Messages go to JUCE's own sending thread, which writes them to the device, so neither the
// audio thread nor the message thread waits for the wire.
class JuceMidiOutputPort final : public MidiOutputPort
{
public:
    explicit JuceMidiOutputPort (std::unique_ptr<juce::MidiOutput> out) : device (std::move (out))
    {
        // Must run before the first send, because sendBlockOfMessages only queues messages for
        // this thread to deliver.
        device->startBackgroundThread();
    }

    ~JuceMidiOutputPort() override { device->stopBackgroundThread(); }

    void send (const juce::MidiMessage& message) override
    {
        juce::MidiBuffer buffer;
        buffer.addEvent (message, 0);
        // The event sits at sample 0, so it is due at the start time given, which is now; the rate
        // only scales later offsets (0 / 44100 s = 0).
        device->sendBlockOfMessages (buffer, juce::Time::getMillisecondCounterHiRes(), 44100.0);
    }

private:
    std::unique_ptr<juce::MidiOutput> device;
};

class JuceMidiDeviceAccess final : public MidiDeviceAccess
{
public:
    juce::StringArray inputNames() override { return namesOf (juce::MidiInput::getAvailableDevices()); }
    juce::StringArray outputNames() override { return namesOf (juce::MidiOutput::getAvailableDevices()); }

    std::unique_ptr<MidiInputPort> openInput (int position, juce::MidiInputCallback& callback) override
    {
        const auto devices = juce::MidiInput::getAvailableDevices();
        if (! juce::isPositiveAndBelow (position, devices.size()))
            return nullptr;
        // The device keeps a pointer to callback, which must outlive the port.
        auto device = juce::MidiInput::openDevice (devices[position].identifier, &callback);
        return device != nullptr ? std::make_unique<JuceMidiInputPort> (std::move (device)) : nullptr;
    }

    std::unique_ptr<MidiOutputPort> openOutput (int position) override
    {
        const auto devices = juce::MidiOutput::getAvailableDevices();
        if (! juce::isPositiveAndBelow (position, devices.size()))
            return nullptr;
        auto device = juce::MidiOutput::openDevice (devices[position].identifier);
        return device != nullptr ? std::make_unique<JuceMidiOutputPort> (std::move (device)) : nullptr;
    }
};
} // namespace

std::unique_ptr<MidiDeviceAccess> makeJuceMidiDeviceAccess()
{
    return std::make_unique<JuceMidiDeviceAccess>();
}
