#include "VantuAudioProcessor.h"

#include "engine/fmx/FmxProgramFormat.h"
#include "patches/Dx7VoiceName.h"
#include "processor/core/ExtendedValues.h"

// The 32 patch slots and the live sound's extensions: extended values, user wave and FMX
// program. Slots change only on threads that may take slotLock; a program change on the
// audio thread copies the plain values from the audio thread's own snapshot of the slots
// (SlotSounds), takes the slot's program, already parsed, and leaves the live FMX bytes and
// the loaded patch's name, which other threads read, to the message thread.

namespace
{
// The user wave of a reset slot: one sine cycle. Its trough is -32768, one step beyond the
// full scale of the patch files, which read it as -32767; a slot starts from what its files
// and states give back.
void fillSlotSineWave (int16_t* points) noexcept
{
    userwave::fillSineUserWave (points);
    for (int i = 0; i < userwave::kPoints; ++i)
        points[i] = std::max (points[i], int16_t { -32767 });
}
} // namespace

//==============================================================================

juce::String VantuAudioProcessor::getSlotName (int slot) const
{
    if (slot < 0)
        return {};
    slot = std::min (slot, kNumSlots - 1);
    const std::lock_guard<std::mutex> lock (slotLock);
    return slotLongNames[slot].isNotEmpty() ? slotLongNames[slot] : slotShortNames[slot];
}

std::shared_ptr<xdsp::FmxProgram> VantuAudioProcessor::parseFmxBytes (const std::vector<uint8_t>& bytes, bool bigEndian)
{
    if (bytes.empty())
        return nullptr;
    auto program = std::make_shared<xdsp::FmxProgram> (xdsp::FmxProgram::blank());
    if (! loadFmxProgramBytes (bytes, bigEndian, *program))
        return nullptr;
    return program;
}

// Any thread, from setCurrentProgram, which has reset the voices and put the slot's DX7
// voice into currentVoice. Inside a block (a MIDI program change) see below; on any other
// thread under slotLock.
void VantuAudioProcessor::selectSlot (int slot)
{
    if (insideProcessBlock())
    {
        selectSlotOnAudioThread (slot);
        return;
    }
    slot = juce::jlimit (0, kNumSlots - 1, slot);
    {
        const auto lock = lockSlotsForWriting();
        xvalue::setPatchRows (liveExtendedParameters, slotExtendedParameters[slot]);
        userwave::storePoints (liveUserWave, slotUserWaves[slot]);
        installParsedFmxProgram (slotFmxBytes[slot], slotFmxBigEndian[slot], slotFmxPrograms[slot]);
        userWaveDirty.exchange (1);
        loadedPatchName.clear();
    }
    changeCounter.fetch_add (1);
    voiceDataChanged.store (true);
}

// Audio thread (a MIDI program change): no lock, no allocation, nothing freed. The slot's
// values come from the snapshot taken at the block start; its program is one the keeper
// holds, so replacing the pointer drops no last reference.
void VantuAudioProcessor::selectSlotOnAudioThread (int slot)
{
    slot = juce::jlimit (0, kNumSlots - 1, slot);
    const SlotSounds* sounds = slotSoundsForAudio.current().get();
    if (sounds != nullptr && sounds->cartridgeInstalls == offThreadCartridgeInstalls.load())
    {
        xvalue::setPatchRows (liveExtendedParameters, sounds->extendedParameters[slot]);
        userwave::storePoints (liveUserWave, sounds->userWaves[slot]);
        audioFmxProgram = sounds->programs[slot];
    }
    else
    {
        // A cartridge arrived that the snapshot does not know yet: its slots have the reset
        // extensions.
        for (int row = 0; row < xparam::kNumPatchRows; ++row)
            xvalue::set (liveExtendedParameters, row, getExtendedParameterInfo (row).defaultValue);
        int16_t sine[userwave::kPoints];
        fillSlotSineWave (sine);
        userwave::storePoints (liveUserWave, sine);
        audioFmxProgram = nullptr;
    }
    userWaveDirty.exchange (1);

    audioFmxChange.store (slot);
    audioClearedLoadedName.store (true);
    changeCounter.fetch_add (1);
    voiceDataChanged.store (true);
}

//==============================================================================

void VantuAudioProcessor::installFmxProgram (const std::vector<uint8_t>& bytes, bool bigEndian)
{
    if (insideProcessBlock())
    {
        // Audio thread: only a removal can happen here; the message thread empties the bytes.
        jassert (bytes.empty());
        if (! bytes.empty())
            return;
        audioFmxProgram = nullptr;
        audioFmxChange.store (kNoFmxProgram);
        changeCounter.fetch_add (1);
        return;
    }
    auto program = parseFmxBytes (bytes, bigEndian);
    const auto lock = lockSlotsForWriting();
    installParsedFmxProgram (bytes, bigEndian, program);
}

