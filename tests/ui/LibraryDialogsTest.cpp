/*
 * Runs the library page's dialogs, file choosers and menus from the click to the answer, and
 * checks the result in the processor, on the page and on disk. File choosers and menus are
 * recorded in the rig's prompts, and answerFiles or answerMenu then plays the user's reply; the
 * page's own dialogs are answered through their buttons or keys. Each request has to be made
 * before it is answered, and the newest one is at the back of the recorded list. Every test builds
 * its own LibraryRig, and files meant to come from outside the library are written to a separate
 * temporary folder.
 */
#include "LibraryTestSupport.h"

#include "processor/FactoryContent.h"
#include "processor/LibraryFavorites.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace librarytest;

namespace
{
// Gets the name from the file's contents, not from its path, so a test can tell that a save wrote
// the new name into the bank. The reader also fills the patch records, so it is given room for a
// full bank of 32 although they are dropped.
juce::String bankNameIn (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    std::vector<xdsp::PatchRecord> records (32);
    std::string name;
    xdsp::readBankFile (block.getData(), block.getSize(), records.data(), 32, name);
    return name;
}

// Takes a copy of the whole file, so a state read earlier can be compared after the file was
// rewritten. A missing file gives an empty vector.
std::vector<uint8_t> bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    const auto* data = static_cast<const uint8_t*> (block.getData());
    return { data, data + block.getSize() };
}

// Throws when no dialog is open, which fails the running test with a message where a null pointer
// would crash it. The ASSERT macros can't do this here, since they need a function that returns
// void. The reference belongs to the dialog open now, so the tests call this again after each step
// that opens another.
kvui::LibraryDialog& dialogOf (kvui::LibraryPage& page)
{
    auto* d = page.getDialog();
    if (d == nullptr)
        throw std::runtime_error ("no dialog");
    return *d;
}
} // namespace

// STORE proposes the tried patch's name and category, else the current slot's.
TEST (LibraryDialogs, StoreProposesTheSoundsNameAndCategory)
{
    LibraryRig r;
    auto& p = r.processor();
    auto& page = r.page();
    p.setCurrentProgram (3);
    page.storeButton.onClick();
    auto& plain = dialogOf (page);
    EXPECT_EQ (plain.getTitle(), "Store program");
    EXPECT_EQ (plain.getMessage(), "Write the current sound into a slot of the current bank");
    EXPECT_EQ (plain.getTextEditor ("name")->getText(), p.getProgramName (3).trim());
    // Item indexes count from 0 and the texts from 1, so program 3 is the entry "04". The box
    // shows the name as stored, while the name field gets it trimmed.
    EXPECT_EQ (plain.getComboBox ("slot")->getSelectedItemIndex(), 3);
    EXPECT_EQ (plain.getComboBox ("slot")->getItemText (3), "04  " + p.getProgramName (3));
    EXPECT_EQ (plain.getComboBox ("cat")->getText(), p.getSlotListing().categories[3]);
    // "- none -" takes item 0, so the categories start at item 1; "Bass" is the first of them.
    EXPECT_EQ (plain.getComboBox ("cat")->getItemText (0), "- none -");

    const auto tried = r.add ("Tried.kvq", patchImage ("Warm Bass", "Bass"));
    r.select (tried);
    // Trying a patch changes the sound but not the current program. The second dialog therefore
    // proposes the patch's name and category, yet still slot index 3.
    page.tryContentsRow (0);
    page.storeDialog();
    auto& afterTry = dialogOf (page);
    EXPECT_EQ (afterTry.getTextEditor ("name")->getText(), "Warm Bass");
    EXPECT_EQ (afterTry.getComboBox ("cat")->getSelectedItemIndex(), 1);
    EXPECT_EQ (afterTry.getComboBox ("slot")->getSelectedItemIndex(), 3);
}

