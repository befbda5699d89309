/*
 * Gives the editor copies of slot state, connects it to tuning error reports, and stores voice
 * bytes and user wave points. Texts shared with other threads are copied or taken under slotLock,
 * while voice bytes use relaxed atomics without a lock.
 */
#include "VantuAudioProcessor.h"

#include "engine/params/Dx7VoiceLayout.h"
#include "processor/core/NoteOutputRole.h"

// What the editor reads and calls beyond the plain members.

static_assert (SlotListing::kSlots == VantuAudioProcessor::kNumSlots);

SlotListing VantuAudioProcessor::getSlotListing() const
{
    SlotListing listing;
    const std::lock_guard<std::mutex> lock (slotLock);
    for (int slot = 0; slot < kNumSlots; ++slot)
    {
        // A slot without a long name is listed under its short one.
        listing.names[slot] = slotLongNames[slot].isNotEmpty() ? slotLongNames[slot] : slotShortNames[slot];
        listing.categories[slot] = slotCategories[slot];
    }
    listing.bankName = bankName;
    listing.activeBankFile = activeBankFile;
    listing.loadedPatchName = loadedPatchName;
    listing.loadedPatchCategory = loadedPatchCategory;
    listing.fmxSound = ! liveFmxBytes.empty();
    return listing;
}

void VantuAudioProcessor::setEditorLink (EditorLink* link)
{
    // The reporter below keeps this raw pointer, so the link must be cleared with null before the
    // object behind it is destroyed.
    editorLink = link;
    if (link == nullptr)
    {
        tuningReports.setReporter (nullptr);
        return;
    }
    tuningReports.setReporter ([link] (const TuningBuildError& error) {
        link->showWarning (juce::String::fromUTF8 (error.title.c_str()), juce::String::fromUTF8 (error.message.c_str()));
    });
}

juce::String VantuAudioProcessor::takeStatusText()
{
    const std::lock_guard<std::mutex> lock (slotLock);
    juce::String text;
    // Reading and emptying happen under one hold of the lock, so each text is handed out once.
    std::swap (text, statusText);
    return text;
}

void VantuAudioProcessor::storeVoiceBytes (const uint8_t* bytes, int count) noexcept
{
    count = juce::jlimit (0, dx7::kCurrentVoiceSize, count);
    // Each byte is written whole, but the voice is not: a concurrent reader can see old and new
    // bytes mixed.
    for (int i = 0; i < count; ++i)
        __atomic_store_n (currentVoice + i, bytes[i], __ATOMIC_RELAXED);
}

void VantuAudioProcessor::storeUserWave (const int16_t* points)
{
    {
        const auto lock = lockSlotsForWriting();
        userwave::storePoints (liveUserWave, points);
    }
    // Raised after the lock is released, with the points already in place.
    userWaveDirty.exchange (1);
    changeCounter.fetch_add (1);
}

bool VantuAudioProcessor::operatorReachesNoteOutput (int n) const noexcept
{
    return reachesNoteOutput (readVoiceByte (dx7::global::kAlgorithm), liveExtendedParameters, n);
}
