#include "VantuAudioProcessor.h"

#include "processor/core/BlockControls.h"
#include "processor/core/ExtendedValues.h"
#include "processor/core/HostOutput.h"
#include "processor/core/HostTempo.h"
#include "engine/voice/VoiceMix.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
// The processor whose processBlock runs on this thread, if any: calls that arrive from
// inside the block (MIDI program changes, all sound off) act at once, the same calls from
// any other thread become requests for the next block start.
thread_local const VantuAudioProcessor* processingNow = nullptr;

struct ProcessingScope
{
    explicit ProcessingScope (const VantuAudioProcessor* p) noexcept : previous (processingNow) { processingNow = p; }
    ~ProcessingScope() { processingNow = previous; }
    ProcessingScope (const ProcessingScope&) = delete;
    ProcessingScope& operator= (const ProcessingScope&) = delete;
    const VantuAudioProcessor* previous;
};

// The host's rate as this instance plays it: rates that are no rate at all play at
// 44100 Hz rather than reach an integer conversion, and none is above 1 MHz.
double playableRate (double sampleRate) noexcept
{
    if (! std::isfinite (sampleRate) || sampleRate < 1000.0)
        return 44100.0;
    return std::min (sampleRate, 1.0e6);
}
} // namespace

bool VantuAudioProcessor::insideProcessBlock() const noexcept
{
    return processingNow == this;
}

bool VantuAudioProcessor::onMessageThreadOutsideBlock() const noexcept
{
    return juce::MessageManager::existsAndIsCurrentThread() && ! insideProcessBlock();
}

// The renderer of the sub-block loop: the MIDI cursor over the host's buffer and the
// per-sub-block work of the processor. Positions are within the piece of the host block
// being rendered, which starts at offset.
struct SubBlockRenderer
{
    VantuAudioProcessor& processor;
    juce::MidiBufferIterator next;
    juce::MidiBufferIterator end;
    const BlockModulators::Rates& rates;
    BlockModulation& modulation;
    int32_t offset = 0;

    void dispatchEventsUpTo (int32_t position)
    {
        while (next != end)
        {
            const auto event = *next;
            if (event.samplePosition > offset + position)
                break;
            ++next;
            processor.dispatchMidiMessage (event.data, event.numBytes);
        }
    }

    int32_t renderSubBlock (int32_t* left, int32_t* right)
    {
        return processor.renderSubBlock (left, right, rates, modulation);
    }
};

//==============================================================================

// A non-audio thread, with no block in progress.
void VantuAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    const double hostRate = playableRate (sampleRate);
    const int rate = static_cast<int> (hostRate);  // the integer tables' rate
    engineRates.prepare (hostRate);
    // Builds the instance's DSP tables for the rate as well; the voices share them.
    masterEffects.prepare (rate, dspTables);
    setLatencySamples (kLatencySamples);

    sizeBlockBuffers (maximumExpectedSamplesPerBlock);

    // No block runs now, so this thread acts as the audio side of the hand-overs.
    tuningForVoices.update();
    currentFmxProgram.update();
    audioFmxProgram = currentFmxProgram.current() != nullptr ? currentFmxProgram.current()->program : nullptr;
    slotSoundsForAudio.update();
    voiceDataChanged.store (false);
    applyVoiceDataChange();

    const std::lock_guard<std::mutex> lifetime (voiceLifetime);
    for (int s = 0; s < kNumVoiceSlots; ++s)
    {
        auto& slot = voiceSlots[s];
        slot.voice.reset();
        slot.voice = std::make_unique<SynthVoice> (currentTuning, mtsEspClient.get(), engineRates, dspTables, s);
        slot.voice->extendedParameters = liveExtendedParameters;
        slot.voice->fmxProgramSource = &audioFmxProgram;
        slot.note = -1;
        slot.keyHeld = false;
        slot.pedalHeld = false;
        slot.rendering = false;
        slot.age = -1;
        slot.slotPitchBend = 8192;
    }
    nextVoiceSlot = 0;
    noteCounter = 0;
    voiceResetRequested.store (false);
    arpeggiator.forgetSoundingNotes();  // the new voices play none of them

    synthControls.portamentoOn = false;
    synthControls.portamentoTime = 0;
    synthControls.pitchBend = 8192;
    synthControls.modWheelValue = 0;
    synthControls.breathValue = 0;
    synthControls.footValue = 0;
    synthControls.aftertouchValue = 0;
    recomputeControllerModulation (synthControls);

    sustainPedal = false;
    carry.carrySamples = 0;
    onScreenKeyboardState.reset();
    hostProgramList.setHostActive (true);
}

