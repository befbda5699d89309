#pragma once

#include "processor/SlotListing.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace kvui
{
// The header's preset menu: a "BANK: " section header, then the 32 slots as items 1..32
// ("01   NAME   (Category)"), the current program ticked. Message thread.
juce::PopupMenu buildPresetMenu (const SlotListing& listing, int currentProgram);
} // namespace kvui
