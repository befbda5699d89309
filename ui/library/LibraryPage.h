#pragma once

#include "DialogSlot.h"
#include "LibraryDialog.h"
#include "LibraryListModel.h"
#include "LibraryPrompts.h"
#include "LibrarySplitter.h"

#include "processor/SlotListing.h"
#include "ui/framework/XPage.h"

#include <memory>

class EditorLink;

namespace kvui
{
// The BANKS page: the library browser and the patch actions. Three lists side by side with a
// splitter between each two (the library's files with the favorites first, the patches of
// the file selected there, the 32 slots of the current bank) and an Actions column. A click
// on a patch tries it in the live sound, a double-click on a file loads it as the bank, a
// patch dragged onto a slot is copied into it; store, save, open, add and restore go through
// dialogs laid over the page and the desktop's file choosers, all answering later. It asks
// the editor to refresh after its actions. Message thread.
class LibraryPage : public XPage, public juce::DragAndDropContainer, public juce::DragAndDropTarget
{
public:
    using Model = LibraryListModel;
    using Splitter = LibrarySplitter;

    // The patch behind a contents row: a file and the entry in it.
    struct Patch
    {
        juce::File file;
        int entry = 0;
    };

    LibraryPage (VantuAudioProcessor* processor, EditorLink* editor);
    ~LibraryPage() override;

    void resized() override;
    void paintOverChildren (juce::Graphics&) override;
    void refresh() override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

    // The lists.
    void rescan();
    void selectLibraryRow (int row);
    void listFavorites();
    bool isFavoritesSelected() const;
    Patch patchBehindRow (int row) const;
    void tryContentsRow (int row);
    void selectBankSlot (int row);
    void loadLibraryEntry (int row);
    void showFavoritesMenu (int row, juce::Point<int> at);
    void turnFmxPage (int step);
    void initVoice();

    // The dialogs and choosers, each answering later on the message thread.
    void storeDialog();
    void dropDialog (int contentsRow, int slot);
    void restoreDialog();
    void chooseFile (const juce::String& title, const juce::String& patterns, bool save,
                     std::function<void (const juce::File&)> chosen);
    void openFile();
    void saveBank();
    void savePatch();
    void addFiles();

    // What paintOverChildren draws while a patch is dragged over a slot: the slot's row
    // outlined, and beside it a box with the dragged name and the slot it would replace.
    struct DropHint
    {
        juce::Rectangle<int> row, box;
        juce::String text;
    };
    DropHint dropHint() const;

    // The dialog on show, or null.
    LibraryDialog* getDialog() const noexcept { return dialogs.current(); }

    const juce::Array<juce::File>& getLibraryFiles() const noexcept { return libraryFiles; }
    int getSelectedLibraryRow() const noexcept { return selectedLibraryRow; }
    int getSelectedContentRow() const noexcept { return selectedContentRow; }
    const juce::StringArray& getContentNames() const noexcept { return contentNames; }
    const juce::StringArray& getContentCategories() const noexcept { return contentCategories; }
    const juce::Array<juce::File>& getFavoriteFiles() const noexcept { return favoriteFiles; }
    const LibraryColumns& getColumns() const noexcept { return columns; }
    int getDropTargetRow() const noexcept { return dropTargetRow; }

    // The widgets, for the editor's tests and pictures.
    Model libraryModel, contentsModel, bankModel;
    Splitter leftSplitter, rightSplitter;
    juce::ListBox libraryList, contentsList, bankList;
    juce::TextButton rescanButton { "RESCAN" }, openFolderButton { "OPEN FOLDER" }, addFilesButton { "ADD FILES..." },
        loadAsBankButton { "LOAD AS BANK" };
    juce::TextButton openFileButton { "OPEN FILE..." }, saveBankButton { "SAVE BANK..." },
        savePatchButton { "SAVE PATCH..." }, restoreButton { "RESTORE DEFAULT" }, storeButton { "STORE..." };
    juce::TextButton initVoiceButton { "INIT VOICE" }, randomizeButton { "RANDOMIZE" }, mutateButton { "MUTATE" };
    juce::TextButton previousPageButton { "<" }, nextPageButton { ">" };
    juce::ComboBox categoryBox;
    juce::Slider mutateAmount;
    juce::Label bankLabel, helpLabel;

private:
    void buildLists();
    void buildButtons();
    void refreshEditor();
    // The contents list shows contentNames as they are now, no row selected (and none tried).
    void showNewContents();
    // No contents row selected or highlighted as the patch that plays.
    void forgetTriedRow();
    // The slots' names and categories, the bank and the loaded patch as one snapshot (a state
    // restore on the host's thread rewrites them all); taken by refresh and before reading.
    const SlotListing& takeListing();
    juce::String selectedCategory() const;
    // The list of FMX programs the bank shows, and which of its pages of 32: one snapshot.
    struct FmxListPosition
    {
        juce::File file;
        int page = 0, pages = 0;  // pages below 2: no list, or one of a single page
    };
    FmxListPosition fmxListPosition() const;
    void updateRestoreButton();
    void showDialog (std::unique_ptr<LibraryDialog> dialog);
    void showMessage (LibraryDialog::Icon icon, const juce::String& title, const juce::String& message);
    bool loadFileByKind (const juce::File& file, int fmxPage);
    void restoreBank (const juce::File& bank);
    void writeBank (const juce::File& file);
    void writePatch (const juce::File& file);
    void copyIntoUser (const juce::Array<juce::File>& chosen);
    // Writes the file the chooser returned, with its extension made right; a file of that
    // final name, which the chooser did not ask about, is replaced only when the user agrees.
    void confirmReplace (const juce::File& chosen, const juce::File& file, std::function<void()> write);
    juce::StringArray slotChoices (bool trimmed) const;
    void setStatusText (const juce::String& text);

    EditorLink* const editor;

    LibraryColumns columns;
    int dropTargetRow = -1;
    int draggedRow = -1;  // the contents row being dragged over the bank
    bool selectionMuted = false;

    juce::Array<juce::File> libraryFiles;
    int selectedLibraryRow = -1;
    juce::StringArray contentNames, contentCategories;
    juce::Array<juce::File> favoriteFiles;
    int selectedContentRow = -1;

    SlotListing listing;
    int lastShownProgram = -1;

    // Last, so they go first: nothing they answer reaches a page being torn down.
    std::unique_ptr<LibraryPrompts> prompts;
    DialogSlot dialogs { *this };

    JUCE_DECLARE_NON_COPYABLE (LibraryPage)
};
} // namespace kvui
