#include "LibraryTestSupport.h"

#include "processor/LibraryFavorites.h"
#include "ui/KovraHeader.h"

#include <gtest/gtest.h>

using namespace librarytest;

namespace
{
juce::String loadedName (VantuAudioProcessor& p)
{
    return p.getSlotListing().loadedPatchName;
}
} // namespace

// With the first widths a = 464, b = 692, f = 700, g = 154, d = 114.
TEST (LibraryPage, Layout)
{
    LibraryRig r;
    auto& page = r.page();
    const std::pair<juce::Component*, juce::Rectangle<int>> placed[] = {
        { &page.leftSplitter, { 249, 30, 10, 540 } },   { &page.rightSplitter, { 459, 30, 10, 540 } },
        { &page.libraryList, { 12, 28, 234, 470 } },    { &page.rescanButton, { 12, 504, 114, 28 } },
        { &page.openFolderButton, { 132, 504, 114, 28 } }, { &page.addFilesButton, { 12, 538, 114, 28 } },
        { &page.loadAsBankButton, { 132, 538, 114, 28 } }, { &page.contentsList, { 262, 28, 194, 514 } },
        { &page.bankLabel, { 472, 26, 168, 18 } },      { &page.previousPageButton, { 642, 26, 20, 18 } },
        { &page.nextPageButton, { 664, 26, 20, 18 } },  { &page.bankList, { 472, 46, 212, 514 } },
        { &page.openFileButton, { 700, 30, 154, 28 } }, { &page.saveBankButton, { 700, 64, 154, 28 } },
        { &page.savePatchButton, { 700, 98, 154, 28 } }, { &page.restoreButton, { 700, 132, 154, 28 } },
        { &page.storeButton, { 700, 174, 154, 28 } },   { &page.categoryBox, { 700, 208, 154, 24 } },
        { &page.initVoiceButton, { 700, 244, 154, 28 } }, { &page.randomizeButton, { 700, 278, 154, 28 } },
        { &page.mutateButton, { 700, 312, 154, 28 } },  { &page.mutateAmount, { 700, 344, 154, 20 } },
        { &page.helpLabel, { 700, 370, 154, 206 } },
    };
    for (const auto& [component, bounds] : placed)
        EXPECT_EQ (component->getBounds(), bounds) << component->getName();

    const auto& sections = page.getSections();
    ASSERT_EQ (sections.size(), 4);
    EXPECT_EQ (sections[0].bounds, juce::Rectangle<int> (4, 4, 250, 572));
    EXPECT_EQ (sections[1].bounds, juce::Rectangle<int> (254, 4, 210, 572));
    EXPECT_EQ (sections[2].bounds, juce::Rectangle<int> (464, 4, 228, 572));
    EXPECT_EQ (sections[3].bounds, juce::Rectangle<int> (692, 4, 170, 572));
    EXPECT_EQ (sections[3].title, "Actions");
    EXPECT_EQ (page.libraryList.getRowHeight(), 17);
    EXPECT_EQ (page.bankList.getRowHeight(), 16);
    EXPECT_FALSE (page.previousPageButton.isVisible());
    EXPECT_EQ (page.mutateAmount.getValue(), 15.0);
    EXPECT_EQ (page.categoryBox.getNumItems(), 17);
    EXPECT_EQ (page.categoryBox.getItemText (0), "- category -");
}

// The splitters stop the library at 150, the contents at 140 and the bank at 170; the Actions
// column never moves. Dragged with the mouse, as the user does.
TEST (LibraryPage, SplittersKeepTheirLimits)
{
    struct Case
    {
        bool left;
        int dx;
        int library, contents, bank;
    };
    const Case cases[] = {
        { true, -500, 150, 310, 228 },
        { true, 500, 320, 140, 228 },
        { false, -500, 250, 140, 298 },
        { false, 500, 250, 268, 170 },
        { true, 30, 280, 180, 228 },
    };
    for (const auto& c : cases)
    {
        LibraryRig r;
        auto& page = r.page();
        auto& splitter = c.left ? page.leftSplitter : page.rightSplitter;
        splitter.mouseDown (uitest::mouseAt (splitter, 5.0f, 100.0f));
        splitter.mouseDrag (uitest::mouseAt (splitter, 5.0f + static_cast<float> (c.dx), 100.0f));
        const auto& columns = page.getColumns();
        EXPECT_EQ (columns.library, c.library) << c.left << " " << c.dx;
        EXPECT_EQ (columns.contents, c.contents) << c.left << " " << c.dx;
        EXPECT_EQ (columns.bank, c.bank) << c.left << " " << c.dx;
        EXPECT_EQ (page.getSections()[3].bounds, juce::Rectangle<int> (692, 4, 170, 572));
        EXPECT_EQ (page.storeButton.getBounds(), juce::Rectangle<int> (700, 174, 154, 28));
        EXPECT_EQ (page.contentsList.getX(), c.library + 12);
    }
}

