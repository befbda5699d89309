/*
 * Checks the library page against two things outside its control: answers that arrive after its
 * editor has closed, and state restores running on a second thread. Both tests drive a LibraryRig,
 * whose recorder keeps chooser and menu callbacks instead of showing anything, so they can be
 * called once the page is gone. The processor outlives the editor, so effects are looked for there
 * and on disk.
 */
#include "LibraryTestSupport.h"

#include "processor/LibraryFavorites.h"
#include "ui/KovraHeader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace librarytest;

// The editor closes while a dialog, the restore box, the favorites menu or a chooser is open,
// fifty times; what answers after it has gone does nothing.
TEST (LibraryLifecycle, ClosingWithSomethingOpenAndLateAnswers)
{
    LibraryRig r;
    auto& p = r.processor();
    const auto bank = r.add ("Mine.kvb", testBank());
    const auto favorite = getFavoriteFile ("Kept");
    const auto image = patchImage ("Kept");
    favorite.getParentDirectory().createDirectory();
    favorite.replaceWithData (image.data(), image.size());

    for (int cycle = 0; cycle < 50; ++cycle)
    {
        // The first pass finds the editor already open from the rig. The page is fetched anew in
        // every pass, since a reference from before the close would dangle.
        if (! r.rig.isOpen())
            r.rig.open();
        auto& page = r.page();
        r.rig.editor().getHeader()->selectTab (7);
        // Fifty passes over five cases give ten of each. Case 2 leaves a recorded menu and case 3
        // a recorded chooser, hence the 10 and 10 expected at the end.
        switch (cycle % 5)
        {
            case 0: page.storeDialog(); break;
            case 1: page.restoreDialog(); break;
            case 2:
                page.selectLibraryRow (0);
                page.showFavoritesMenu (0, { 4, 4 });
                break;
            case 3: page.saveBank(); break;
            default:
                r.select (bank);
                page.dropDialog (2, 3);
                break;
        }
        (void) uitest::snapshot (page);
        r.rig.close();
    }

    // Read after the last close, so a difference can only come from the late answers.
    const int changes = p.changeCounter.load();
    for (auto& menu : r.prompts.menus)
        menu.answer (2);
    for (auto& chooser : r.prompts.files)
        chooser.answer ({ r.library().getChildFile ("Late.kvb") });
    EXPECT_TRUE (favorite.existsAsFile());
    EXPECT_FALSE (r.library().getChildFile ("Late.kvb").exists());
    EXPECT_EQ (p.changeCounter.load(), changes);
    EXPECT_EQ (r.prompts.menus.size(), 10u);
    EXPECT_EQ (r.prompts.files.size(), 10u);
}

// A host restores projects on its own thread while the page shows the slots and its category
// box writes one: the page reads the slots as one snapshot and writes under the slots' lock.
TEST (LibraryLifecycle, StateRestoresOnTheHostsThreadWhileThePageWorks)
{
    LibraryRig r;
    auto& p = r.processor();
    auto& page = r.page();
    r.rig.editor().getHeader()->selectTab (7);
    const auto stateWith = [&p] (const juce::String& bank, const juce::String& category) {
        {
            // The inner braces release the slots' lock before stateOf reads the processor.
            const auto lock = p.lockSlotsForWriting();
            p.bankName = bank;
            for (auto& c : p.slotCategories)
                c = category;
        }
        return kovratest::stateOf (p);
    };
    const juce::MemoryBlock states[] = { stateWith ("First", "Bass"), stateWith ("A second bank of a longer name", "Strings") };

    std::atomic<bool> stop { false };
    std::thread host ([&] {
        for (int i = 0; ! stop.load(); ++i)
            kovratest::restore (p, states[i % 2]);
    });
    for (int i = 0; i < 2000; ++i)
    {
        page.refresh();
        // The ids run from 2 to 17 and start over: i = 15 gives 17, i = 16 gives 2.
        page.categoryBox.setSelectedId (2 + i % 16, juce::sendNotificationSync);
        if (i % 100 == 0)
            (void) uitest::snapshot (page.bankList);
        if (i % 100 == 50)
        {
            page.storeDialog();
            page.getDialog()->answer (0);
        }
    }
    stop = true;
    // Joined before the last refresh, so the label shows settled slots. Either name may come last;
    // without a single restore it would be the second, which stateWith wrote last.
    host.join();
    page.refresh();
    EXPECT_TRUE (page.bankLabel.getText() == "BANK: First" || page.bankLabel.getText() == "BANK: A second bank of a longer name")
        << page.bankLabel.getText();
}
