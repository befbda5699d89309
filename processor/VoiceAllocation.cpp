#include "VantuAudioProcessor.h"

#include "processor/core/ExtendedValues.h"
#include "processor/core/VoiceChoice.h"

// Audio thread: a MIDI key moved by the voice's TRANSPOSE; with a Scala tuning a whole-octave
// transpose moves by whole scale periods when transpose12AsScale is set.
int VantuAudioProcessor::transposedKey (int note) const
{
    const int tr = dx7::clampedVoiceByte (currentVoice, dx7::global::kTranspose);
    const auto& tuning = *tuningForVoices.current();
    int offset = tr - 24;
    if (! tuning.isDefaultTuning() && synthControls.transpose12AsScale && tr % 12 == 0)
        offset = ((tr - 24) / 12) * tuning.notesPerPeriod();
    return note + offset;
}

// Audio thread: the slot for a new note of key, among the first VPLY slots.
int VantuAudioProcessor::allocateVoice (int key)
{
    const int32_t n = fixed::clampInt (xvalue::get (liveExtendedParameters, xparam::VPLY), 1, kNumVoiceSlots);
    const int32_t start = nextVoiceSlot >= 0 && nextVoiceSlot < n ? nextVoiceSlot : 0;
    return chooseVoiceSlot (n, start, [this, key] (int32_t c) {
        const auto& slot = voiceSlots[c];
        const bool sounding = slot.voice != nullptr && slot.voice->isSounding();
        return VoiceCandidate { voiceSlotScore (sounding, slot.keyHeld, slot.note == key),
                                slot.voice != nullptr ? slot.voice->blockPeak : 0, slot.age };
    });
}

// Audio thread: note-on with an untransposed key.
void VantuAudioProcessor::startNote (int channel, int note, int velocity)
{
    if (nextVoiceSlot < 0)
        return;  // not prepared: no voices
    const int key = transposedKey (note);
    const int v = normalizeDxVelocity ? static_cast<int> (static_cast<float> (velocity) * 0.7874015f) : velocity;

    bool anyKeyHeld = false;
    for (const auto& slot : voiceSlots)
    {
        if (slot.keyHeld && slot.channel == channel && synthControls.mpeEnabled)
            synthControls.mpeEnabled = false;  // two held notes on one channel: not an MPE controller
        anyKeyHeld = anyKeyHeld || slot.keyHeld;
    }
    if (! anyKeyHeld)
        dxLfo.restartForNote();

    const int s = allocateVoice (key);
    nextVoiceSlot = (s + 1) % kNumVoiceSlots;
    auto& slot = voiceSlots[s];
    slot.channel = channel;
    slot.note = key;
    slot.playedNote = note;
    slot.velocity = v;
    slot.keyHeld = true;
    slot.pedalHeld = sustainPedal;
    slot.age = noteCounter++;
    slot.slotPitchBend = 8192;
    SynthVoice& voice = *slot.voice;
    // A new note starts unbent, whatever bend the slot's previous note had.
    voice.setMpeBend (8192);
    voice.start (effectiveVoice, key, v, channel, &synthControls);

    const bool keySync = currentVoice[dx7::global::kOscillatorKeySync] != 0;
    if (keySync)
        voice.resetNotes();

    const auto& previous = voiceSlots[lastStartedSlot];
    if (previous.note != -1 && synthControls.portamentoOn && synthControls.portamentoTime > 0 && previous.voice != nullptr
        && lastStartedSlot != s)
        voice.takeGlideFrom (*previous.voice);

    if (monoMode.load (std::memory_order_relaxed))
    {
        // The first other slot that renders decides: a lower key does not take over from a
        // held higher one; a higher key continues legato; a released one hands its signal on.
        for (int o = 0; o < kNumVoiceSlots; ++o)
        {
            auto& other = voiceSlots[o];
            if (o == s || ! other.rendering || other.voice == nullptr)
                continue;
            if (other.keyHeld && key <= other.note)
                return;
            other.rendering = false;
            if (other.keyHeld)
                voice.takeStateFrom (*other.voice);
            else
                voice.takeSignalFrom (*other.voice);
            break;
        }
    }
    else if (! keySync)
    {
        // A re-struck key continues its oscillator phases.
        for (int o = 0; o < kNumVoiceSlots; ++o)
        {
            const auto& other = voiceSlots[o];
            if (o != s && other.note == key && other.voice != nullptr && other.voice->isSounding())
            {
                voice.takePhasesFrom (*other.voice);
                break;
            }
        }
    }

    slot.rendering = true;
    liveSlots |= 1u << s;
    lastStartedSlot = s;
}

