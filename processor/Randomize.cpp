#include "VantuAudioProcessor.h"

#include "processor/core/DxVoiceRandomizer.h"
#include "processor/core/ExtendedValues.h"
#include "processor/core/FmxProgramRandomizer.h"

// Randomize and mutate change the live sound only. Whether it is a DX or an FMX sound is
// decided under slotLock, after what a MIDI program change on the audio thread left for the
// live sound has been applied, and the lock is held until the edited program is installed:
// deciding earlier could edit the old program and install it over the sound just selected.

void VantuAudioProcessor::randomizePatch (int amount)
{
    bool dxSound = false;
    {
        const auto lock = lockSlotsForWriting();
        dxSound = liveFmxBytes.empty();
        if (dxSound)
            randomizeDxVoiceLocked (amount);
        else
            randomizeFmxProgramLocked (amount);
    }
    // The sounding notes are cut; the next ones start from the new sound.
    resetAllVoices();
    if (dxSound)
    {
        voiceDataChanged.store (true);
        changeCounter.fetch_add (1);
        requestHostRefresh();
    }
}

void VantuAudioProcessor::randomizeFmxProgram (int amount)
{
    {
        const auto lock = lockSlotsForWriting();
        randomizeFmxProgramLocked (amount);
    }
    resetAllVoices();
}

// The voice bytes and wave rows are read and written as relaxed words, as the parameter
// objects write them, so that the audio thread reading along never sees a torn value. Only
// what changed is written; no hardware message is sent.
void VantuAudioProcessor::randomizeDxVoiceLocked (int amount)
{
    uint8_t voice[dx7::kVoiceSize];
    for (int i = 0; i < dx7::kVoiceSize; ++i)
        voice[i] = __atomic_load_n (currentVoice + i, __ATOMIC_RELAXED);
    int32_t waves[dx7::kNumOperators];
    for (int row = 0; row < dx7::kNumOperators; ++row)
        waves[row] = xvalue::get (liveExtendedParameters, xparam::W1 + row);

    if (amount >= 100)
        dxrandom::randomizeVoice (voice, waves, patchRandom);
    else
        dxrandom::mutateVoice (voice, waves, amount, patchRandom);

    for (int i = 0; i < dx7::kVoiceSize; ++i)
        if (voice[i] != __atomic_load_n (currentVoice + i, __ATOMIC_RELAXED))
            __atomic_store_n (currentVoice + i, voice[i], __ATOMIC_RELAXED);
    for (int row = 0; row < dx7::kNumOperators; ++row)
        if (waves[row] != xvalue::get (liveExtendedParameters, xparam::W1 + row))
            xvalue::set (liveExtendedParameters, xparam::W1 + row, waves[row]);
}

// On a DX sound the edited program changes but is not installed, and the sound keeps its name.
void VantuAudioProcessor::randomizeFmxProgramLocked (int amount)
{
    const bool live = ! liveFmxBytes.empty();
    if (amount > 99)
    {
        fmxrandom::randomizeProgram (editFmxProgram, patchRandom);
        if (live)
        {
            loadedPatchName = "RANDOM FMX";
            loadedPatchCategory = "FMX";
        }
    }
    else
    {
        fmxrandom::mutateProgram (editFmxProgram, amount, patchRandom);
    }
    if (live)
    {
        installEditedFmxProgramLocked();
        changeCounter.fetch_add (1);
    }
}
