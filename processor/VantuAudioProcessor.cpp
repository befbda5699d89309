#include "VantuAudioProcessor.h"

#include "engine/dx7/OperatorWaves.h"
#include "patches/Dx7InitVoice.h"

// Message thread. Builds the instance in a fixed order: engines and tables first, then the
// live sound, the tuning, the user folders, the parameter objects, the settings, program 0
// and MTS-ESP last.
VantuAudioProcessor::VantuAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("output", juce::AudioChannelSet::stereo(), true))
{
    resetExtendedParameters (liveExtendedParameters);

    // The rate-dependent tables exist at 44100 Hz (engineRates and dspTables were built by
    // their constructors) until the host prepares another rate; the process-wide ones are
    // constants.
    userwave::fillSineUserWave (liveUserWave);
    resetSlotExtras();
    // For a common block until the host prepares one: a block before that still plays.
    sizeBlockBuffers (512);

    currentTuning = makeStandardTuning();
    fallbackTuning = makeStandardTuning();
    tuningForVoices.publish (currentTuning);

    createUserFolders();
    createControls();
    hardwareMidi.setCallback (this);

    // The on-screen keyboard's notes reach the audio thread through a lock-free queue.
    onScreenKeyboardState.addListener (this);

    loadSettings();
    setCurrentProgram (0);

    mtsEspClient = registerMtsEspClient();

    // The latency never changes; a host that reads it before it prepares the instance sees
    // it already.
    setLatencySamples (kLatencySamples);

    // Picks up what the audio thread asks of the message thread.
    startTimer (30);
}

// Message thread, after JUCE's client has destroyed the editor.
VantuAudioProcessor::~VantuAudioProcessor()
{
    stopTimer();
    cancelPendingUpdate();
    onScreenKeyboardState.removeListener (this);
    // The voices go before the MTS-ESP client their notes point at.
    releaseResources();
    mtsEspClient.reset();
    // No hardware input callback may arrive while the members go.
    hardwareMidi.closeInput();
}

bool VantuAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& out = layouts.getMainOutputChannelSet();
    return out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo();
}

juce::AudioProcessorEditor* VantuAudioProcessor::createEditor()
{
    return createKovraEditor (*this);
}

// The steps of construction that belong to other parts: createUserFolders and
// loadDefaultBank in FactoryContent.cpp, loadSettings in SettingsFile.cpp.

//==============================================================================
// The live sound.

// Message thread.
void VantuAudioProcessor::initCurrentVoice()
{
    uint8_t voice[dx7::kVoiceSize] {};
    writeInitVoice (voice);
    storeVoiceBytes (voice, dx7::kVoiceSize);
    synthControls.setOperatorSwitches ("111111");
    installFmxProgram ({}, false);
    resetAllVoices();
    voiceDataChanged.store (true);
    requestHostRefresh();
}

// Any thread. The bytes are copied at once; the slot names, which the message thread reads,
// are rebuilt there (at once on the message thread, else by the asynchronous update).
void VantuAudioProcessor::installCartridge (const CartridgeImage& image)
{
    if (onMessageThreadOutsideBlock())
    {
        const auto lock = lockSlotsForWriting();
        std::copy (image.bytes, image.bytes + dx7::kCartridgeSize, cartridge.bytes);
        rebuildSlotShortNamesLocked();
        resetSlotExtrasLocked();
    }
    else
    {
        // Counted first: a program change from here on finds the slots' extensions reset.
        offThreadCartridgeInstalls.fetch_add (1);
        std::copy (image.bytes, image.bytes + dx7::kCartridgeSize, cartridge.bytes);
        slotNamesStale.store (true);
        requestHostRefresh();
    }
}

// Message thread or the host's state thread. One hand-over carries the tuning to the audio
// thread, which gives it to the notes of every voice at its next block start
// (handTuningToVoices); the tunings they drop come back through it to be freed here or on
// the message thread. Preparation, which replaces the voices, waits for this to finish
// (and the other way round); the audio thread never waits.
void VantuAudioProcessor::installTuningState (std::shared_ptr<TuningState> tuning)
{
    if (tuning == nullptr)
        return;
    const std::lock_guard<std::mutex> lifetime (voiceLifetime);
    currentTuning = tuning;
    fallbackTuning = tuning;
    tuningForVoices.publish (std::move (tuning));
}

//==============================================================================
// Message thread.

void VantuAudioProcessor::refreshHostAndEditor()
{
    updateHostDisplay();
    publishParameterValues();
    if (auto* editor = getEditorLink())
        editor->refreshAllControls();
}

void VantuAudioProcessor::handleAsyncUpdate()
{
    serviceMessageThreadRequests();
    refreshHostAndEditor();
}

void VantuAudioProcessor::requestHostRefresh()
{
    // A host may process on its message thread (offline rendering): inside the block the
    // flag is used all the same.
    if (onMessageThreadOutsideBlock())
        triggerAsyncUpdate();
    else
        hostRefreshPending.store (true);
}

// Message thread.
void VantuAudioProcessor::timerCallback()
{
    if (hostRefreshPending.exchange (false))
        handleAsyncUpdate();
    else if (keyboardResetPending.load() || slotNamesStale.load() || slotRequestsPending()
             || hostProgramList.isChangePending())
        serviceMessageThreadRequests();
    serviceParameterRequests();
}

void VantuAudioProcessor::serviceMessageThreadRequests()
{
    if (keyboardResetPending.exchange (false))
        onScreenKeyboardState.reset();
    serviceSlotRequests();
    {
        // A state restore may be installing a tuning on the host's thread right now.
        const std::lock_guard<std::mutex> lifetime (voiceLifetime);
        tuningForVoices.collect();
    }
    // Last: the slot requests above have rebuilt the names the host is about to read.
    hostProgramList.tellHostIfChanged();
}

// The on-screen keyboard (message thread): its notes go to the audio thread's queue.
void VantuAudioProcessor::handleNoteOn (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity)
{
    const auto m = juce::MidiMessage::noteOn (midiChannel, midiNoteNumber, velocity);
    keyboardQueue.push (m.getRawData(), m.getRawDataSize());
}

void VantuAudioProcessor::handleNoteOff (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity)
{
    const auto m = juce::MidiMessage::noteOff (midiChannel, midiNoteNumber, velocity);
    keyboardQueue.push (m.getRawData(), m.getRawDataSize());
}

//==============================================================================

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VantuAudioProcessor();
}