// A non-audio thread, with no block in progress: the mix buffers hold the announced block
// and a little more. The block loop never resizes them.
void VantuAudioProcessor::sizeBlockBuffers (int maximumExpectedSamplesPerBlock)
{
    const size_t bufferSize = static_cast<size_t> (std::max (maximumExpectedSamplesPerBlock, 0)) + 128;
    blockLeft.assign (bufferSize, 0);
    blockRight.assign (bufferSize, 0);
    mixClearSamples = 0;
}

// A non-audio thread, with no block in progress.
void VantuAudioProcessor::releaseResources()
{
    hostProgramList.setHostActive (false);
    const std::lock_guard<std::mutex> lifetime (voiceLifetime);
    nextVoiceSlot = -1;
    for (auto& slot : voiceSlots)
    {
        slot.voice.reset();
        slot.rendering = false;
        slot.keyHeld = false;
        slot.pedalHeld = false;
    }
    onScreenKeyboardState.reset();
}

//==============================================================================

// Audio thread.
void VantuAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    const juce::ScopedNoDenormals noDenormals;
    const ProcessingScope scope (this);
    blocksStarted.fetch_add (1);
    const int n = buffer.getNumSamples();

    // While a state restore rewrites the sound the block plays silence and touches nothing;
    // its events are dropped (the restore resets the voices anyway).
    if (! soundGate.enter())
    {
        buffer.clear();
        carry.carrySamples = 0;
        return;
    }
    struct GateExit
    {
        SoundGate& gate;
        ~GateExit() { gate.leave(); }
    } const gateExit { soundGate };

    if (auto* head = getPlayHead())
        if (const auto position = head->getPosition())
            if (const auto bpm = position->getBpm())
                tempoBpm10 = tempoToBpm10 (*bpm, tempoBpm10);

    applyPendingRequests();
    runBlockStartControls();
    dispatchQueuedKeyboardNotes();
    dispatchHardwareMidi();

    BlockModulation modulation;
    fillBlockModulation (modulation);
    const auto rates = BlockModulators::ratesFor (dspTables, liveExtendedParameters, synthControls.modWheelValue);
    SubBlockRenderer renderer { *this, midiMessages.cbegin(), midiMessages.cend(), rates, modulation };

    // A host block larger than the mix buffers (more than the host announced) is rendered in
    // pieces of their size, one after the other as successive blocks would be; any other
    // block is one piece. A block of no samples is one empty piece: its events at 0 act.
    const int channels = buffer.getNumChannels();
    const auto capacity = static_cast<int32_t> (std::min<size_t> (blockLeft.size(), INT32_MAX));
    int32_t rendered = 0;
    int32_t start = 0;
    do
    {
        const int32_t length = std::min (n - start, capacity);
        renderer.offset = start;
        const bool subBlocksRun = carry.carrySamples < length;
        const int32_t voices = renderHostBlock (carry, blockLeft.data(), blockRight.data(), length, renderer);
        if (subBlocksRun)
            rendered = voices;

        const int32_t tremolo = tremoloGainFor (lastLfo2, xvalue::get (liveExtendedParameters, xparam::L2TR));
        const int32_t pan = panPositionFor (lastLfo2, xvalue::get (liveExtendedParameters, xparam::L2PN));
        const bool silent = masterEffects.process (blockLeft.data(), blockRight.data(), length, liveExtendedParameters,
                                                   tempoBpm10, cutoff.load(), reso.load(), gain.load(), tremolo, pan);
        mixClearSamples = silent ? length : 0;

        if (channels > 0 && length > 0)
        {
            float* out0 = buffer.getWritePointer (0, start);
            float* out1 = channels > 1 ? buffer.getWritePointer (1, start) : nullptr;
            const int32_t index = scopeWriteIndex.load();
            const int32_t w = silent ? hostoutput::writeHostSilence (length, out0, out1, scopeBuffer, index, scopeZeroRun)
                                     : hostoutput::writeHostOutput (blockLeft.data(), blockRight.data(), length, out0,
                                                                    out1, scopeBuffer, index, scopeZeroRun);
            // A release store, no exchange (which locks the bus): an editor that loads the index
            // sees the samples stored before it.
            scopeWriteIndex.store (w, std::memory_order_release);
        }
        start += length;
    } while (start < n && capacity > 0);
    activeVoiceCount.store (rendered, std::memory_order_relaxed);  // a figure to show, ordered with nothing

    if (n > 0)
        for (int ch = 2; ch < channels; ++ch)
            buffer.clear (ch, 0, n);

    if (operatorLevelsWanted.load (std::memory_order_relaxed))
        publishOperatorLevels();
}

