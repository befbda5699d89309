/*
 * Turns the page's actions into questions and carries out the answers. A slot dialog is filled
 * from a fresh takeListing(), read back through SlotAnswer and applied by the processor. Saving
 * runs from chooser to extension fix to confirmReplace to writer, so a question can follow a
 * question. Adding files skips that path and plans its copies first, asking once about all the
 * clashes. Work done in an answer ends by bringing the lists up to date, through refresh(),
 * rescan() or both, because processor and files may have changed.
 */
#include "LibraryPage.h"

#include "LibraryCategories.h"
#include "LibraryFileCopy.h"
#include "LibraryLists.h"
#include "ui/framework/ProgramChoice.h"

#include "processor/FactoryContent.h"
#include "processor/UserFolders.h"
#include "processor/VantuAudioProcessor.h"

// The BANKS page's dialogs and file choosers. Each opens and returns; its answer comes later
// on the message thread and works on the page and the processor as they are then. Answers
// hold the page by a SafePointer: a chooser or menu that answers after the editor closed
// does nothing.
namespace kvui
{
namespace
{
const juce::String kLibraryPatterns = "*.kvb;*.kvq;*.syx;*.SYX;*.f7a;*.f7b;*.f7p";

using SafePage = juce::Component::SafePointer<LibraryPage>;

juce::KeyPress returnKey() { return juce::KeyPress (juce::KeyPress::returnKey); }
juce::KeyPress escapeKey() { return juce::KeyPress (juce::KeyPress::escapeKey); }

// The categories as the dialogs offer them.
juce::StringArray dialogCategoryChoices()
{
    // The item order has to agree with categoryIndex() and categoryAt(): the dialogs preselect by
    // the first and SlotAnswer turns the chosen index back into a category by the second.
    return categoryChoices ("- none -");
}

// What a slot dialog was answered with.
struct SlotAnswer
{
    // Works only on a dialog that was given fields named "name", "slot" and "cat", since the
    // lookups are used unchecked. A combo box with nothing selected reports index -1, which the
    // limit turns into slot 0.
    explicit SlotAnswer (const LibraryDialog& d)
        : name (d.getTextEditor ("name")->getText()),
          slot (juce::jlimit (0, SlotListing::kSlots - 1, d.getComboBox ("slot")->getSelectedItemIndex())),
          category (categoryAt (d.getComboBox ("cat")->getSelectedItemIndex()))
    {
    }

