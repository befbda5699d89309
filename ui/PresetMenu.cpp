/*
 * Turns a slot listing and the favorite files into one popup menu whose item ids alone tell the
 * caller what was picked.
 */
#include "PresetMenu.h"

namespace kvui
{
juce::PopupMenu buildPresetMenu (const SlotListing& listing, int currentProgram, const juce::Array<juce::File>& favorites)
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("BANK: " + listing.bankName);
    for (int i = 0; i < SlotListing::kSlots; ++i)
    {
        auto text = juce::String (i + 1).paddedLeft ('0', 2) + "   " + listing.names[i].trimEnd();
        if (listing.categories[i].isNotEmpty())
            text << "   (" << listing.categories[i] << ")";
        // Ids start at 1 because a popup menu answers 0 when it is dismissed; slot 0 is item 1.
        menu.addItem (i + 1, text, true, i == currentProgram);
    }
    if (! favorites.isEmpty())
    {
        juce::PopupMenu submenu;
        // Favorite i gets id 1000 + i, so the third one is 1002, clear of the slots' ids.
        for (int i = 0; i < favorites.size(); ++i)
            submenu.addItem (kFirstFavoriteItem + i, favorites[i].getFileNameWithoutExtension());
        menu.addSeparator();
        menu.addSubMenu ("Favorites", submenu);
    }
    return menu;
}
} // namespace kvui
