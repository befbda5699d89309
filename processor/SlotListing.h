#pragma once

#include <juce_core/juce_core.h>

// What the editor shows of the 32 slots and the live sound, read together under the
// processor's slotLock: a state restore rewrites all of it on the host's thread.
struct SlotListing
{
    static constexpr int kSlots = 32;

    juce::String names[kSlots];  // the long name when there is one, else the short name
    juce::String categories[kSlots];
    juce::String bankName;
    juce::File activeBankFile;
    juce::String loadedPatchName, loadedPatchCategory;  // a patch loaded without a slot
    bool fmxSound = false;  // the live sound plays an FMX program

    // The category of the sound that plays with slot `program` (0..31) current: a tried
    // patch's own, else the slot's.
    const juce::String& liveCategory (int program) const noexcept
    {
        return loadedPatchName.isNotEmpty() ? loadedPatchCategory : categories[program];
    }
};
