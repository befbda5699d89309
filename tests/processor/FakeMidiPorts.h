#pragma once

#include "processor/VantuAudioProcessor.h"

#include <memory>
#include <vector>

namespace kovratest
{
// What the fake devices saw: the messages sent to the output and the input's receiver.
struct FakeMidiRecord
{
    std::vector<std::vector<uint8_t>> sent;
    juce::MidiInputCallback* receiver = nullptr;
    bool inputRunning = false;

    // As the MIDI input thread would: one message from the hardware.
    void deliver (const juce::MidiMessage& m) const
    {
        if (receiver != nullptr && inputRunning)
            receiver->handleIncomingMidiMessage (nullptr, m);
    }
};

// Two inputs ("Fake In", "Dead In") and two outputs ("Fake Out", "Dead Out"); the dead ones
// are listed but do not open.
class FakeMidiDevices final : public MidiDeviceAccess
{
public:
    explicit FakeMidiDevices (std::shared_ptr<FakeMidiRecord> r) : record (std::move (r)) {}

    juce::StringArray inputNames() override { return { "Fake In", "Dead In" }; }
    juce::StringArray outputNames() override { return { "Fake Out", "Dead Out" }; }

    std::unique_ptr<MidiInputPort> openInput (int position, juce::MidiInputCallback& callback) override
    {
        if (position != 0)
            return nullptr;
        record->receiver = &callback;
        return std::make_unique<Input> (record);
    }

    std::unique_ptr<MidiOutputPort> openOutput (int position) override
    {
        return position == 0 ? std::make_unique<Output> (record) : nullptr;
    }

private:
    struct Input final : MidiInputPort
    {
        explicit Input (std::shared_ptr<FakeMidiRecord> r) : record (std::move (r)) {}
        ~Input() override { record->receiver = nullptr; }
        void start() override { record->inputRunning = true; }
        void stop() override { record->inputRunning = false; }
        std::shared_ptr<FakeMidiRecord> record;
    };

    struct Output final : MidiOutputPort
    {
        explicit Output (std::shared_ptr<FakeMidiRecord> r) : record (std::move (r)) {}
        void send (const juce::MidiMessage& m) override
        {
            record->sent.emplace_back (m.getRawData(), m.getRawData() + m.getRawDataSize());
        }
        std::shared_ptr<FakeMidiRecord> record;
    };

    std::shared_ptr<FakeMidiRecord> record;
};

// Gives the processor the fake devices and opens "Fake In" and "Fake Out" (either may be
// left closed).
inline std::shared_ptr<FakeMidiRecord> attachFakeMidi (VantuAudioProcessor& p, bool openInput = true, bool openOutput = true)
{
    auto record = std::make_shared<FakeMidiRecord>();
    p.hardwareMidi.setDeviceAccess (std::make_unique<FakeMidiDevices> (record));
    if (openInput)
        p.hardwareMidi.setInputDevice ("Fake In");
    if (openOutput)
        p.hardwareMidi.setOutputDevice ("Fake Out");
    return record;
}
} // namespace kovratest