// A list of 70 FMX programs is three pages that wrap around.
TEST (LibraryPage, FmxPagesWrapAround)
{
    LibraryRig r;
    std::vector<std::string> names;
    for (int i = 0; i < 70; ++i)
        names.push_back ("Fmx " + std::to_string (i));
    const auto list = r.add ("Seventy.f7b", fmxListImage (names));
    auto& page = r.page();
    page.loadLibraryEntry (r.rowOf (list));
    EXPECT_EQ (page.bankLabel.getText(), "FMX 1/3: Seventy");
    EXPECT_TRUE (page.previousPageButton.isVisible());

    struct Step
    {
        juce::TextButton* button;
        const char* label;
        const char* slot0;
    };
    const Step steps[] = {
        { &page.previousPageButton, "FMX 3/3: Seventy", "Fmx 64" },
        { &page.nextPageButton, "FMX 1/3: Seventy", "Fmx 0" },
        { &page.nextPageButton, "FMX 2/3: Seventy", "Fmx 32" },
    };
    for (const auto& s : steps)
    {
        s.button->onClick();
        EXPECT_EQ (page.bankLabel.getText(), s.label);
        EXPECT_EQ (r.processor().getProgramName (0).trim(), s.slot0);
    }

    // Loaded from the list with a program tried, the page holding that program comes.
    r.select (list);
    page.tryContentsRow (40);
    page.loadLibraryEntry (r.rowOf (list));
    EXPECT_EQ (page.bankLabel.getText(), "FMX 2/3: Seventy");
}

// Loading, trying and choosing slots.
TEST (LibraryPage, LoadTryAndSelect)
{
    LibraryRig r;
    auto& p = r.processor();
    auto& page = r.page();
    const auto bank = r.add ("Mine.kvb", testBank());

    page.selectLibraryRow (0);
    page.loadAsBankButton.onClick();  // the favorites row loads nothing
    EXPECT_EQ (p.getSlotListing().activeBankFile, r.user.bank ('A'));

    r.select (bank);
    page.loadAsBankButton.onClick();
    EXPECT_EQ (p.getSlotListing().activeBankFile, bank);
    EXPECT_EQ (page.bankLabel.getText(), "BANK: Test Bank");
    EXPECT_FALSE (page.restoreButton.isEnabled());

    page.contentsList.selectRow (3);  // a click on the row
    EXPECT_EQ (loadedName (p), "P3");
    EXPECT_EQ (page.getSelectedContentRow(), 3);
    EXPECT_EQ (p.getCurrentProgram(), 0);

    // A click on the current program's row, selected already: the slot comes back in place of
    // the tried patch; once it plays, clicking it again does nothing.
    ASSERT_EQ (page.bankList.getSelectedRow(), 0);
    const auto click = uitest::mouseAt (page.bankList, 20.0f, 8.0f);
    page.bankModel.listBoxItemClicked (0, click);
    EXPECT_EQ (loadedName (p), "");
    const int changes = p.changeCounter.load();
    page.bankModel.listBoxItemClicked (0, click);
    EXPECT_EQ (p.changeCounter.load(), changes);

    page.bankList.selectRow (5);
    EXPECT_EQ (p.getCurrentProgram(), 5);
    EXPECT_EQ (page.bankList.getSelectedRow(), 5);

    // The category box names the current slot's category, written under the slots' lock.
    page.categoryBox.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (p.getSlotListing().categories[5], "Bass");
    p.setCurrentProgram (6);
    page.refresh();
    EXPECT_EQ (page.categoryBox.getSelectedId(), 3);  // "Keys"
}

