#include "VantuAudioProcessor.h"

#include "processor/core/BlockControls.h"
#include "processor/core/ExtendedValues.h"

namespace
{
// Bytes a channel message needs, by its status nibble.
int messageLength (uint8_t status) noexcept
{
    switch (status & 0xF0)
    {
        case 0xC0:
        case 0xD0:
            return 2;
        default:
            return 3;
    }
}
} // namespace

// Audio thread: one event of the host's buffer, read in place. Channels are 1..16.
void VantuAudioProcessor::dispatchMidiMessage (const uint8_t* data, int size)
{
    if (data == nullptr || size <= 0)
        return;
    if (data[0] == 0xF0)
    {
        handleSysexMessage (data, size);
        return;
    }
    const uint8_t statusByte = data[0];
    if (statusByte < 0x80 || statusByte >= 0xF0 || size < messageLength (statusByte))
        return;  // running status, system messages and cut-off messages are not ours

    const int status = statusByte & 0xF0;
    const int channel = (statusByte & 0x0F) + 1;
    const int data1 = data[1] & 0x7F;
    const int data2 = size > 2 ? data[2] & 0x7F : 0;

    if (synthControls.mpeEnabled && channel != 1)
    {
        if (status == 0xE0)
        {
            // Per-note bend: the first held note of that channel, in slot order.
            const int32_t bend = data2 * 128 + data1;
            for (auto& slot : voiceSlots)
                if (slot.keyHeld && slot.channel == channel)
                {
                    slot.slotPitchBend = bend;
                    if (slot.voice != nullptr)
                        slot.voice->setMpeBend (bend);
                    break;
                }
            return;
        }
        if (status == 0xD0 || (status == 0xB0 && data1 == 74))
            return;
    }

    switch (status)
    {
        case 0x80:
            dispatchNoteOff (channel, data1);
            break;

        case 0x90:
            if (data2 == 0)
                dispatchNoteOff (channel, data1);
            else
                dispatchNoteOn (channel, data1, data2);
            break;

        case 0xB0:
            handleController (channel, data1, data2);
            break;

        case 0xC0:
            // The host display and the editor learn of it through the asynchronous update
            // that the program selection triggers, on the message thread.
            programChangeGuardTime = 0;
            setCurrentProgram (data1 & 31);
            uiRefreshFlag.store (true);
            break;

        case 0xD0:
            synthControls.aftertouchValue = data1;
            recomputeControllerModulation (synthControls);
            break;

        case 0xE0:
        {
            const int32_t bend = data2 * 128 + data1;
            synthControls.pitchBend = bend;
            lastWheelPitch = bend;
            xvalue::set (liveExtendedParameters, xparam::PWHL, bend);
            break;
        }

        default:
            break;  // polyphonic key pressure
    }
}

// Audio thread.
void VantuAudioProcessor::handleController (int channel, int number, int value)
{
    switch (number)
    {
        case 1:
            synthControls.modWheelValue = value;
            recomputeControllerModulation (synthControls);
            lastWheelMod = value;
            xvalue::set (liveExtendedParameters, xparam::MWHL, value);
            break;
        case 2:
            synthControls.breathValue = value;
            recomputeControllerModulation (synthControls);
            break;
        case 4:
            synthControls.footValue = value;
            recomputeControllerModulation (synthControls);
            break;
        case 5:
            synthControls.portamentoTime = value;
            break;
        case 64:
            sustainPedal = value > 63;
            if (! sustainPedal)
                for (auto& slot : voiceSlots)
                    if (slot.pedalHeld && ! slot.keyHeld)
                    {
                        if (slot.voice != nullptr)
                            slot.voice->release();
                        slot.pedalHeld = false;
                    }
            break;
        case 65:
            synthControls.portamentoOn = value > 63;
            break;
        case 120:
            resetAllVoicesNow();
            forgetKeysDownNow();  // a latched arpeggio stops too
            break;
        case 123:
            for (int s = 0; s < kNumVoiceSlots; ++s)
                if (voiceSlots[s].keyHeld)
                    releaseSlot (s);
            // The arpeggio's notes were among them, and its keys go with them: a host's
            // all-notes-off at stop ends a latched arpeggio as well.
            arpeggiator.forgetSoundingNotes();
            forgetKeysDownNow();
            break;
        default:
        {
            // Learned controllers act through their parameter; every other controller is
            // recorded for learning.
            const int32_t code = (channel << 8) | number;
            applyLearnedController (code, value);
            lastCcCode.store (code);
            lastCcCount.fetch_add (1, std::memory_order_release);
            break;
        }
    }
}