// What STORE writes: the name trimmed and cut to 16, "- none -" as no category; CANCEL and
// Escape write nothing.
TEST (LibraryDialogs, StoreWritesTheAnsweredSlot)
{
    // One answer typed into the dialog, and the name and category that the slot must hold
    // afterwards.
    struct Case
    {
        const char* typed;
        int slot, category;
        const char* name;
        const char* storedCategory;
    };
    // The first name has 20 letters, of which A to P remain, and category item 0 is stored as an
    // empty text. In the second the outer spaces go, the inner one stays, and item 7 is "Pad".
    const Case cases[] = {
        { "ABCDEFGHIJKLMNOPQRST", 6, 0, "ABCDEFGHIJKLMNOP", "" },
        { "  Soft Pad  ", 9, 7, "Soft Pad", "Pad" },
    };
    for (const auto& c : cases)
    {
        // A new rig for each case, so both start from the unchanged factory bank and no status
        // text is left over from the case before.
        LibraryRig r;
        auto& p = r.processor();
        r.page().storeDialog();
        auto& d = dialogOf (r.page());
        d.getTextEditor ("name")->setText (c.typed);
        d.getComboBox ("slot")->setSelectedItemIndex (c.slot);
        d.getComboBox ("cat")->setSelectedItemIndex (c.category);
        // Return answers the dialog as its confirming button would. Storing also makes the chosen
        // slot the current program and saves the bank's file, as the checks below show.
        d.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_EQ (r.page().getDialog(), nullptr);
        EXPECT_EQ (p.getCurrentProgram(), c.slot);
        EXPECT_EQ (p.getProgramName (c.slot).trim(), c.name);
        EXPECT_EQ (p.getSlotListing().categories[c.slot], c.storedCategory);
        EXPECT_EQ (p.takeStatusText(), "STORED + SAVED Kovra Bank A.kvb");
    }

    LibraryRig r;
    // A copy of the names from before the dialog, to compare with after Escape.
    const auto before = r.processor().getSlotListing();
    r.page().storeDialog();
    dialogOf (r.page()).getTextEditor ("name")->setText ("Changed");
    dialogOf (r.page()).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_EQ (r.page().getDialog(), nullptr);
    EXPECT_EQ (r.processor().getSlotListing().names[0], before.names[0]);
}

// The copy dialog copies the entry; a copy out of the bank file that plays lists it anew.
TEST (LibraryDialogs, CopyIntoTheBankItCameFrom)
{
    LibraryRig r;
    auto& page = r.page();
    const auto bank = r.add ("Mine.kvb", testBank());
    // Loading makes Mine.kvb the bank that plays, and selecting it lists its contents. Source and
    // target of the copy are then the same file, so the page's list would be out of date if it
    // were not read again.
    page.loadLibraryEntry (r.rowOf (bank));
    r.select (bank);
    // Contents row 3 is the source and slot 7 the proposed target.
    page.dropDialog (3, 7);
    auto& d = dialogOf (page);
    d.getTextEditor ("name")->setText ("Copied Three");
    d.getComboBox ("cat")->setSelectedItemIndex (1);
    d.getButton ("COPY")->onClick();
    EXPECT_EQ (r.processor().getProgramName (7).trim(), "Copied Three");
    EXPECT_EQ (r.processor().getSlotListing().categories[7], "Bass");
    EXPECT_EQ (page.getContentNames()[7], "Copied Three");
    EXPECT_EQ (page.getContentCategories()[7], "Bass");
    EXPECT_EQ (r.processor().takeStatusText(), "STORED + SAVED Mine.kvb");
}

