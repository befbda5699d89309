#include "VantuAudioProcessor.h"

#include "patches/Dx7OperatorSwitches.h"
#include "patches/Dx7VoiceName.h"
#include "patches/NameText.h"
#include "patches/PatchFile.h"
#include "processor/core/ExtendedValues.h"

#include <memory>

// Store, save and export. Message thread. The slots change in one lockSlotsForWriting scope
// that hands them to the audio thread at its end; a rewrite of the active bank file follows
// only while the file still holds what this instance last read or wrote there.

namespace
{
using xdsp::kLongNameLength;

// A name given by the user: trimmed, at most 16 characters; its first ten name the voice.
struct SlotName
{
    explicit SlotName (const juce::String& given)
        : longName (given.trim().substring (0, kLongNameLength)), shortName (longName.substring (0, dx7::kNameLength))
    {
    }

    // The long name is kept only when the voice name cannot hold it.
    juce::String kept() const { return longName.length() > dx7::kNameLength ? longName : juce::String(); }

    juce::String longName, shortName;
};
} // namespace

void VantuAudioProcessor::storeCurrentPatch (int slot, const juce::String& name, const juce::String& category)
{
    slot = juce::jlimit (0, kNumSlots - 1, slot);
    const SlotName names (name);
    const std::string shortName = names.shortName.toStdString();
    {
        const auto lock = lockSlotsForWriting();
        // The live sound takes the new name too, as the DX7 voice holds it: 7-bit characters.
        packVoiceName (shortName, currentVoice + dx7::global::kName);
        packOperatorSwitches();
        char switches[7];
        synthControls.copyOperatorSwitches (switches);
        packVoice (cartridge, currentVoice, slot, shortName, switches);
        rebuildSlotShortNamesLocked();

        for (int row = 0; row < xparam::kNumRows; ++row)
            slotExtendedParameters[slot][row] = xvalue::get (liveExtendedParameters, row);
        userwave::loadPoints (liveUserWave, slotUserWaves[slot]);
        slotFmxBytes[slot] = liveFmxBytes;
        slotFmxBigEndian[slot] = liveFmxBigEndian;
        slotCategories[slot] = category;
        slotLongNames[slot] = names.kept();
        currentProgram = slot;
        loadedPatchName.clear();
        loadedPatchCategory.clear();
        slotsChangedLocked();
    }
    saveBankAfterStore();
    changeCounter.fetch_add (1);
    uiRefreshFlag.store (true);
    requestHostRefresh();  // the program's name changed
}

bool VantuAudioProcessor::copyFileEntryToSlot (const juce::File& file, int entry, int slot, const juce::String& name,
                                               const juce::String& category)
{
    xdsp::PatchRecord record;
    if (! readFileEntry (file, entry, record))
        return false;
    slot = juce::jlimit (0, kNumSlots - 1, slot);
    const SlotName names (name);
    const std::string shortName = names.shortName.toStdString();
    packVoiceName (shortName, record.voice.data() + dx7::global::kName);
    char switches[7];
    operatorSwitchesFromMask (record.operatorMask, switches);
    {
        const auto lock = lockSlotsForWriting();
        packVoice (cartridge, record.voice.data(), slot, shortName, switches);
        rebuildSlotShortNamesLocked();
        std::copy (record.extendedParameters.begin(), record.extendedParameters.end(), slotExtendedParameters[slot]);
        std::copy (record.userWave.begin(), record.userWave.end(), slotUserWaves[slot]);
        slotFmxBytes[slot] = record.fmxBytes;
        slotFmxBigEndian[slot] = record.fmxBigEndian;
        slotCategories[slot] = category;
        slotLongNames[slot] = names.kept();
        slotsChangedLocked();
    }
    if (slot == currentProgram)
    {
        programChangeGuardTime = 0;
        setCurrentProgram (slot);
    }
    saveBankAfterStore();
    changeCounter.fetch_add (1);
    uiRefreshFlag.store (true);
    requestHostRefresh();
    return true;
}

bool VantuAudioProcessor::saveBankAfterStore()
{
    juce::File file;
    BankFingerprint fingerprint;
    {
        const auto lock = lockSlotsForWriting();
        file = activeBankFile;
        fingerprint = activeBankFingerprint;
    }
    // Another instance, or this one before a project brought back older slots, may have
    // written the file since: rewriting it from these slots would undo that.
    if (! file.hasFileExtension ("kvb") || ! fingerprint.stillHeldBy (file))
    {
        statusText = "STORED - use SAVE BANK to keep it";
        return false;
    }
    if (! saveBankFile (file))
    {
        statusText = "STORED (file is read-only!)";
        return false;
    }
    statusText = "STORED + SAVED " + file.getFileName();
    return true;
}

bool VantuAudioProcessor::saveBankFile (const juce::File& file)
{
    auto bank = std::make_unique<xdsp::BankSlots>();
    juce::String name;
    {
        const auto lock = lockSlotsForWriting();
        captureBankSlotsLocked (*bank);
        if (bankName.isEmpty())
            bankName = file.getFileNameWithoutExtension();
        name = bankName;
    }
    std::vector<xdsp::PatchRecord> records (kNumSlots);
    xdsp::recordsFromBankSlots (*bank, records.data());
    const auto bytes = xdsp::writeBankFile (records.data(), kNumSlots, name.toStdString());
    if (! writeFileSafely (file, bytes.data(), bytes.size()))
        return false;
    // The library page makes a bank it saved the active one.
    const auto lock = lockSlotsForWriting();
    activeBankFingerprint = BankFingerprint::of (file, bytes.data(), bytes.size());
    return true;
}

juce::String& VantuAudioProcessor::liveCategoryLocked() noexcept
{
    return loadedPatchName.isNotEmpty() ? loadedPatchCategory : slotCategories[currentProgram.load()];
}

bool VantuAudioProcessor::exportCurrentPatch (const juce::File& file, const juce::String& category)
{
    xdsp::PatchRecord record;
    const uint8_t mask = packOperatorSwitches();
    std::copy (currentVoice, currentVoice + dx7::kVoiceSize, record.voice.begin());
    record.operatorMask = mask;
    for (int row = 0; row < xparam::kNumRows; ++row)
        record.extendedParameters[static_cast<size_t> (row)] = xvalue::get (liveExtendedParameters, row);
    userwave::loadPoints (liveUserWave, record.userWave.data());
    record.category = category.toStdString();
    {
        const auto lock = lockSlotsForWriting();
        record.fmxBytes = liveFmxBytes;
        record.fmxBigEndian = liveFmxBigEndian;
        if (loadedPatchName.isNotEmpty())
            record.name = loadedPatchName.toStdString();
        liveCategoryLocked() = category;
    }
    if (record.name.empty())
        record.name = getProgramName (currentProgram).trim().toStdString();
    const auto bytes = xdsp::writePatchFile (record);
    return writeFileSafely (file, bytes.data(), bytes.size());
}
