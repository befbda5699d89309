#include "VantuAudioProcessor.h"

#include "RestoredState.h"

#include "patches/Dx7Sysex.h"
#include "patches/PatchFile.h"
#include "processor/core/ExtendedValues.h"

#include <memory>

// Banks into the slots and file entries into the live sound. Message thread: the slots change
// in one lockSlotsForWriting scope that hands them to the audio thread at its end, and a
// program is selected only after it.

namespace
{
// A bank image in the slots' plain form, with the name it carries; null when it is no bank.
std::unique_ptr<xdsp::BankSlots> readBankSlots (const void* data, size_t size, std::string& name)
{
    std::vector<xdsp::PatchRecord> records (VantuAudioProcessor::kNumSlots);
    if (data == nullptr || ! xdsp::readBankFile (data, size, records.data(), VantuAudioProcessor::kNumSlots, name))
        return nullptr;
    auto bank = std::make_unique<xdsp::BankSlots>();
    xdsp::bankSlotsFromRecords (records.data(), *bank);
    return bank;
}
} // namespace

void VantuAudioProcessor::installBankSlotsLocked (const xdsp::BankSlots& bank)
{
    std::copy (bank.cartridge.bytes, bank.cartridge.bytes + dx7::kCartridgeSize, cartridge.bytes);
    rebuildSlotShortNamesLocked();
    for (int slot = 0; slot < kNumSlots; ++slot)
    {
        const auto& s = bank.slots[static_cast<size_t> (slot)];
        std::copy (s.extendedParameters.begin(), s.extendedParameters.end(), slotExtendedParameters[slot]);
        std::copy (s.userWave.begin(), s.userWave.end(), slotUserWaves[slot]);
        slotFmxBytes[slot] = s.fmxBytes;
        slotFmxBigEndian[slot] = s.fmxBigEndian;
        slotLongNames[slot] = textFromUtf8 (s.longName);
        slotCategories[slot] = textFromUtf8 (s.category);
    }
}

void VantuAudioProcessor::captureBankSlotsLocked (xdsp::BankSlots& bank) const
{
    bank.cartridge = cartridge;
    for (int slot = 0; slot < kNumSlots; ++slot)
    {
        auto& s = bank.slots[static_cast<size_t> (slot)];
        std::copy (slotExtendedParameters[slot], slotExtendedParameters[slot] + xparam::kNumPatchRows,
                   s.extendedParameters.begin());
        resetWheelRows (s.extendedParameters.data());
        std::copy (slotUserWaves[slot], slotUserWaves[slot] + userwave::kPoints, s.userWave.begin());
        s.fmxBytes = slotFmxBytes[slot];
        s.fmxBigEndian = slotFmxBigEndian[slot];
        s.longName = slotLongNames[slot].toStdString();
        s.category = slotCategories[slot].toStdString();
    }
}

bool VantuAudioProcessor::loadBankData (const void* data, size_t size, const juce::String& fallbackName, bool notify)
{
    std::string name;
    const auto bank = readBankSlots (data, size, name);
    if (bank == nullptr)
        return false;
    {
        const auto lock = lockSlotsForWriting();
        installBankSlotsLocked (*bank);
        bankName = name.empty() ? fallbackName : textFromUtf8 (name);
        activeBankFile = juce::File();
        activeBankFingerprint = {};
        fmxListFile = juce::File();
        fmxListPage = 0;
        fmxListPageCount = 0;
        slotsChangedLocked();
    }
    if (notify)
    {
        programChangeGuardTime = 0;
        setCurrentProgram (0);
        updateHostDisplay();
        triggerAsyncUpdate();
    }
    return true;
}

bool VantuAudioProcessor::loadBankFile (const juce::File& file)
{
    std::vector<uint8_t> bytes;
    if (! readRegularFile (file, xdsp::kMaxLibraryFileBytes, bytes)
        || ! loadBankData (bytes.data(), bytes.size(), file.getFileNameWithoutExtension(), true))
        return false;
    const auto lock = lockSlotsForWriting();
    activeBankFile = file;
    activeBankFingerprint = BankFingerprint::of (file, bytes.data(), bytes.size());
    return true;
}

bool VantuAudioProcessor::loadPatchFromFile (const juce::File& file, int entry)
{
    xdsp::PatchRecord record;
    if (! readFileEntry (file, entry, record))
        return false;
    auto program = parseFmxBytes (record.fmxBytes, record.fmxBigEndian);

    resetAllVoices();
    // A file's voice bytes are kept within their DX7 ranges, as those of a received voice.
    uint8_t voice[dx7::kVoiceSize];
    dx7sysex::unpackSingleVoice (record.voice.data(), voice);
    storeVoiceBytes (voice, dx7::kVoiceSize);
    unpackOperatorSwitches (record.operatorMask);
    {
        const auto lock = lockSlotsForWriting();
        xvalue::setPatchRows (liveExtendedParameters, record.extendedParameters.data());
        userwave::storePoints (liveUserWave, record.userWave.data());
        userWaveDirty.exchange (1);
        installParsedFmxProgram (record.fmxBytes, record.fmxBigEndian, program);
        loadedPatchName = textFromUtf8 (record.name);
        loadedPatchCategory = textFromUtf8 (record.category);
    }
    voiceDataChanged.store (true);
    changeCounter.fetch_add (1);
    triggerAsyncUpdate();
    return true;
}

//==============================================================================
// After a state restore the slots may be older than the bank file they name (another
// instance stored into it since): the file counts as this instance's only when it holds them.

void VantuAudioProcessor::readRestoredBankFile (RestoredState& r)
{
    if (r.hasActiveBankFile)
        r.bankFileRead = r.activeBankFile;
    else
    {
        const auto lock = lockSlotsForWriting();
        r.bankFileRead = activeBankFile;
    }
    std::vector<uint8_t> bytes;
    if (! r.bankFileRead.hasFileExtension ("kvb") || ! readRegularFile (r.bankFileRead, xdsp::kMaxLibraryFileBytes, bytes))
        return;
    std::string name;
    r.bankFileSlots = readBankSlots (bytes.data(), bytes.size(), name);
    if (r.bankFileSlots != nullptr)
        r.bankFileFingerprint = BankFingerprint::of (r.bankFileRead, bytes.data(), bytes.size());
}

void VantuAudioProcessor::adoptRestoredBankFileLocked (const RestoredState& r)
{
    activeBankFingerprint = {};
    if (r.bankFileSlots == nullptr || activeBankFile != r.bankFileRead)
        return;
    auto slots = std::make_unique<xdsp::BankSlots>();
    captureBankSlotsLocked (*slots);
    // The file's slots are in their loaded form; these pass through that form once more, so
    // that a value the file format does not keep cannot make them differ.
    std::vector<xdsp::PatchRecord> records (kNumSlots);
    xdsp::recordsFromBankSlots (*slots, records.data());
    xdsp::bankSlotsFromRecords (records.data(), *slots);
    if (*slots == *r.bankFileSlots)
        activeBankFingerprint = r.bankFileFingerprint;
}
