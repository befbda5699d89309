#pragma once

#include "processor/SlotListing.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace kvui
{
// The header's preset menu: a "BANK: " section header, then the 32 slots as items 1..32
// ("01   NAME   (Category)"), the current program ticked; with favorites, a separator and
// the submenu "Favorites" of their names as items 1000 on. Message thread.
constexpr int kFirstFavoriteItem = 1000;
juce::PopupMenu buildPresetMenu (const SlotListing& listing, int currentProgram,
                                 const juce::Array<juce::File>& favorites = {});
} // namespace kvui
