#pragma once

#include "processor/SlotListing.h"

#include <juce_core/juce_core.h>

// The two lines of the header's display, from what the processor holds.
namespace kvui::HeaderDisplay
{
// Number (01..32, or "TRY" for a patch loaded without a slot), the name padded or cut to 16
// characters, and the category upper-cased and cut to 7.
juce::String firstLine (const SlotListing& listing, int program);

// What the status line shows of the sound.
struct Status
{
    bool fmxSound = false;
    int algorithm = 0;  // 0..31
    int activeVoices = 0;
    int polyphony = 16;
    int unison = 1;
    int filterMode = 0;  // 0 off
    bool matrix = false;
    bool arpeggiator = false;
};
// "ALG05 VOX  3/16 UNI 1", then " VCF LP 24", " MTX" and " ARP" for what is on.
juce::String statusLine (const Status& status);
} // namespace kvui::HeaderDisplay