// SAVE BANK gives the chosen file the bank extension and its name to the bank; a file of the
// final name that the chooser did not ask about is replaced only when the user agrees.
TEST (LibraryDialogs, SaveBankNamesAndAsksBeforeReplacing)
{
    LibraryRig r;
    auto& p = r.processor();
    auto& page = r.page();
    page.saveBankButton.onClick();
    // The click only records a request; nothing is written until answerFiles delivers the choice.
    ASSERT_EQ (r.prompts.files.size(), 1u);
    EXPECT_EQ (r.prompts.files[0].request.title, "Save Kovra bank");
    EXPECT_EQ (r.prompts.files[0].request.patterns, "*.kvb");
    EXPECT_TRUE (r.prompts.files[0].request.save);
    EXPECT_EQ (r.prompts.files[0].request.initialLocation, r.library());
    // The extension is replaced, not added to: "MyBank.txt" becomes "MyBank.kvb", and "MyBank"
    // becomes the name of the bank. The saved file is also the active bank file from then on.
    r.prompts.answerFiles ({ r.library().getChildFile ("MyBank.txt") });
    const auto saved = r.library().getChildFile ("MyBank.kvb");
    ASSERT_TRUE (saved.existsAsFile());
    EXPECT_FALSE (r.library().getChildFile ("MyBank.txt").exists());
    EXPECT_EQ (bankNameIn (saved), "MyBank");
    EXPECT_EQ (p.getSlotListing().bankName, "MyBank");
    EXPECT_EQ (p.getSlotListing().activeBankFile, saved);
    // Row 0 is the favorites entry, so a file that the list shows is at row 1 or later.
    EXPECT_GE (r.rowOf (saved), 1);

    const auto other = r.add ("Other.kvb", testBank());
    const auto otherBytes = bytesOf (other);
    page.saveBank();
    // "Other" has no extension, so the chooser could not know that "Other.kvb" would be written
    // and exists. The page has to ask for itself, and after CANCEL both the file and the active
    // bank stay the same.
    r.prompts.answerFiles ({ r.library().getChildFile ("Other") });
    auto& ask = dialogOf (page);
    EXPECT_EQ (ask.getTitle(), "Replace file");
    ask.getButton ("CANCEL")->onClick();
    EXPECT_EQ (bytesOf (other), otherBytes);
    EXPECT_EQ (p.getSlotListing().activeBankFile, saved);

    page.saveBank();
    r.prompts.answerFiles ({ r.library().getChildFile ("Other") });
    dialogOf (page).getButton ("REPLACE")->onClick();
    EXPECT_EQ (bankNameIn (other), "Other");
    EXPECT_EQ (p.getSlotListing().activeBankFile, other);

    // The name the chooser returned it asked about itself.
    page.saveBank();
    r.prompts.answerFiles ({ other });
    EXPECT_EQ (page.getDialog(), nullptr);

    // A cancelled chooser does nothing.
    page.saveBank();
    // An empty list of files is how a cancelled chooser reports back.
    r.prompts.answerFiles ({});
    EXPECT_EQ (page.getDialog(), nullptr);
}

// SAVE PATCH writes the sound with the box's category; a failure says so, as SAVE BANK does.
TEST (LibraryDialogs, SavePatchAndWriteFailures)
{
    LibraryRig r;
    auto& page = r.page();
    // Sent synchronously, so whatever listens to the box has run before the save button is
    // clicked.
    page.categoryBox.setSelectedId (9, juce::sendNotificationSync);  // "Lead"
    page.savePatchButton.onClick();
    EXPECT_EQ (r.prompts.files.back().request.title, "Save Kovra patch");
    r.prompts.answerFiles ({ r.library().getChildFile ("Solo") });
    juce::StringArray names, categories;
    // Reads the saved file back; it has to be readable before its category can be checked.
    ASSERT_TRUE (listFileContents (r.library().getChildFile ("Solo.kvq"), names, categories));
    EXPECT_EQ (categories[0], "Lead");
    EXPECT_GE (r.rowOf (r.library().getChildFile ("Solo.kvq")), 1);

    // The parent folders don't exist, so the write itself fails. The name already ends in the
    // right extension and no such file exists, so the dialog can only be the error message.
    const auto nowhere = r.library().getChildFile ("missing/folder/Lost.kvq");
    page.savePatch();
    r.prompts.answerFiles ({ nowhere });
    EXPECT_EQ (dialogOf (page).getTitle(), "Kovra");
    EXPECT_EQ (dialogOf (page).getMessage(), "Unable to write " + nowhere.getFullPathName());

    const auto lostBank = r.library().getChildFile ("missing/folder/Lost.kvb");
    page.saveBank();
    r.prompts.answerFiles ({ lostBank });
    EXPECT_EQ (dialogOf (page).getMessage(), "Unable to write " + lostBank.getFullPathName());
    // A failed save must not switch banks: the active file is still the factory bank A the rig
    // started with.
    EXPECT_EQ (r.processor().getSlotListing().activeBankFile, r.user.bank ('A'));
}

// OPEN FILE loads by kind: a program list gives its first 32 programs as the bank.
TEST (LibraryDialogs, OpenFile)
{
    LibraryRig r;
    std::vector<std::string> names;
    // 40 programs make two banks, 32 and 8, which is the "1/2" in the label. "List 31" is the last
    // program of the first one.
    for (int i = 0; i < 40; ++i)
        names.push_back ("List " + std::to_string (i));
    kovratest::TempFolder elsewhere;
    const auto list = elsewhere.write ("Forty.f7a", fmxListImage (names));
    r.page().openFileButton.onClick();
    EXPECT_EQ (r.prompts.files.back().request.patterns, "*.kvb;*.kvq;*.syx;*.SYX;*.f7a;*.f7b;*.f7p");
    EXPECT_FALSE (r.prompts.files.back().request.save);
    r.prompts.answerFiles ({ list });
    EXPECT_EQ (r.processor().getProgramName (31).trim(), "List 31");
    EXPECT_EQ (r.page().bankLabel.getText(), "FMX 1/2: Forty");

    r.page().openFile();
    // Three bytes are no bank, so the extension alone selects the loader but can't make the file
    // open.
    const auto broken = elsewhere.write ("Broken.kvb", { 1, 2, 3 });
    r.prompts.answerFiles ({ broken });
    EXPECT_EQ (dialogOf (r.page()).getMessage(), "Unable to open: " + broken.getFullPathName());
}