// Audio thread, at a block start: what other threads asked for since the last block.
void VantuAudioProcessor::applyPendingRequests()
{
    // Each request is looked at before it is taken (an exchange locks the bus).
    if (voiceResetRequested.load() && voiceResetRequested.exchange (false))
        resetAllVoicesNow();
    if (keysForgetRequested.load() && keysForgetRequested.exchange (false))
        forgetKeysDownNow();
    if (tuningForVoices.update())
        handTuningToVoices();
    if (currentFmxProgram.update())
        audioFmxProgram = currentFmxProgram.current() != nullptr ? currentFmxProgram.current()->program : nullptr;
    slotSoundsForAudio.update();
}

// Audio thread: one 64-sample sub-block of every rendering voice. The sub-block's modulator
// values go into the block's modulation record, which the voices read.
int32_t VantuAudioProcessor::renderSubBlock (int32_t* left, int32_t* right, const BlockModulators::Rates& rates,
                                             BlockModulation& modulation)
{
    if (! mixKnownClear (left))
    {
        clearVoiceBlock (left);
        clearVoiceBlock (right);
    }

    // Off and off before: the step would change nothing, so its settings are not even read.
    if (! arpeggiator.restsWhileOff() || xvalue::get (liveExtendedParameters, xparam::ARON) != 0)
        runArpeggiatorStep();

    // No voice plays in this sub-block: the modulators and the DX7 LFO move on as under
    // voices, and of their values only the second LFO's, which the master effects take, is made.
    if (liveSlots == 0)
    {
        lastLfo2 = modulators.advanceUnheard (rates, dspTables, liveExtendedParameters, randomState);
        dxLfo.nextValue();
        dxLfo.delayRamp();
        return 0;
    }

    const auto values = modulators.advance (rates, dspTables, liveExtendedParameters, randomState);
    modulation.vibrato = values.vibrato;
    modulation.lfo2 = values.lfo2;
    modulation.colorLfo = values.colorLfo;
    lastLfo2 = values.lfo2;
    const int32_t lfoValue = dxLfo.nextValue();
    const int32_t lfoDelay = dxLfo.delayRamp();

    const bool mtsRetuning = tuningForVoices.current()->isDefaultTuning() && mtsEspClient != nullptr
                             && mtsEspClient->hasMaster();
    const bool mono = monoMode.load (std::memory_order_relaxed);

    // The voices render in two passes with the feedback operators of all their notes made
    // in between, side by side (a lone feedback operator runs at the pace of its own chain
    // of dependent samples). Nothing a voice does depends on another voice, so this order
    // gives what rendering each voice whole, one after the other, gives. Only the slots
    // marked live are looked at, in slot order; a slot found not rendering loses its mark.
    uint32_t live = 0;
    for (uint32_t marked = liveSlots; marked != 0; marked &= marked - 1)
    {
        const int s = __builtin_ctz (marked);
        auto& slot = voiceSlots[s];
        if (! slot.rendering || slot.voice == nullptr)
            continue;
        live |= 1u << s;
        if (mtsRetuning)
            slot.voice->refreshMtsTuning();
        slot.voice->prepareBlock (lfoValue, lfoDelay, &synthControls, &modulation, &feedbackBatch);
    }
    if (live == 0)
    {
        liveSlots = 0;
        return 0;
    }
    fmCore.renderFeedback (feedbackBatch);
    int32_t rendered = 0;
    for (uint32_t marked = live; marked != 0; marked &= marked - 1)
    {
        const int s = __builtin_ctz (marked);
        auto& slot = voiceSlots[s];
        slot.voice->finishBlock (left, right, &synthControls, &modulation);
        ++rendered;
        if (! slot.keyHeld && ! slot.pedalHeld && ! mono && slot.voice->isIdle())
        {
            slot.rendering = false;
            live &= ~(1u << s);
        }
    }
    liveSlots = live;
    return rendered;
}

// Audio thread: whether the 64 samples at left, and those at the same place of the right
// buffer, are 0 already: they lie where the master effects, in the last piece they left,
// left nothing but 0. A sub-block rendered aside lies outside the mix buffer, so its offset,
// wrapped or not, exceeds any count cleared.
bool VantuAudioProcessor::mixKnownClear (const int32_t* left) const noexcept
{
    constexpr int32_t m = fixed::kBlockSize;
    const auto offset = reinterpret_cast<std::uintptr_t> (left) - reinterpret_cast<std::uintptr_t> (blockLeft.data());
    return mixClearSamples >= m && offset <= static_cast<std::uintptr_t> (mixClearSamples - m) * sizeof (int32_t);
}

// Audio thread: the on-screen keyboard's notes, ahead of the host's events.
void VantuAudioProcessor::dispatchQueuedKeyboardNotes()
{
    uint8_t bytes[ShortMessageQueue::kMaxMessageSize];
    int size = 0;
    while ((size = keyboardQueue.pop (bytes)) > 0)
        dispatchMidiMessage (bytes, size);
}
