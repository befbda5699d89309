/*
 * Clicks the header's star and picks from its preset menu, then checks the header, the processor
 * and the favorites folder against each other. A favorite is a patch file in that folder, so the
 * tests also create and delete such files themselves. No timer is waited for: timerCallback is
 * called by hand wherever the header has to catch up with a change.
 */
#include "LibraryTestSupport.h"

#include "processor/LibraryFavorites.h"
#include "ui/KovraHeader.h"
#include "ui/PresetMenu.h"
#include "ui/library/LibraryLists.h"

#include <gtest/gtest.h>

using namespace librarytest;

// The star adds the live sound to the favorites and takes it out again; it looks on disk only
// when the live sound's name changes.
TEST (HeaderFavorites, StarTogglesAndFollowsTheName)
{
    LibraryRig r;
    auto& p = r.processor();
    auto& header = *r.rig.editor().getHeader();
    EXPECT_TRUE (header.favoriteButton.isEnabled());
    header.timerCallback();
    EXPECT_FALSE (header.favoriteButton.favorite);

    const auto file = getFavoriteFile (p.getCurrentPatchName());
    header.favoriteButton.onClick();
    EXPECT_TRUE (header.favoriteButton.favorite);
    EXPECT_TRUE (file.existsAsFile());
    header.timerCallback();
    EXPECT_EQ (header.getDisplayLine2(), "ADDED TO FAVORITES");

    // Removed elsewhere: the star keeps its state until the name changes.
    file.deleteFile();
    header.timerCallback();
    EXPECT_TRUE (header.favoriteButton.favorite);
    header.selectProgram (1);
    header.timerCallback();
    EXPECT_FALSE (header.favoriteButton.favorite);

    // The first click adds the new sound, the second removes it. No timer tick follows, so the
    // header has not yet taken the message and takeStatusText below still finds it.
    header.favoriteButton.onClick();
    header.favoriteButton.onClick();
    EXPECT_FALSE (header.favoriteButton.favorite);
    EXPECT_FALSE (getFavoriteFile (p.getCurrentPatchName()).exists());
    EXPECT_EQ (p.takeStatusText(), "REMOVED FROM FAVORITES");
}

// The preset menu ends with the favorites, by file name; choosing one tries it.
TEST (HeaderFavorites, PresetMenuOffersTheFavorites)
{
    LibraryRig r;
    auto& p = r.processor();
    auto& header = *r.rig.editor().getHeader();
    // 33 items are the bank's heading and its 32 programs; without favorites neither a separator
    // nor a submenu follows.
    EXPECT_EQ (kvui::buildPresetMenu (p.getSlotListing(), 0, {}).getNumItems(), 33);

    const auto folder = getFavoritesFolder();
    folder.createDirectory();
    for (const char* name : { "Pad 10", "pad 9" })
    {
        // The name inside the patch differs from the file name, which shows that the menu uses the
        // file name and the display the inner one.
        const auto image = patchImage (std::string (name) + " inside", "Pad");
        folder.getChildFile (juce::String (name) + ".kvq").replaceWithData (image.data(), image.size());
    }
    const auto favorites = kvui::listFavoriteFiles (folder);
    const auto menu = kvui::buildPresetMenu (p.getSlotListing(), 0, favorites);
    juce::PopupMenu::MenuItemIterator it (menu);
    // Steps over the 33 bank items and stops on the 34th, the separator.
    for (int i = 0; i < 34; ++i)
        ASSERT_TRUE (it.next());
    EXPECT_TRUE (it.getItem().isSeparator);
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.getItem().text, "Favorites");
    ASSERT_NE (it.getItem().subMenu, nullptr);
    EXPECT_EQ (PromptRecorder::itemsOf (*it.getItem().subMenu),
               (std::vector<std::pair<int, juce::String>> { { 1000, "pad 9" }, { 1001, "Pad 10" } }));

    // Favorites are numbered from 1000 in list order, so 1001 is index 1, "Pad 10".
    header.choosePresetMenuItem (1001, favorites);
    header.timerCallback();
    EXPECT_TRUE (header.getDisplayLine1().startsWith ("TRY Pad 10 inside"));
    EXPECT_TRUE (header.getDisplayLine1().endsWith ("PAD"));
    header.choosePresetMenuItem (1002, favorites);  // past the list: nothing
    // Lower ids are programs counted from 1: id 4 selects program index 3.
    header.choosePresetMenuItem (4, favorites);
    EXPECT_EQ (p.getCurrentProgram(), 3);
}
