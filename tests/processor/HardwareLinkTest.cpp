#include "FakeMidiPorts.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace kovratest;

TEST (HardwareLink, DeviceSelectionByName)
{
    VantuAudioProcessor p;
    auto fake = attachFakeMidi (p, false, false);
    EXPECT_FALSE (p.hardwareMidi.isOutputOpen());
    EXPECT_EQ (p.hardwareMidi.sendMessage (juce::MidiMessage::noteOn (1, 60, 0.5f)), 2);

    EXPECT_TRUE (p.hardwareMidi.setInputDevice ("Fake In"));
    EXPECT_EQ (p.hardwareMidi.getInputName(), "Fake In");
    EXPECT_TRUE (fake->inputRunning);
    EXPECT_TRUE (p.hardwareMidi.setInputDevice ("None"));
    EXPECT_FALSE (fake->inputRunning);
    EXPECT_EQ (p.hardwareMidi.getInputName(), "");
    EXPECT_FALSE (p.hardwareMidi.setInputDevice ("No Such Device"));
    EXPECT_EQ (p.hardwareMidi.getInputName(), "");
    EXPECT_FALSE (p.hardwareMidi.setInputDevice ("fake in")) << "names match case-sensitively";

    EXPECT_TRUE (p.hardwareMidi.setOutputDevice ("Fake Out"));
    EXPECT_TRUE (p.hardwareMidi.isOutputOpen());
    EXPECT_EQ (p.hardwareMidi.getOutputName(), "Fake Out");
    EXPECT_EQ (p.hardwareMidi.sendMessage (juce::MidiMessage::noteOn (1, 60, 0.5f)), 0);
    EXPECT_EQ (fake->sent.size(), 1u);
    // A listed device that does not open keeps the side closed and the name as it was.
    EXPECT_FALSE (p.hardwareMidi.setOutputDevice ("Dead Out"));
    EXPECT_FALSE (p.hardwareMidi.isOutputOpen());
    EXPECT_EQ (p.hardwareMidi.getOutputName(), "Fake Out");
    EXPECT_TRUE (p.hardwareMidi.setOutputDevice (""));
    EXPECT_EQ (p.hardwareMidi.getOutputName(), "");

    p.hardwareMidi.setChannel (21);
    EXPECT_EQ (p.hardwareMidi.getChannel(), 5);
}

// A voice-byte edit is mirrored as F0 43 1n g p v F7, from whichever thread it is made; the
// message thread hands it to the device.
TEST (HardwareLink, VoiceByteEditsAreMirrored)
{
    PreparedProcessor p;
    auto fake = attachFakeMidi (*p.processor);
    p->hardwareMidi.setChannel (4);
    p->setParameter (5, 1.0f);  // ALGORITHM 32, on the message thread: sent at once
    ASSERT_EQ (fake->sent.size(), 1u);
    EXPECT_EQ (fake->sent[0], (std::vector<uint8_t> { 0xF0, 0x43, 0x14, 0x01, 0x06, 0x1F, 0xF7 }));

    std::thread host ([&p] { p->setParameter (24 + 22 * 5, 0.5f); });  // OP6 EG RATE 1 = 50 (49.5 to even)
    host.join();
    EXPECT_EQ (fake->sent.size(), 1u);
    p->serviceParameterRequests();
    ASSERT_EQ (fake->sent.size(), 2u);
    EXPECT_EQ (fake->sent[1], (std::vector<uint8_t> { 0xF0, 0x43, 0x14, 0x00, 0x00, 0x32, 0xF7 }));

    // With no output open the byte is written and nothing is sent.
    p->hardwareMidi.setOutputDevice ("None");
    p->setParameter (5, 0.0f);
    p->serviceParameterRequests();
    EXPECT_EQ (p->currentVoice[dx7::global::kAlgorithm], 0);
    EXPECT_EQ (fake->sent.size(), 2u);
}

