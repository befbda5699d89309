#include "PresetMenu.h"

namespace kvui
{
juce::PopupMenu buildPresetMenu (const SlotListing& listing, int currentProgram)
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("BANK: " + listing.bankName);
    for (int i = 0; i < SlotListing::kSlots; ++i)
    {
        auto text = juce::String (i + 1).paddedLeft ('0', 2) + "   " + listing.names[i].trimEnd();
        if (listing.categories[i].isNotEmpty())
            text << "   (" << listing.categories[i] << ")";
        menu.addItem (i + 1, text, true, i == currentProgram);
    }
    return menu;
}
} // namespace kvui