    juce::String name;
    int slot;
    juce::String category;
};
} // namespace

// Item i is slot i, so a chosen index is the slot number without conversion. Slot 0 named "BASS"
// reads "01  BASS"; untrimmed names keep their padding. Reads the listing as last taken, so
// callers run takeListing() first.
juce::StringArray LibraryPage::slotChoices (bool trimmed) const
{
    juce::StringArray items;
    for (int i = 0; i < SlotListing::kSlots; ++i)
        items.add (juce::String (i + 1).paddedLeft ('0', 2) + "  " + (trimmed ? listing.names[i].trim() : listing.names[i]));
    return items;
}

void LibraryPage::showDialog (std::unique_ptr<LibraryDialog> next)
{
    // Ownership passes to the dialog slot here; a caller that needs a pointer to its dialog has to
    // take it before this call.
    dialogs.show (std::move (next), getLocalBounds());
}

void LibraryPage::showMessage (LibraryDialog::Icon icon, const juce::String& title, const juce::String& message)
{
    auto box = std::make_unique<LibraryDialog> (title, message, icon);
    box->addButton ("OK", 1, returnKey());
    showDialog (std::move (box));
}

//==============================================================================

void LibraryPage::storeDialog()
{
    // A reference to the page's own listing, which slotChoices() reads too, so the names offered
    // and the default name come from one snapshot.
    const auto& l = takeListing();
    const int program = processor->getCurrentProgram();
    // With a tried patch in the live sound its name is proposed; otherwise the name of the current
    // slot, without its padding.
    const bool tried = l.loadedPatchName.isNotEmpty();

    auto d = std::make_unique<LibraryDialog> ("Store program", "Write the current sound into a slot of the current bank");
    d->addTextEditor ("name", tried ? l.loadedPatchName : l.names[program].trim(), "Name (16 chars)");
    d->addComboBox ("slot", slotChoices (false), program, "Slot");
    d->addComboBox ("cat", dialogCategoryChoices(), categoryIndex (l.liveCategory (program)), "Category");
    d->addButton ("STORE", 1, returnKey());
    d->addButton ("CANCEL", 0, escapeKey());
    // The callback needs the fields, but the unique_ptr is about to be moved away. The dialog owns
    // the callback, so this plain pointer is good only while that dialog exists.
    const auto* form = d.get();
    d->onResult = [safe = SafePage (this), form] (int result) {
        if (safe == nullptr || result != 1)
            return;
        const SlotAnswer a (*form);
        safe->processor->storeCurrentPatch (a.slot, a.name, a.category);
        safe->refreshEditor();
        safe->refresh();
    };
    showDialog (std::move (d));
}

void LibraryPage::dropDialog (int contentsRow, int slot)
{
    // A row outside the contents list opens no dialog. The slot is treated differently: it is
    // limited to the range below, so -1 preselects the first slot.
    if (contentsRow < 0 || selectedLibraryRow < 0 || contentsRow >= contentNames.size())
        return;
    // The patch and the file listed now are copied into the callback, because the selection may
    // have moved on by the time the dialog is answered.
    const auto source = patchBehindRow (contentsRow);
    const auto listed = libraryFiles[selectedLibraryRow];
    const auto name = contentNames[contentsRow].trim();
    const auto& l = takeListing();

    auto d = std::make_unique<LibraryDialog> ("Copy patch into the bank", "\"" + name + "\"  from  " + source.file.getFileName()
                                                                              + "\ninto the current bank \"" + l.bankName + "\"");
    d->addComboBox ("slot", slotChoices (true), juce::jlimit (0, SlotListing::kSlots - 1, slot), "Replace preset");
    d->addTextEditor ("name", name, "New name (16 chars)");
    d->addComboBox ("cat", dialogCategoryChoices(), categoryIndex (contentCategories[contentsRow]), "Category");
    d->addButton ("COPY", 1, returnKey());
    d->addButton ("CANCEL", 0, escapeKey());
    const auto* form = d.get();
    d->onResult = [safe = SafePage (this), form, source, listed] (int result) {
        if (safe == nullptr || result != 1)
            return;
        const SlotAnswer a (*form);
        safe->processor->copyFileEntryToSlot (source.file, source.entry, a.slot, a.name, a.category);
        safe->refreshEditor();
        // A copy out of the bank file itself changed that file: its list shows the new name,
        // while the list still shows that file.
        const bool stillListed = juce::isPositiveAndBelow (safe->selectedLibraryRow, safe->libraryFiles.size())
                                 && safe->libraryFiles[safe->selectedLibraryRow] == listed && ! safe->isFavoritesSelected();
        // The listing is taken again after the copy, so the comparison uses the bank that is
        // active at the answer and not the one from when the dialog opened.
        if (stillListed && source.file == safe->takeListing().activeBankFile)
            listFileContents (source.file, safe->contentNames, safe->contentCategories);
        safe->contentsList.updateContent();
        safe->refresh();
        safe->bankList.updateContent();
        safe->bankList.repaint();
    };
    showDialog (std::move (d));
}

void LibraryPage::restoreDialog()
{
    // The active bank is only the fallback: a factory bank selected in the library list wins over
    // it. If neither is a factory bank, the user gets a message and nothing is restored.
    auto bank = takeListing().activeBankFile;
    if (juce::isPositiveAndBelow (selectedLibraryRow, libraryFiles.size()) && isFactoryBankFile (libraryFiles[selectedLibraryRow]))
        bank = libraryFiles[selectedLibraryRow];
    if (! isFactoryBankFile (bank))
    {
        showMessage (LibraryDialog::Icon::info, "Restore default", "Select one of the banks in the Factory folder (or load one) first.");
        return;
    }
    auto d = std::make_unique<LibraryDialog> ("Restore default",
                                              "Restore \"" + bank.getFileName() + "\" to the factory state?\n"
                                                  + "All changes stored in this bank will be lost.",
                                              LibraryDialog::Icon::warning);
    d->addButton ("RESTORE", 1, returnKey());
    d->addButton ("CANCEL", 0, escapeKey());
    d->onResult = [safe = SafePage (this), bank] (int result) {
        if (safe != nullptr && result == 1)
            safe->restoreBank (bank);
    };
    showDialog (std::move (d));
}

void LibraryPage::restoreBank (const juce::File& bank)
{
    // The file comes first: when it can't be written, neither the processor nor the lists are
    // touched.
    if (! restoreFactoryBankFile (bank))
    {
        showMessage (LibraryDialog::Icon::warning, "Restore default", "Unable to write " + bank.getFullPathName());
        return;
    }
    if (bank == takeListing().activeBankFile)
    {
        // Restoring changed only the file, so a bank that is also the active one has to be loaded
        // again. The program number is read before the load and chosen again after it, which keeps
        // the user on the same slot.
        const int program = processor->getCurrentProgram();
        processor->loadBankFile (bank);
        chooseProgram (*processor, program);
    }
    setStatusText ("RESTORED " + bank.getFileName());
    if (juce::isPositiveAndBelow (selectedLibraryRow, libraryFiles.size()) && libraryFiles[selectedLibraryRow] == bank)
        listFileContents (bank, contentNames, contentCategories);
    contentsList.updateContent();
    contentsList.repaint();
    bankList.updateContent();
    refreshEditor();
    refresh();
}

//==============================================================================
// Files.

void LibraryPage::chooseFile (const juce::String& title, const juce::String& patterns, bool save,
                              std::function<void (const juce::File&)> chosen)
{
    // Because a cancelled chooser or a vanished page is filtered out here, the functions passed as
    // chosen may capture a plain this and always get a real file. The chooser starts in the
    // library folder and returns one file.
    prompts->chooseFiles ({ title, userfolders::libraryFolder(), patterns, save, false },
                          [safe = SafePage (this), chosen = std::move (chosen)] (const juce::Array<juce::File>& files) {
                              if (safe != nullptr && ! files.isEmpty() && files[0] != juce::File())
                                  chosen (files[0]);
                          });
}

void LibraryPage::openFile()
{
    // The 0 asks for the first page, which matters for a list of FMX programs longer than one
    // bank.
    chooseFile ("Open bank or patch", kLibraryPatterns, false, [this] (const juce::File& file) {
        if (! loadFileByKind (file, 0))
            showMessage (LibraryDialog::Icon::warning, "Kovra", "Unable to open: " + file.getFullPathName());
        refreshEditor();
        refresh();
    });
}

// Runs write at once or after the user agrees. If the chooser returned "Lead" and "Lead.kvb"
// exists, the names differ and the dialog asks; if it returned "Lead.kvb", the chooser has asked
// already. The page is checked before a late write, so write may capture a plain this.
void LibraryPage::confirmReplace (const juce::File& chosen, const juce::File& file, std::function<void()> write)
{
    // The chooser asked about the name it returned; a file of the name written is news.
    if (file == chosen || ! file.exists())
    {
        write();
        return;
    }
    auto d = std::make_unique<LibraryDialog> ("Replace file",
                                              "\"" + file.getFileName() + "\" already exists in "
                                                  + file.getParentDirectory().getFullPathName() + ".\nReplace it?",
                                              LibraryDialog::Icon::warning);
    d->addButton ("REPLACE", 1, returnKey());
    d->addButton ("CANCEL", 0, escapeKey());
    d->onResult = [safe = SafePage (this), write = std::move (write)] (int result) {
        if (safe != nullptr && result == 1)
            write();
    };
    showDialog (std::move (d));
}

void LibraryPage::saveBank()
{
    chooseFile ("Save Kovra bank", "*.kvb", true, [this] (const juce::File& chosen) {
        // An extension typed by the user is replaced, not kept: "Set.syx" becomes "Set.kvb".
        const auto file = chosen.withFileExtension (".kvb");
        confirmReplace (chosen, file, [this, file] { writeBank (file); });
    });
}

void LibraryPage::writeBank (const juce::File& file)
{
    {
        // The lock covers just the assignment of the name, which other threads may read or
        // rewrite, and is released before the file is written. The name is set first so that the
        // bank is saved under its new name.
        const auto lock = processor->lockSlotsForWriting();
        processor->bankName = file.getFileNameWithoutExtension();
    }
    if (processor->saveBankFile (file))
    {
        // The active file changes only after a successful write; on failure it stays the one it
        // was.
        const auto lock = processor->lockSlotsForWriting();
        processor->activeBankFile = file;
    }
    else
        showMessage (LibraryDialog::Icon::warning, "Kovra", "Unable to write " + file.getFullPathName());
    rescan();
    refresh();
}

void LibraryPage::savePatch()
{
    chooseFile ("Save Kovra patch", "*.kvq", true, [this] (const juce::File& chosen) {
        const auto file = chosen.withFileExtension (".kvq");
        confirmReplace (chosen, file, [this, file] { writePatch (file); });
    });
}

void LibraryPage::writePatch (const juce::File& file)
{
    // The category comes from the page's own choice, as no dialog asks for it here. Unlike saving
    // a bank, this leaves the active bank file alone.
    if (! processor->exportCurrentPatch (file, selectedCategory()))
        showMessage (LibraryDialog::Icon::warning, "Kovra", "Unable to write " + file.getFullPathName());
    rescan();
    refresh();
}

void LibraryPage::addFiles()
{
    // Goes to the prompts directly because chooseFile() hands on a single file and starts in the
    // library folder. Here several may be chosen, starting from the home folder. A cancelled
    // chooser arrives as an empty array.
    prompts->chooseFiles ({ "Add banks / patches to the library", juce::File::getSpecialLocation (juce::File::userHomeDirectory),
                            kLibraryPatterns, false, true },
                          [safe = SafePage (this)] (const juce::Array<juce::File>& chosen) {
                              if (safe != nullptr)
                                  safe->copyIntoUser (chosen);
                          });
}

void LibraryPage::copyIntoUser (const juce::Array<juce::File>& chosen)
{
    const auto user = userfolders::libraryFolder().getChildFile ("User");
    user.createDirectory();
    // Splits the chosen files into those whose target is free and those that would replace a file
    // in the User folder.
    const auto plan = planLibraryCopies (chosen, user);
    // Holds the plan by value, since it may run long after this method has returned.
    const auto copy = [plan] (bool replace) {
        for (const auto& c : plan.copies)
            copyLibraryFile (c.source, c.target);
        if (replace)
            for (const auto& c : plan.replaces)
                copyLibraryFile (c.source, c.target);
    };
    // Without clashes there is nothing to ask, so the copies are made right away.
    if (plan.replaces.isEmpty())
    {
        copy (false);
        rescan();
        return;
    }
    juce::StringArray names;
    for (const auto& c : plan.replaces)
        names.add ("\"" + c.target.getFileName() + "\"");
    auto d = std::make_unique<LibraryDialog> ("Add to the library",
                                              "The User folder holds " + names.joinIntoString (", ")
                                                  + " already.\nReplace with the chosen file"
                                                  + (names.size() > 1 ? "s?" : "?"),
                                              LibraryDialog::Icon::warning);
    d->addButton ("REPLACE", 1, returnKey());
    d->addButton ("KEEP", 0, escapeKey());
    d->onResult = [safe = SafePage (this), copy] (int result) {
        if (safe == nullptr)
            return;
        // KEEP is not a cancel: it still copies the files without a clash. Of five chosen files
        // with two clashes, REPLACE copies five and KEEP three. Until the answer, none is copied.
        copy (result == 1);
        safe->rescan();
    };
    showDialog (std::move (d));
}
} // namespace kvui