// Dump requests from the hardware are answered through the message thread, never from the
// audio thread itself.
TEST (HardwareLink, DumpRequestsAreAnsweredOffTheAudioThread)
{
    PreparedProcessor p;
    auto fake = attachFakeMidi (*p.processor);
    p->hardwareMidi.setChannel (3);
    std::thread midiInput ([&fake] {
        fake->deliver (sysex ({ 0xF0, 0x43, 0x20, 0x09, 0xF7 }));
        fake->deliver (juce::MidiMessage (0xFE));  // active sensing is dropped
        fake->deliver (sysex ({ 0xF0, 0x43, 0x20, 0x00, 0xF7 }));
    });
    midiInput.join();
    EXPECT_TRUE (fake->sent.empty());
    p.block (64);
    EXPECT_TRUE (fake->sent.empty()) << "nothing is sent from the audio thread";
    p->serviceParameterRequests();
    ASSERT_EQ (fake->sent.size(), 2u);

    const auto& voice = fake->sent[0];
    ASSERT_EQ (voice.size(), 163u);
    EXPECT_EQ (std::vector<uint8_t> (voice.begin(), voice.begin() + 6), (std::vector<uint8_t> { 0xF0, 0x43, 0x03, 0x00, 0x01, 0x1B }));
    EXPECT_TRUE (std::equal (voice.begin() + 6, voice.begin() + 161, p->currentVoice));
    EXPECT_EQ (voice[161], dx7Checksum (voice.data() + 6, 155));

    auto expected = bulkDumpOf (p->cartridge);
    expected[2] = 3;
    EXPECT_EQ (fake->sent[1], expected);
    EXPECT_EQ (p->cartridge.bytes[0], 0xF0) << "the stored image is sealed";
    EXPECT_EQ (p->cartridge.bytes[2], 0x00);
}

TEST (HardwareLink, RequestsWithNoOutputOpenSendNothingButStillSeal)
{
    PreparedProcessor p;
    auto fake = attachFakeMidi (*p.processor, true, false);
    p->cartridge.bytes[0] = 0;
    p->cartridge.bytes[4103] = 0;
    fake->deliver (sysex ({ 0xF0, 0x43, 0x20, 0x09, 0xF7 }));
    p.block (64);
    p->serviceParameterRequests();
    EXPECT_TRUE (fake->sent.empty());
    EXPECT_EQ (p->cartridge.bytes[0], 0xF0);
    EXPECT_EQ (p->cartridge.bytes[4103], 0xF7);
}

// A cartridge sent by the hardware is received whole through the input's queue and loads at
// the next block, ahead of the host's events.
TEST (HardwareLink, CartridgeFromTheHardwareInput)
{
    PreparedProcessor p;
    auto fake = attachFakeMidi (*p.processor, true, false);
    const auto cart = numberedCartridge();
    std::thread midiInput ([&fake, &cart] { fake->deliver (sysex (bulkDumpOf (cart))); });
    midiInput.join();
    p.block (64, { { 0, juce::MidiMessage::programChange (1, 3) } });
    EXPECT_TRUE (std::equal (cart.bytes, cart.bytes + dx7::kCartridgeSize, p->cartridge.bytes));
    EXPECT_EQ (p->getCurrentProgram(), 3);
    EXPECT_EQ (p->currentVoice[dx7::global::kAlgorithm], 3);

    // Notes from the hardware are not played.
    fake->deliver (noteOn (1, 60));
    p.block (64);
    EXPECT_TRUE (heldSlots (*p.processor).empty());
}

// JUCE's own devices: on a machine without a MIDI system (or without these ports) nothing
// opens, nothing fails, and the instance plays on.
TEST (HardwareLink, JuceDevicesThatAreNotThereStayClosed)
{
    PreparedProcessor p;
    EXPECT_TRUE (p->hardwareMidi.setInputDevice ("None"));
    EXPECT_FALSE (p->hardwareMidi.setInputDevice ("Kovra Test: no such input"));
    EXPECT_FALSE (p->hardwareMidi.setOutputDevice ("Kovra Test: no such output"));
    EXPECT_FALSE (p->hardwareMidi.isOutputOpen());
    EXPECT_EQ (p->hardwareMidi.getInputName(), "");
    EXPECT_EQ (p->hardwareMidi.getOutputName(), "");
    p->setParameter (5, 1.0f);
    p.block (64, { { 0, sysex ({ 0xF0, 0x43, 0x20, 0x09, 0xF7 }) } });
    p->serviceParameterRequests();
    EXPECT_EQ (p->currentVoice[dx7::global::kAlgorithm], 31);
}
