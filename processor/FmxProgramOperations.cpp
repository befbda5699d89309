#include "VantuAudioProcessor.h"

#include "engine/fmx/FmxProgramFormat.h"
#include "engine/fmx/FmxProgramList.h"
#include "patches/FmxListPage.h"
#include "patches/PatchFile.h"
#include "processor/core/ExtendedValues.h"

#include <utility>

// Switching the live sound between its DX voice and an FMX program, writing the FMX views'
// edits back, and loading a page of an FMX program list as the bank. Message thread.
//
// A MIDI program change leaves the live FMX bytes to lockSlotsForWriting, and the host's
// threads may replace the live program at any moment: each operation decides whether the
// sound is an FMX sound, serializes and installs under one hold of the lock, so none of them
// puts an old program back over a sound chosen meanwhile.

namespace
{
// What the default program's sound leaves off: matrix mode, arpeggiator, analog layer and
// voice filter, with the character stage flat.
constexpr std::pair<int, int32_t> kInitFmxValues[] = {
    { xparam::MXON, 0 }, { xparam::ARON, 0 }, { xparam::ALVL, 0 }, { xparam::FMOD, 0 },
    { xparam::CBAS, 24 }, { xparam::CTRB, 24 }, { xparam::CDRV, 0 }, { xparam::CTUB, 0 },
};
} // namespace

// Under lockSlotsForWriting: the edited program becomes the live one, written little-endian
// and parsed back, so the voices play exactly what a save would store.
void VantuAudioProcessor::installEditedFmxProgramLocked()
{
    editFmxProgram.bigEndianSource = false;
    const auto bytes = serializeFmxProgram (editFmxProgram);
    installParsedFmxProgram (bytes, false, parseFmxBytes (bytes, false));
}

void VantuAudioProcessor::commitFmxEdits()
{
    const auto lock = lockSlotsForWriting();
    commitFmxEditsLocked();
}

bool VantuAudioProcessor::commitFmxEditsLocked()
{
    if (liveFmxBytes.empty())
        return false;
    installEditedFmxProgramLocked();
    changeCounter.fetch_add (1);
    return true;
}

void VantuAudioProcessor::initFmxProgram()
{
    {
        const auto lock = lockSlotsForWriting();
        editFmxProgram = xdsp::FmxProgram();
        installEditedFmxProgramLocked();
        for (const auto& [row, value] : kInitFmxValues)
            xvalue::set (liveExtendedParameters, row, value);
        loadedPatchName = "INIT FMX";
        loadedPatchCategory = "FMX";
    }
    resetAllVoices();
    changeCounter.fetch_add (1);
    requestHostRefresh();  // the values above changed behind the host's back
}

void VantuAudioProcessor::clearFmxProgram()
{
    {
        const auto lock = lockSlotsForWriting();
        installParsedFmxProgram ({}, false, nullptr);
    }
    resetAllVoices();
    changeCounter.fetch_add (1);
    requestHostRefresh();
}

bool VantuAudioProcessor::loadFmxListPage (const juce::File& file, int page)
{
    std::vector<uint8_t> bytes;
    if (! readRegularFile (file, xdsp::kMaxLibraryFileBytes, bytes))
        return false;
    const auto programs = parseFmxProgramList (bytes.data(), bytes.size());
    if (programs.empty())
        return false;

    const auto n = static_cast<int> (programs.size());
    page = xdsp::clampFmxListPage (n, page);
    std::vector<xdsp::PatchRecord> records (kNumSlots);
    xdsp::fmxListPageRecords (programs, page, records.data());
    const auto name = xdsp::fmxListPageName (file.getFileNameWithoutExtension().toStdString(), n, page);
    const auto image = xdsp::writeBankFile (records.data(), kNumSlots, name);
    // The slots come from memory, so no bank file is active and a store keeps them in the
    // slots only; the list and page are what the library page turns.
    if (! loadBankData (image.data(), image.size(), textFromUtf8 (name), true))
        return false;
    const auto lock = lockSlotsForWriting();
    fmxListFile = file;
    fmxListPage = page;
    fmxListPageCount = xdsp::fmxListPageCount (n);
    return true;
}