// INIT VOICE keeps the mode: a DX sound becomes the initial voice, an FMX sound INIT FMX.
TEST (LibraryPage, InitVoiceKeepsTheMode)
{
    for (bool fmx : { false, true })
    {
        LibraryRig r;
        auto& p = r.processor();
        if (fmx)
            p.initFmxProgram();
        p.setExtendedParameter (xparam::VUNI, 4);
        r.page().initVoiceButton.onClick();
        EXPECT_EQ (p.getExtendedParameter (xparam::VUNI), 1) << fmx;
        EXPECT_EQ (p.getSlotListing().fmxSound, fmx);
        EXPECT_EQ (loadedName (p), fmx ? "INIT FMX" : "");
        EXPECT_EQ (juce::String (reinterpret_cast<const char*> (p.currentVoice + dx7::global::kName), dx7::kNameLength), "INIT VOICE");
    }
}

// OPEN FOLDER shows the library in the file browser; RESTORE DEFAULT is offered for a factory
// bank, selected or playing.
TEST (LibraryPage, OpenFolderAndRestoreOffer)
{
    LibraryRig r;
    auto& page = r.page();
    page.openFolderButton.onClick();
    ASSERT_EQ (r.prompts.revealed.size(), 1);
    EXPECT_EQ (r.prompts.revealed[0], r.library());

    EXPECT_TRUE (page.restoreButton.isEnabled());  // bank A plays
    const auto mine = r.add ("Mine.kvb", testBank());
    page.loadLibraryEntry (r.rowOf (mine));
    EXPECT_FALSE (page.restoreButton.isEnabled());
    r.select (r.user.bank ('C'));
    EXPECT_TRUE (page.restoreButton.isEnabled());
}

// The page shows what plays: the tried patch's row and category while it plays; after a bank
// is loaded (here or any other way) no stale row stays highlighted. The category box then
// edits, and SAVE PATCH stores, the tried patch's category, not the slot's that does not play.
TEST (LibraryPage, ItShowsWhatPlays)
{
    LibraryRig r;
    auto& p = r.processor();
    auto& page = r.page();
    r.rig.editor().getHeader()->selectTab (7);
    const auto bank = r.add ("Mine.kvb", testBank());  // every patch "Keys"
    {
        const auto lock = p.lockSlotsForWriting();
        p.slotCategories[0] = "Brass";
    }
    r.select (bank);
    page.contentsList.selectRow (3);
    ASSERT_EQ (loadedName (p), "P3");
    page.refresh();
    EXPECT_EQ (page.categoryBox.getText(), "Keys");

    page.categoryBox.setSelectedId (page.categoryBox.getNumItems(), juce::sendNotificationSync);  // the last category
    const auto chosen = page.categoryBox.getText();
    EXPECT_EQ (p.getSlotListing().loadedPatchCategory, chosen);
    EXPECT_EQ (p.getSlotListing().categories[0], "Brass");
    page.savePatchButton.onClick();
    r.prompts.answerFiles ({ r.library().getChildFile ("Tried") });
    juce::StringArray names, categories;
    ASSERT_TRUE (listFileContents (r.library().getChildFile ("Tried.kvq"), names, categories));
    EXPECT_EQ (names[0], "P3");
    EXPECT_EQ (categories[0], chosen);
    EXPECT_EQ (p.getSlotListing().categories[0], "Brass");
    r.select (bank);  // SAVE PATCH rescanned the library

    // LOAD AS BANK: slot 1 of the bank plays, no contents row is the one that plays.
    page.contentsList.selectRow (5);
    ASSERT_EQ (page.getSelectedContentRow(), 5);
    page.loadAsBankButton.onClick();
    EXPECT_EQ (page.getSelectedContentRow(), -1);
    EXPECT_EQ (page.contentsList.getNumSelectedRows(), 0);
    EXPECT_EQ (page.categoryBox.getText(), "Keys");  // the slot's own now

    // A program chosen by the host, shown at the editor's next tick: the same.
    page.contentsList.selectRow (7);
    ASSERT_EQ (page.getSelectedContentRow(), 7);
    p.setCurrentProgram (2);
    r.rig.editor().timerCallback();
    EXPECT_EQ (page.getSelectedContentRow(), -1);
    page.contentsList.selectRow (7);  // the same row tries again
    EXPECT_EQ (loadedName (p), "P7");
}
