#include "VantuAudioProcessor.h"

#include "patches/Dx7Sysex.h"

#include <algorithm>
#include <vector>

// Audio thread: one received SysEx message, read where it lies (the host's buffer or the
// hardware input's queue). Rejected messages change nothing.
void VantuAudioProcessor::handleSysexMessage (const uint8_t* data, int size)
{
    const auto message = dx7sysex::classify (data, size);
    switch (message.kind)
    {
        case dx7sysex::Kind::ignored:
            return;

        case dx7sysex::Kind::parameterChange:
            if (message.parameter == dx7sysex::kOperatorMaskParameter)
                unpackOperatorSwitches (message.value);
            else
                __atomic_store_n (currentVoice + message.parameter, static_cast<uint8_t> (message.value), __ATOMIC_RELAXED);
            voiceDataChanged.store (true);
            break;

        case dx7sysex::Kind::voiceRequest:
            sendCurrentVoice();
            return;

        case dx7sysex::Kind::cartridgeRequest:
            sendCartridge();
            return;

        case dx7sysex::Kind::singleVoice:
            loadSingleVoiceDump (data + dx7sysex::kVoiceDumpDataOffset);
            break;

        case dx7sysex::Kind::cartridge:
        {
            CartridgeImage image;
            std::copy (data, data + dx7sysex::kBulkDumpSize, image.bytes);
            installCartridge (image);
            setCurrentProgram (0);
            break;
        }

        case dx7sysex::Kind::refreshOnly:
            break;
    }
    uiRefreshFlag.store (true);
    requestHostRefresh();
}

// Audio thread (a dump request). The reply is built here into a fixed buffer and sent by the
// message thread, so the audio thread never waits for the wire.
void VantuAudioProcessor::sendCurrentVoice()
{
    packOperatorSwitches();
    if (uint8_t* reply = hardwareMidi.claimVoiceReply())
    {
        dx7sysex::buildSingleVoiceDump (hardwareMidi.getChannel(), currentVoice, reply);
        hardwareMidi.publishVoiceReply();
    }
    if (onMessageThreadOutsideBlock())
        hardwareMidi.flushOutput();
}

// Audio thread (a dump request). The stored image is sealed whether or not anything is sent.
void VantuAudioProcessor::sendCartridge()
{
    sealCartridge (cartridge);
    if (uint8_t* reply = hardwareMidi.claimCartridgeReply())
    {
        dx7sysex::buildBulkDump (hardwareMidi.getChannel(), cartridge, reply);
        hardwareMidi.publishCartridgeReply();
    }
    if (onMessageThreadOutsideBlock())
        hardwareMidi.flushOutput();
}

// Audio thread. The dump's checksum is not checked; each byte is kept within its range.
void VantuAudioProcessor::loadSingleVoiceDump (const uint8_t* voiceData)
{
    resetAllVoices();
    uint8_t voice[dx7::kVoiceSize];
    dx7sysex::unpackSingleVoice (voiceData, voice);
    storeVoiceBytes (voice, dx7::kVoiceSize);
    unpackOperatorSwitches (0x3F);
    voiceDataChanged.store (true);
    if (insideProcessBlock())
    {
        // Notes started later in this block already take the new voice and LFO.
        voiceDataChanged.store (false);
        applyVoiceDataChange();
    }
    requestHostRefresh();
    // The slots keep their names (the dump replaces the live voice only); the host reads
    // them again all the same, as after a cartridge.
    programNamesChanged();
}

// Message thread.
bool VantuAudioProcessor::loadSysexFile (const juce::File& file)
{
    std::vector<uint8_t> bytes;
    CartridgeImage image;
    if (! readRegularFilePrefix (file, dx7sysex::kMaxScannedBytes, bytes)
        || ! dx7sysex::cartridgeFromSyxFile (bytes.data(), static_cast<int> (bytes.size()), image))
        return false;

    installCartridge (image);
    {
        const auto lock = lockSlotsForWriting();
        bankName = file.getFileNameWithoutExtension();
        activeBankFile = file;
        fmxListFile = juce::File();
        fmxListPage = 0;
        fmxListPageCount = 0;
    }
    programChangeGuardTime = 0;
    setCurrentProgram (0);
    updateHostDisplay (ChangeDetails().withLatencyChanged (true).withParameterInfoChanged (true).withProgramChanged (true));
    triggerAsyncUpdate();
    return true;
}

//==============================================================================
// The hardware input.

// MIDI input thread: nothing here touches the sound.
void VantuAudioProcessor::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    if (! message.isActiveSense())
        hardwareMidi.receive (message);
}

// Audio thread, before the first sub-block: what the hardware input sent since the last
// block, in arrival order, ahead of the host's events.
void VantuAudioProcessor::dispatchHardwareMidi()
{
    hardwareMidi.takeReceived ([this] (const uint8_t* data, int size) { handleSysexMessage (data, size); });
}