// Audio thread: note-off with an untransposed key.
void VantuAudioProcessor::releaseNote (int channel, int note)
{
    const bool mpe = synthControls.mpeEnabled;
    for (int s = 0; s < kNumVoiceSlots; ++s)
    {
        const auto& slot = voiceSlots[s];
        if (slot.keyHeld && (mpe ? slot.channel == channel : slot.playedNote == note))
        {
            releaseSlot (s);
            return;
        }
    }
}

// Audio thread: the key of slot s goes up.
void VantuAudioProcessor::releaseSlot (int s)
{
    auto& slot = voiceSlots[s];
    slot.keyHeld = false;

    if (monoMode.load (std::memory_order_relaxed) && slot.rendering)
    {
        // The highest key still held takes over legato.
        int highest = -1;
        for (int o = 0; o < kNumVoiceSlots; ++o)
            if (voiceSlots[o].keyHeld && voiceSlots[o].voice != nullptr
                && (highest < 0 || voiceSlots[o].note > voiceSlots[highest].note))
                highest = o;
        if (highest >= 0 && slot.voice != nullptr)
        {
            slot.rendering = false;
            voiceSlots[highest].rendering = true;
            liveSlots |= 1u << highest;
            voiceSlots[highest].voice->takeStateFrom (*slot.voice);
        }
    }

    if (sustainPedal)
    {
        slot.pedalHeld = true;
    }
    else
    {
        if (slot.voice != nullptr)
            slot.voice->release();
        // A note pressed under the pedal and released after it went up is over: it must not
        // keep its slot rendering for good.
        slot.pedalHeld = false;
    }
}

// Any thread.
void VantuAudioProcessor::resetAllVoices()
{
    if (insideProcessBlock())
        resetAllVoicesNow();
    else
        voiceResetRequested.store (true);
}

// Audio thread (or preparation). The on-screen keyboard's own state is reset on the message
// thread, where its lock belongs.
void VantuAudioProcessor::resetAllVoicesNow()
{
    for (auto& slot : voiceSlots)
    {
        slot.note = -1;
        slot.keyHeld = false;
        slot.rendering = false;
        if (slot.voice != nullptr)
            slot.voice->resetNotes();
    }
    // What the arpeggiator started is gone: its gates must not end newer notes.
    arpeggiator.forgetSoundingNotes();
    keyboardResetPending.store (true);
}

// Any thread.
void VantuAudioProcessor::setVoiceMode (bool mono)
{
    resetAllVoices();
    monoMode.store (mono);
}

//==============================================================================

// Audio thread, at the end of a block while the FM page asks: the newest note's levels.
void VantuAudioProcessor::publishOperatorLevels()
{
    OperatorStatus status;
    bool found = false;
    if (nextVoiceSlot >= 0)
    {
        auto search = [this] (auto&& wanted) {
            for (int i = 1; i <= kNumVoiceSlots; ++i)
            {
                const int s = (nextVoiceSlot - i + 2 * kNumVoiceSlots) % kNumVoiceSlots;
                if (voiceSlots[s].voice != nullptr && wanted (voiceSlots[s]))
                    return s;
            }
            return -1;
        };
        int s = search ([] (const VoiceSlot& slot) { return slot.keyHeld; });
        if (s < 0)
            s = search ([] (const VoiceSlot& slot) { return slot.rendering && slot.voice->isSounding(); });
        if (s >= 0)
        {
            voiceSlots[s].voice->getOperatorStatus (&status);
            found = true;
        }
    }
    if (! found)
        status = OperatorStatus {};

    // The sequence lock's writer: the odd count, then a release fence, so that no store of the
    // record can be seen before the odd count (a reader that saw one sees the odd count after
    // its acquire fence and drops its copy); the even count last, with release.
    operatorLevelsSequence.fetch_add (1, std::memory_order_relaxed);
    std::atomic_thread_fence (std::memory_order_release);
    for (int k = 0; k < 6; ++k)
    {
        publishedLevels[k] = status.operatorLevel[k];
        publishedStages[k] = status.operatorStage[k];
    }
    publishedStages[6] = status.pitchStage;
    operatorLevelsSequence.fetch_add (1, std::memory_order_release);
}

// Message thread.
bool VantuAudioProcessor::captureOperatorLevels()
{
    operatorLevelsWanted.store (true, std::memory_order_relaxed);
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        const uint32_t before = operatorLevelsSequence.load (std::memory_order_acquire);
        if ((before & 1) != 0)
            continue;
        OperatorLevelsRecord r;
        for (int k = 0; k < 6; ++k)
        {
            r.levels[k] = publishedLevels[k];
            r.stages[k] = publishedStages[k];
        }
        r.pitchEnvelopeStage = publishedStages[6];
        std::atomic_thread_fence (std::memory_order_acquire);
        if (operatorLevelsSequence.load (std::memory_order_relaxed) == before)
        {
            liveOperatorLevels = r;
            break;
        }
    }
    return true;
}