// slotLock held. The bytes are kept even when they did not parse, so that a later store or
// save keeps them unchanged; editFmxProgram keeps its old contents then.
void VantuAudioProcessor::installParsedFmxProgram (const std::vector<uint8_t>& bytes, bool bigEndian,
                                                   const std::shared_ptr<xdsp::FmxProgram>& program)
{
    if (&bytes != &liveFmxBytes)
        liveFmxBytes = bytes;
    liveFmxBigEndian = bigEndian;
    if (program != nullptr)
        editFmxProgram = *program;
    fmxProgramKeeper.keep (program);
    currentFmxProgram.publish (std::make_shared<FmxProgramRef> (FmxProgramRef { program }));
    fmxProgramKeeper.collect();
}

//==============================================================================

void VantuAudioProcessor::resetSlotExtras()
{
    const auto lock = lockSlotsForWriting();
    resetSlotExtrasLocked();
}

void VantuAudioProcessor::resetSlotExtrasLocked()
{
    clearSlotExtrasLocked();
    publishSlotSoundsLocked();
}

void VantuAudioProcessor::clearSlotExtrasLocked()
{
    int16_t sine[userwave::kPoints];
    fillSlotSineWave (sine);
    for (int slot = 0; slot < kNumSlots; ++slot)
    {
        resetExtendedParameters (slotExtendedParameters[slot]);
        slotCategories[slot].clear();
        slotLongNames[slot].clear();
        std::copy (sine, sine + userwave::kPoints, slotUserWaves[slot]);
        slotFmxBytes[slot].clear();
        slotFmxBigEndian[slot] = false;
        slotFmxPrograms[slot].reset();
    }
    programNamesChanged();  // the long names are gone
}

void VantuAudioProcessor::rebuildSlotShortNamesLocked()
{
    slotShortNames.clear();
    for (int slot = 0; slot < dx7::kCartridgeVoices; ++slot)
        slotShortNames.add (unpackVoiceName (cartridge, slot));
    programNamesChanged();
}

void VantuAudioProcessor::slotsChangedLocked()
{
    for (int slot = 0; slot < kNumSlots; ++slot)
    {
        const auto& program = slotFmxPrograms[slot];
        const bool current = program != nullptr ? program->sourceBytes == slotFmxBytes[slot]
                                                      && program->bigEndianSource == slotFmxBigEndian[slot]
                                                : slotFmxBytes[slot].empty();
        if (! current)
            slotFmxPrograms[slot] = parseFmxBytes (slotFmxBytes[slot], slotFmxBigEndian[slot]);
    }
    publishSlotSoundsLocked();
    programNamesChanged();  // a writer may have renamed slots
}

// slotLock held: the audio thread's copy of what a program change reads.
void VantuAudioProcessor::publishSlotSoundsLocked()
{
    auto sounds = std::make_shared<SlotSounds>();
    // Read before the slots: a cartridge installed while this runs makes the snapshot count
    // as stale rather than pass for current.
    sounds->cartridgeInstalls = offThreadCartridgeInstalls.load();
    for (int slot = 0; slot < kNumSlots; ++slot)
    {
        std::copy (slotExtendedParameters[slot], slotExtendedParameters[slot] + xparam::kNumRows,
                   sounds->extendedParameters[slot]);
        std::copy (slotUserWaves[slot], slotUserWaves[slot] + userwave::kPoints, sounds->userWaves[slot]);
        sounds->programs[slot] = slotFmxPrograms[slot];
        fmxProgramKeeper.keep (slotFmxPrograms[slot]);
    }
    slotSoundsForAudio.publish (std::move (sounds));
    fmxProgramKeeper.collect();
}

std::unique_lock<std::mutex> VantuAudioProcessor::lockSlotsForWriting()
{
    std::unique_lock<std::mutex> lock (slotLock);
    applyAudioThreadChangesLocked();
    return lock;
}

// slotLock held: what the audio thread did that it could not finish itself. A cartridge it
// installed gets its names and reset extensions; the live sound's FMX bytes and the loaded
// patch's name follow its program changes. lockSlotsForWriting runs it before every writer
// of the slots and the live sound, so that what the audio thread did earlier never undoes a
// later change.
void VantuAudioProcessor::applyAudioThreadChangesLocked()
{
    if (slotNamesStale.exchange (false))
    {
        rebuildSlotShortNamesLocked();
        resetSlotExtrasLocked();
    }
    const int32_t change = audioFmxChange.exchange (-1);
    if (change >= 0 && change < kNumSlots)
        installParsedFmxProgram (slotFmxBytes[change], slotFmxBigEndian[change], slotFmxPrograms[change]);
    else if (change == kNoFmxProgram)
        installParsedFmxProgram ({}, false, nullptr);
    if (audioClearedLoadedName.exchange (false))
        loadedPatchName.clear();
}

std::size_t VantuAudioProcessor::retainedFmxPrograms() const
{
    const std::lock_guard<std::mutex> lock (slotLock);
    return fmxProgramKeeper.size();
}

bool VantuAudioProcessor::slotRequestsPending() const noexcept
{
    return audioFmxChange.load() != -1 || audioClearedLoadedName.load();
}

// Message thread.
void VantuAudioProcessor::serviceSlotRequests()
{
    const auto lock = lockSlotsForWriting();
    currentFmxProgram.collect();
    slotSoundsForAudio.collect();
    fmxProgramKeeper.collect();
}
