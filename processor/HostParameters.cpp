#include "VantuAudioProcessor.h"

#include "patches/Dx7OperatorSwitches.h"
#include "patches/Dx7Sysex.h"

//==============================================================================
// The index-based parameter interface. The host may call it on any of its threads.

int VantuAudioProcessor::getNumParameters()
{
    return controls.size();
}

const juce::String VantuAudioProcessor::getParameterName (int index)
{
    const Ctrl* c = getControl (index);
    return c != nullptr ? c->name : juce::String();
}

// A parameter's identifier is its name.
juce::String VantuAudioProcessor::getParameterID (int index)
{
    return getParameterName (index);
}

float VantuAudioProcessor::getParameter (int index)
{
    const Ctrl* c = getControl (index);
    return c != nullptr ? c->getHostValue() : 0.0f;
}

void VantuAudioProcessor::setParameter (int index, float value)
{
    if (! juce::isPositiveAndBelow (index, controls.size()))
        return;
    Ctrl* c = controls.getUnchecked (index);
    // A host hands the values it was told of back to the processor before the next block;
    // by then the value may have moved on (another program), so that copy is not applied.
    if (c->isEchoOfPublishedValue (value, blocksStarted.load (std::memory_order_relaxed)))
        return;
    uiRefreshFlag.store (true);
    c->setHostValue (value);
    c->setHostKnownValue (c->getHostValue());
}

// Message thread: a host keeps its own copy of every value, so each value that changed inside
// the plug-in since the host last knew it is reported to the host's listeners.
void VantuAudioProcessor::publishParameterValues()
{
    const auto& parameters = getParameters();
    for (auto* c : controls)
    {
        const float v = c->getHostValue();
        if (c->exchangeHostKnownValue (v) != v)
            if (auto* parameter = parameters[c->index])
            {
                // Counted after the value was read: a block that changed it has been counted.
                c->markPublished (v, blocksStarted.load());
                parameter->sendValueChangedMessageToListeners (v);
            }
    }
}

const juce::String VantuAudioProcessor::getParameterText (int index)
{
    const Ctrl* c = getControl (index);
    return c != nullptr ? c->getValueText() : juce::String();
}

//==============================================================================
// Programs: the 32 patch slots.

// A DX7 name is padded to ten characters with blanks; the host lists it without them.
const juce::String VantuAudioProcessor::getProgramName (int index)
{
    return getSlotName (index).trimEnd();
}

// Any thread: the host's, the audio thread for MIDI program changes, the message thread for
// the editor and the library. On the audio thread the new sound takes effect at once, from
// the sub-block the message acts in; from any other thread the voices are reset at the next
// block start and the block rebuilds the sound from the new voice bytes. Within two seconds
// of a state restore the call is ignored.
void VantuAudioProcessor::setCurrentProgram (int index)
{
    const auto now = static_cast<int64_t> (clockSeconds());
    if (now < static_cast<int64_t> (programChangeGuardTime.load()) + 2)
        return;
    resetAllVoices();
    index = juce::jlimit (0, kNumPrograms - 1, index);
    uint8_t voice[dx7::kVoiceSize];
    unpackVoice (cartridge, voice, index);
    storeVoiceBytes (voice, dx7::kVoiceSize);
    unpackOperatorSwitches (0x3F);
    voiceDataChanged.store (true);
    selectSlot (index);
    currentProgram = index;
    if (insideProcessBlock())
    {
        // The rest of this block's notes already start from the new voice.
        voiceDataChanged.store (false);
        applyVoiceDataChange();
    }
    requestHostRefresh();

    // The status line of the old sound goes (on the message thread, where it lives).
    if (onMessageThreadOutsideBlock())
    {
        if (getActiveEditor() != nullptr)
            parameterStatusText = {};
    }
    else
    {
        statusClearRequested.store (true);
    }
}

//==============================================================================
// Voice bytes from the parameter objects.

int VantuAudioProcessor::readVoiceByte (int offset) const noexcept
{
    if (! juce::isPositiveAndBelow (offset, dx7::kCurrentVoiceSize))
        return 0;
    return __atomic_load_n (currentVoice + offset, __ATOMIC_RELAXED);
}

uint8_t VantuAudioProcessor::packOperatorSwitches() noexcept
{
    char switches[7];
    synthControls.copyOperatorSwitches (switches);
    const uint8_t mask = operatorMaskFromSwitches (switches);
    __atomic_store_n (currentVoice + dx7::kOperatorMaskByte, mask, __ATOMIC_RELAXED);
    return mask;
}

void VantuAudioProcessor::unpackOperatorSwitches (int mask) noexcept
{
    char switches[7];
    operatorSwitchesFromMask (mask, switches);
    synthControls.setOperatorSwitches (switches);
}

// Any thread. The parameter change for a hardware DX7 is queued without waiting; the message
// thread sends it (at once when this runs there).
void VantuAudioProcessor::writeVoiceByte (int offset, int value)
{
    if (offset < 0 || offset > dx7::kOperatorMaskByte)
        return;
    int sent = 0;
    if (offset == dx7::kOperatorMaskByte)
    {
        sent = packOperatorSwitches();
        voiceDataChanged.store (true);
    }
    else
    {
        if (value == readVoiceByte (offset))
            return;
        sent = value & 0xFF;
        __atomic_store_n (currentVoice + offset, static_cast<uint8_t> (sent), __ATOMIC_RELAXED);
        voiceDataChanged.store (true);
        if (offset == dx7::global::kTranspose)
            resetAllVoices();  // no note keeps sounding under the old transpose
    }

    if (hardwareMidi.isOutputOpen())
    {
        uint8_t message[dx7sysex::kParameterChangeSize];
        dx7sysex::buildParameterChange (hardwareMidi.getChannel(), offset, sent, message);
        hardwareMidi.queueMessage (message, dx7sysex::kParameterChangeSize);
        if (onMessageThreadOutsideBlock())
            hardwareMidi.flushOutput();
    }
}

void VantuAudioProcessor::detachAllControls()
{
    for (auto* c : controls)
        c->detachWidgets();
}

void VantuAudioProcessor::showParameterStatus (const Ctrl& control, bool evenWithoutEditor)
{
    if (! onMessageThreadOutsideBlock())
    {
        pendingStatusControl.store (control.index);
        return;
    }
    if (! evenWithoutEditor && getActiveEditor() == nullptr)
        return;
    parameterStatusText = control.name + " = " + control.getValueText();
    parameterStatusTime = juce::Time::getMillisecondCounter();
}

//==============================================================================
// Learned controllers.

// Audio thread: a learned controller's value waits in its parameter object for the message
// thread, which sets the parameter through the host as one gesture.
void VantuAudioProcessor::applyLearnedController (int32_t code, int value)
{
    if (Ctrl* c = ccMap.find (code))
    {
        c->postCtrlUpdate (static_cast<float> (value) / 127.0f);
        learnedUpdatesPending.store (true, std::memory_order_release);
    }
}

// Message thread.
void VantuAudioProcessor::serviceParameterRequests()
{
    publishLastCcCode();
    if (learnedUpdatesPending.exchange (false, std::memory_order_acquire))
        for (auto* c : controls)
        {
            const float v = c->takePendingUpdate();
            if (v >= 0.0f)
                c->notifyHost (v);
        }

    if (const Ctrl* c = getControl (pendingStatusControl.exchange (-1)))
        showParameterStatus (*c, false);
    if (statusClearRequested.exchange (false) && getActiveEditor() != nullptr)
        parameterStatusText = {};

    hardwareMidi.flushOutput();
}