// RESTORE DEFAULT rewrites the factory bank; the active one is loaded again at the same program.
TEST (LibraryDialogs, RestoreTheActiveFactoryBank)
{
    LibraryRig r;
    auto& p = r.processor();
    auto& page = r.page();
    p.setCurrentProgram (5);
    // Storing changes the bank's file as well as the slot, so there is something to restore. The
    // message it leaves is taken at once, so that the check at the end sees the one from the
    // restore.
    p.storeCurrentPatch (5, "Changed Five", "Bass");
    (void) p.takeStatusText();
    const auto bank = r.user.bank ('A');

    page.restoreButton.onClick();
    auto& ask = dialogOf (page);
    EXPECT_EQ (ask.getTitle(), "Restore default");
    EXPECT_EQ (ask.getMessage(), "Restore \"Kovra Bank A.kvb\" to the factory state?\nAll changes stored in this bank will be lost.");
    ask.getButton ("RESTORE")->onClick();

    int size = 0;
    // The call sets size, so it has to come before the comparison. The restored file must match
    // the embedded bank byte for byte.
    const auto* embedded = static_cast<const uint8_t*> (findFactoryBank (bank, size));
    EXPECT_EQ (bytesOf (bank), std::vector<uint8_t> (embedded, embedded + size));
    // The bank is loaded again, but the player stays on program 5, which has lost its changed
    // name.
    EXPECT_EQ (p.getCurrentProgram(), 5);
    EXPECT_NE (p.getProgramName (5).trim(), "Changed Five");
    EXPECT_EQ (p.takeStatusText(), "RESTORED Kovra Bank A.kvb");
}

// A bank outside the factory folder cannot be restored: the page says which can.
TEST (LibraryDialogs, RestoreAsksForAFactoryBank)
{
    LibraryRig r;
    auto& page = r.page();
    const auto mine = r.add ("Mine.kvb", testBank());
    // Loading makes Mine.kvb the active bank. As it lies outside the Factory folder and no factory
    // bank is selected, there is nothing to restore, and the dialog only explains that.
    page.loadLibraryEntry (r.rowOf (mine));
    page.restoreDialog();
    EXPECT_EQ (dialogOf (page).getTitle(), "Restore default");
    EXPECT_EQ (dialogOf (page).getMessage(), "Select one of the banks in the Factory folder (or load one) first.");
    EXPECT_NE (dialogOf (page).getButton ("OK"), nullptr);

    // A selected factory bank is the one restored, while another plays.
    r.select (r.user.bank ('B'));
    page.restoreDialog();
    EXPECT_EQ (dialogOf (page).getMessage(), "Restore \"Kovra Bank B.kvb\" to the factory state?\nAll changes stored in this bank will be lost.");
}

// ADD FILES copies into "User": a chosen file that already is the file in User (under another
// path too) stays as it is; a different one of the same name is replaced only when asked.
TEST (LibraryDialogs, AddFilesNeverLosesAFile)
{
    LibraryRig r;
    auto& page = r.page();
    const auto user = r.library().getChildFile ("User");
    const auto inUser = r.add ("User/u.kvb", testBank());
    const auto bytes = bytesOf (inUser);
    kovratest::TempFolder elsewhere;
    // Through the link "User/u.kvb" has a second path. Comparing path texts would take the two for
    // different files, and copying a file onto itself could destroy it.
    std::filesystem::create_directory_symlink (user.getFullPathName().toStdString(),
                                               elsewhere.folder.getChildFile ("link").getFullPathName().toStdString());

    page.addFilesButton.onClick();
    EXPECT_EQ (r.prompts.files.back().request.title, "Add banks / patches to the library");
    EXPECT_TRUE (r.prompts.files.back().request.multiple);
    r.prompts.answerFiles ({ inUser, elsewhere.folder.getChildFile ("link/u.kvb") });
    EXPECT_EQ (bytesOf (inUser), bytes);
    EXPECT_EQ (page.getDialog(), nullptr);

    const auto newcomer = elsewhere.write ("n.kvq", patchImage ("New"));
    // Has the name of the file in User but other contents, so it conflicts; its bytes are those of
    // a patch, which makes a replacement easy to detect.
    const auto rival = elsewhere.write ("sub/u.kvb", patchImage ("Not a bank"));
    // KEEP has to come first, since it needs the original u.kvb still in place. In the second
    // round n.kvq is already in User with the same bytes and causes no question, so the dialog is
    // again about u.kvb.
    for (const char* answer : { "KEEP", "REPLACE" })
    {
        page.addFiles();
        r.prompts.answerFiles ({ newcomer, rival });
        auto& ask = dialogOf (page);
        EXPECT_EQ (ask.getTitle(), "Add to the library");
        EXPECT_EQ (ask.getMessage(), "The User folder holds \"u.kvb\" already.\nReplace with the chosen file?");
        ask.getButton (answer)->onClick();
        // The newcomer is copied whatever the answer about the other file is.
        EXPECT_EQ (bytesOf (user.getChildFile ("n.kvq")), bytesOf (newcomer));
        EXPECT_EQ (bytesOf (inUser), juce::String (answer) == "KEEP" ? bytes : bytesOf (rival));
        EXPECT_GE (r.rowOf (user.getChildFile ("n.kvq")), 1);
    }

    // Cancelled: "User" is made all the same, and the library scanned again.
    user.deleteRecursively();
    page.addFiles();
    r.prompts.answerFiles ({});
    EXPECT_TRUE (user.isDirectory());
}

// The contents menu adds to the favorites, or, in the favorites, removes the file it was
// opened on, even when the list changed before it answered.
TEST (LibraryDialogs, FavoritesMenu)
{
    LibraryRig r;
    auto& page = r.page();
    r.select (r.add ("Mine.kvb", testBank()));
    // Opened on contents row 3, the patch "P3". The menu is only recorded here; answerMenu
    // delivers the chosen item id, 1 for adding and 2 for removing.
    page.showFavoritesMenu (3, { 10, 10 });
    ASSERT_EQ (r.prompts.menus.size(), 1u);
    EXPECT_EQ (r.prompts.menus[0].target, &page.contentsList);
    EXPECT_EQ (PromptRecorder::itemsOf (r.prompts.menus[0].menu), (std::vector<std::pair<int, juce::String>> { { 1, "Add to favorites" } }));
    r.prompts.answerMenu (1);
    EXPECT_TRUE (getFavoriteFile ("P3").existsAsFile());
    EXPECT_EQ (r.processor().takeStatusText(), "ADDED TO FAVORITES");

    const auto second = getFavoritesFolder().getChildFile ("Second.kvq");
    const auto secondImage = patchImage ("Second");
    second.replaceWithData (secondImage.data(), secondImage.size());
    // Row 0 lists the favorites, where the menu offers removal in place of adding.
    page.selectLibraryRow (0);
    ASSERT_EQ (page.getFavoriteFiles(), juce::Array<juce::File> ({ getFavoriteFile ("P3"), second }));
    page.showFavoritesMenu (0, { 10, 10 });
    EXPECT_EQ (PromptRecorder::itemsOf (r.prompts.menus.back().menu), (std::vector<std::pair<int, juce::String>> { { 2, "Remove from favorites" } }));

    // "0 First" sorts before "P3" and moves it from row 0 to row 1 while the menu is still open.
    // If the answer were applied to the row number, it would delete this file, so the menu must
    // remember the file itself.
    const auto first = getFavoritesFolder().getChildFile ("0 First.kvq");
    const auto firstImage = patchImage ("First");
    first.replaceWithData (firstImage.data(), firstImage.size());
    page.listFavorites();
    r.prompts.answerMenu (2);
    EXPECT_FALSE (getFavoriteFile ("P3").exists());
    EXPECT_TRUE (first.existsAsFile());
    // The contents list shows the names inside the patches, hence "First" and not the file name "0
    // First".
    EXPECT_EQ (page.getContentNames(), juce::StringArray ({ "First", "Second" }));

    r.prompts.answerMenu (0);  // dismissed
    EXPECT_TRUE (second.existsAsFile());
}
