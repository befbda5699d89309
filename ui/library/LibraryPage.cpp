/*
 * Runs the bank page: picking a library file fills the contents list, picking a contents row plays
 * that patch, and picking a bank slot brings the bank's own sound back. Loading goes to the
 * processor first, then the editor is refreshed and the page reads the state back through
 * takeListing(). The lists draw from members the page keeps (libraryFiles, contentNames,
 * contentCategories, listing), so these have to change before a list is updated or repainted.
 * Selections made by code run with selectionMuted set, as they would otherwise act like a click
 * and load sounds.
 */
#include "LibraryPage.h"

#include "LibraryCategories.h"
#include "LibraryLayout.h"
#include "LibraryLists.h"
#include "LibraryRows.h"
#include "ui/framework/ProgramChoice.h"
#include "ui/look/Fonts.h"
#include "ui/look/KovraLook.h"
#include "ui/look/Palette.h"

#include "processor/FactoryContent.h"
#include "processor/LibraryFavorites.h"
#include "processor/UserFolders.h"
#include "processor/VantuAudioProcessor.h"

namespace kvui
{
namespace
{
const juce::Colour kRestoreColour { 0xff5a4a2a };
constexpr int kFmxPageSize = 32;
constexpr float kOutlineCorner = 3.0f, kOutlineThickness = 2.0f;
constexpr float kHintCorner = 4.0f, kHintAlpha = 0.85f;

const char* const kHelpLines[] = {
    "Click a file to list it,", "click a patch to try it,", "drag a patch onto the", "current bank to copy it,",
    "double-click a file to",   "load it as the bank.",     "",                      ".kvb  Kovra bank",
    ".kvq  Kovra patch",        ".syx  DX7 bank (import)",  "",                      "STORE saves the sound",
    "into the bank file.",
};

juce::String helpText()
{
    juce::StringArray lines;
    for (const char* line : kHelpLines)
        lines.add (line);
    return lines.joinIntoString ("\n");
}

void styleList (juce::ListBox& list, juce::ListBoxModel& model, int rowHeight)
{
    list.setModel (&model);
    list.setRowHeight (rowHeight);
    list.setOutlineThickness (1);
    list.setColour (juce::ListBox::backgroundColourId, Palette::well);
    list.setColour (juce::ListBox::outlineColourId, Palette::panelLight);
    list.setMultipleSelectionEnabled (false);
}
} // namespace

// The models get their mute flag and hooks before the first rescan() touches the lists, and the
// sections exist before resized() places them.
LibraryPage::LibraryPage (VantuAudioProcessor* p, EditorLink* owningEditor) : XPage (p), editor (owningEditor)
{
    prompts = LibraryPrompts::create();
    for (auto* model : { &libraryModel, &contentsModel, &bankModel })
        model->selectionMutedFlag = &selectionMuted;
    contentsModel.dragEnabled = true;

    addSection ("Library", {}, Palette::teal);
    addSection ("File contents", {}, Palette::teal);
    addSection ("Current bank", {}, Palette::red);
    addSection ("Actions", {}, Palette::red);

    buildLists();
    buildButtons();

    // A drag changes nothing but the column widths; resized() then derives all positions from them
    // again.
    leftSplitter.onDrag = [this] (int dx) {
        columns.moveLeftBorder (dx);
        resized();
        repaint();
    };
    rightSplitter.onDrag = [this] (int dx) {
        columns.moveRightBorder (dx);
        resized();
        repaint();
    };
    addAndMakeVisible (leftSplitter);
    addAndMakeVisible (rightSplitter);

    resized();
    rescan();
}

LibraryPage::~LibraryPage()
{
    dialogs.dismiss();
    prompts.reset();
    // The models are members of this page, so the lists let go of them here; a list still holding
    // a model that is already destroyed would call into it.
    for (auto* list : { &libraryList, &contentsList, &bankList })
        list->setModel (nullptr);
}

void LibraryPage::buildLists()
{
    libraryModel.numRows = [this] { return libraryFiles.size(); };
    libraryModel.paintRow = [this] (int row, juce::Graphics& g, int w, int h) {
        // A ListBox may ask for rows past the last one to fill the empty space below it, hence the
        // check.
        if (juce::isPositiveAndBelow (row, libraryFiles.size()))
            LibraryRows::paintLibraryRow (g, w, h, libraryFiles[row], libraryFiles[row] == getFavoritesFolder(),
                                          row == selectedLibraryRow, userfolders::libraryFolder());
    };
    libraryModel.selectionChanged = [this] (int row) { selectLibraryRow (row); };
    libraryModel.doubleClicked = [this] (int row) { loadLibraryEntry (row); };
    libraryModel.tooltipForRow = [this] (int row) { return libraryFiles[row].getFullPathName(); };

    contentsModel.numRows = [this] { return contentNames.size(); };
    // Names and categories run in parallel by row. A StringArray gives an empty string past its
    // end, so surplus rows have no text.
    contentsModel.paintRow = [this] (int row, juce::Graphics& g, int w, int h) {
        LibraryRows::paintContentsRow (g, w, h, row, contentNames[row], contentCategories[row], row == selectedContentRow);
    };
    contentsModel.selectionChanged = [this] (int row) { tryContentsRow (row); };
    contentsModel.rightClicked = [this] (int row, const juce::MouseEvent& e) {
        showFavoritesMenu (row, e.getEventRelativeTo (&contentsList).getPosition());
    };
    contentsModel.tooltipForRow = [] (int) {
        return juce::String ("Click: try this sound.  Drag onto the current bank to copy it.  Right-click: favorites.");
    };

    bankModel.numRows = [] { return SlotListing::kSlots; };
    // The highlighted row follows the processor's program and not the list's selection, so it is
    // also right after the host has changed the program.
    bankModel.paintRow = [this] (int row, juce::Graphics& g, int w, int h) {
        if (juce::isPositiveAndBelow (row, SlotListing::kSlots))
            LibraryRows::paintBankRow (g, w, h, row, listing.names[row], listing.categories[row],
                                       row == processor->getCurrentProgram());
    };
    bankModel.selectionChanged = [this] (int row) { selectBankSlot (row); };
    // The row already selected gives no selection change: a click on it brings the slot back
    // in place of a tried patch all the same.
    bankModel.clicked = [this] (int row, const juce::MouseEvent&) { selectBankSlot (row); };

    styleList (libraryList, libraryModel, LibraryLayout::libraryRowHeight);
    styleList (contentsList, contentsModel, LibraryLayout::listRowHeight);
    styleList (bankList, bankModel, LibraryLayout::listRowHeight);
    for (auto* list : { &libraryList, &contentsList, &bankList })
        addAndMakeVisible (list);
}

void LibraryPage::buildButtons()
{
    restoreButton.setTooltip ("Return a factory bank (Documents/Kovra/Factory) to its original state");
    restoreButton.setColour (juce::TextButton::buttonColourId, kRestoreColour);
    storeButton.setColour (juce::TextButton::buttonColourId, Palette::tabTeal);
    initVoiceButton.setTooltip ("Initialise the sound in the current mode (DX or FMX, see MODE in the header)");
    randomizeButton.setColour (juce::TextButton::buttonColourId, Palette::red);
    mutateButton.setColour (juce::TextButton::buttonColourId, Palette::red);
    previousPageButton.setTooltip ("Previous 32 programs of the FMX bank");
    nextPageButton.setTooltip ("Next 32 programs of the FMX bank");

    rescanButton.onClick = [this] { rescan(); };
    openFolderButton.onClick = [this] { prompts->revealFolder (userfolders::libraryFolder()); };
    addFilesButton.onClick = [this] { addFiles(); };
    loadAsBankButton.onClick = [this] {
        if (selectedLibraryRow >= 0)
            loadLibraryEntry (selectedLibraryRow);
    };
    openFileButton.onClick = [this] { openFile(); };
    saveBankButton.onClick = [this] { saveBank(); };
    savePatchButton.onClick = [this] { savePatch(); };
    restoreButton.onClick = [this] { restoreDialog(); };
    storeButton.onClick = [this] { storeDialog(); };
    initVoiceButton.onClick = [this] { initVoice(); };
    // The same call as Mutate, with the amount fixed at 100, the top of the slider's range.
    randomizeButton.onClick = [this] {
        processor->randomizePatch (100);
        refreshEditor();
    };
    mutateButton.onClick = [this] {
        processor->randomizePatch (static_cast<int> (mutateAmount.getValue()));
        refreshEditor();
    };
    previousPageButton.onClick = [this] { turnFmxPage (-1); };
    nextPageButton.onClick = [this] { turnFmxPage (1); };

    for (auto* b : { &rescanButton, &openFolderButton, &addFilesButton, &loadAsBankButton, &openFileButton,
                     &saveBankButton, &savePatchButton, &restoreButton, &storeButton, &initVoiceButton,
                     &randomizeButton, &mutateButton })
        addAndMakeVisible (b);
    addChildComponent (previousPageButton);
    addChildComponent (nextPageButton);

    categoryBox.addItemList (categoryChoices ("- category -"), 1);  // item id = category index + 1
    // The category of what plays: a tried patch's own, else the current slot's.
    categoryBox.onChange = [this] {
        {
            // The inner block ends the write lock before takeListing() turns to the processor
            // again.
            const auto lock = processor->lockSlotsForWriting();
            processor->liveCategoryLocked() = selectedCategory();
        }
        takeListing();
        bankList.repaint();
    };
    addAndMakeVisible (categoryBox);

    mutateAmount.setSliderStyle (juce::Slider::LinearHorizontal);
    mutateAmount.setTextBoxStyle (juce::Slider::TextBoxRight, false, LibraryLayout::mutateTextBoxWidth,
                                  LibraryLayout::mutateTextBoxHeight);
    mutateAmount.setRange (1.0, 100.0, 1.0);
    mutateAmount.setValue (15.0, juce::dontSendNotification);
    mutateAmount.setColour (juce::Slider::trackColourId, Palette::red);
    mutateAmount.setColour (juce::Slider::thumbColourId, Palette::text);
    mutateAmount.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
    addAndMakeVisible (mutateAmount);

    bankLabel.setFont (Fonts::listHeading());
    bankLabel.setColour (juce::Label::textColourId, Palette::gold);
    addAndMakeVisible (bankLabel);
    helpLabel.setFont (Fonts::helpText());
    helpLabel.setColour (juce::Label::textColourId, Palette::textDim);
    helpLabel.setJustificationType (juce::Justification::topLeft);
    helpLabel.setText (helpText(), juce::dontSendNotification);
    addAndMakeVisible (helpLabel);
}

// A ComboBox reports id 0 when nothing is selected, which is why the item ids start at 1. With
// nothing selected, this asks categoryAt() for index -1.
juce::String LibraryPage::selectedCategory() const
{
    return categoryAt (categoryBox.getSelectedId() - 1);
}

void LibraryPage::refreshEditor()
{
    if (editor != nullptr)
        editor->refreshAllControls();
}

// Renews the page's copy of the slot state, which the bank rows, the drop hint and the restore
// button read without asking the processor. The reference returned is to that member, so the next
// call changes what it shows; copy a value that has to outlast it.
const SlotListing& LibraryPage::takeListing()
{
    listing = processor->getSlotListing();
    return listing;
}

// File, page and page count are copied under one lock so that they belong together. The caller
// works on the copy after the lock is released, and can therefore call the processor freely.
LibraryPage::FmxListPosition LibraryPage::fmxListPosition() const
{
    const std::lock_guard<std::mutex> lock (processor->slotLock);
    return { processor->fmxListFile, processor->fmxListPage, processor->fmxListPageCount };
}

void LibraryPage::setStatusText (const juce::String& text)
{
    const auto lock = processor->lockSlotsForWriting();
    processor->statusText = text;
}

//==============================================================================

void LibraryPage::resized()
{
    const LibraryLayout::Rects r (columns);
    // The section numbers are the order of the addSection() calls in the constructor; adding or
    // moving a section there shifts them here.
    setSectionBounds (0, r.librarySection());
    setSectionBounds (1, r.contentsSection());
    setSectionBounds (2, r.bankSection());
    setSectionBounds (3, r.actionsSection());

    leftSplitter.setBounds (r.leftSplitter());
    rightSplitter.setBounds (r.rightSplitter());
    libraryList.setBounds (r.libraryList());
    rescanButton.setBounds (r.rescan());
    openFolderButton.setBounds (r.openFolder());
    addFilesButton.setBounds (r.addFiles());
    loadAsBankButton.setBounds (r.loadAsBank());
    contentsList.setBounds (r.contentsList());
    bankLabel.setBounds (r.bankLabel());
    previousPageButton.setBounds (r.previousPage());
    nextPageButton.setBounds (r.nextPage());
    bankList.setBounds (r.bankList());
    openFileButton.setBounds (r.openFile());
    saveBankButton.setBounds (r.saveBank());
    savePatchButton.setBounds (r.savePatch());
    restoreButton.setBounds (r.restoreDefault());
    storeButton.setBounds (r.store());
    categoryBox.setBounds (r.categoryBox());
    initVoiceButton.setBounds (r.initVoice());
    randomizeButton.setBounds (r.randomize());
    mutateButton.setBounds (r.mutate());
    mutateAmount.setBounds (r.mutateAmount());
    helpLabel.setBounds (r.help());
    // An open dialog covers the whole page, so it has to follow the page's size.
    if (auto* dialog = dialogs.current())
        dialog->setBounds (getLocalBounds());
}

// Brings the page in line with the processor without setting off actions. The category box is set
// without notification, since its onChange would write the category back, and the bank row is
// selected while muted, since selectBankSlot() would otherwise choose a program.
void LibraryPage::refresh()
{
    XPage::refresh();
    const auto& l = takeListing();
    const int program = processor->getCurrentProgram();

    const auto fmx = fmxListPosition();
    const bool paged = fmx.pages > 1;
    previousPageButton.setVisible (paged);
    nextPageButton.setVisible (paged);
    // Pages count from 0 inside and from 1 on screen: page 1 of 4 reads "FMX 2/4: " and the file
    // name.
    bankLabel.setText (paged ? "FMX " + juce::String (fmx.page + 1) + "/" + juce::String (fmx.pages) + ": "
                                   + fmx.file.getFileNameWithoutExtension()
                             : "BANK: " + l.bankName,
                       juce::dontSendNotification);

    categoryBox.setSelectedId (categoryIndex (l.liveCategory (program)) + 1, juce::dontSendNotification);
    // The highlighted contents row is the patch that plays; once a slot plays again (a bank
    // loaded, a program chosen here, by the host or by MIDI) it highlights nothing.
    if (l.loadedPatchName.isEmpty() && selectedContentRow >= 0)
        forgetTriedRow();

    if (program != lastShownProgram)
    {
        lastShownProgram = program;
        bankList.updateContent();
    }
    if (bankList.getSelectedRow() != program)
    {
        selectionMuted = true;
        // The first true keeps the list from scrolling, the second drops the previous selection.
        // The model is told before selectRow() returns, so the flag can be cleared right after it.
        bankList.selectRow (program, true, true);
        selectionMuted = false;
    }
    bankList.repaint();
    updateRestoreButton();
}

// Reads the listing as last taken, so a caller has to run takeListing() first to get the bank that
// is active now. Either file is enough to enable the button: the one selected in the library or
// the active bank's.
void LibraryPage::updateRestoreButton()
{
    const bool selectedIsFactory = juce::isPositiveAndBelow (selectedLibraryRow, libraryFiles.size())
                                   && isFactoryBankFile (libraryFiles[selectedLibraryRow]);
    restoreButton.setEnabled (selectedIsFactory || isFactoryBankFile (listing.activeBankFile));
}

//==============================================================================
// The lists.

void LibraryPage::rescan()
{
    const auto library = userfolders::libraryFolder();
    libraryFiles.clear();
    // Row 0 is the favorites folder itself, not a file; the other methods recognise it by its
    // path. The folder is also among those the scan skips, so its patches are not listed a second
    // time as library files.
    libraryFiles.add (getFavoritesFolder());
    libraryFiles.addArray (scanLibrary (library, { getFavoritesFolder(), library.getChildFile ("Backup") }));

    // After a scan the same row number may stand for another file, so the selection and the
    // contents that belonged to it are dropped together.
    selectedLibraryRow = -1;
    contentNames.clear();
    contentCategories.clear();
    favoriteFiles.clear();
    selectionMuted = true;
    libraryList.deselectAllRows();
    selectionMuted = false;
    libraryList.updateContent();
    libraryList.repaint();
    showNewContents();
    takeListing();
    updateRestoreButton();
}

bool LibraryPage::isFavoritesSelected() const
{
    return juce::isPositiveAndBelow (selectedLibraryRow, libraryFiles.size())
           && libraryFiles[selectedLibraryRow] == getFavoritesFolder();
}

// The files and the two text arrays are filled together because one contents row indexes all
// three. Changing one alone would let a row show one patch and load another.
void LibraryPage::listFavorites()
{
    favoriteFiles = listFavoriteFiles (getFavoritesFolder());
    listFavoriteContents (favoriteFiles, contentNames, contentCategories);
}

// Shows what a file holds and leaves the sound alone. The row is stored before
// isFavoritesSelected() is asked, as that test reads it.
void LibraryPage::selectLibraryRow (int row)
{
    if (! juce::isPositiveAndBelow (row, libraryFiles.size()))
        return;
    selectedLibraryRow = row;
    if (isFavoritesSelected())
        listFavorites();
    else
    {
        favoriteFiles.clear();
        listFileContents (libraryFiles[row], contentNames, contentCategories);
    }
    showNewContents();
    libraryList.repaint();
    takeListing();
    updateRestoreButton();
}

// The old selection goes before the list learns its new length; otherwise the same row number
// would appear selected in the new file's contents.
void LibraryPage::showNewContents()
{
    forgetTriedRow();
    contentsList.updateContent();
}

// Clears the page's own highlight and the ListBox selection together. A row left selected in the
// list would give no selection change on the next click, so its patch could not be tried again
// that way.
void LibraryPage::forgetTriedRow()
{
    selectedContentRow = -1;
    selectionMuted = true;
    contentsList.deselectAllRows();
    selectionMuted = false;
    contentsList.repaint();
}

// A favorite is a file of its own, while in a library file the row is the entry number: row 3
// gives favoriteFiles[3] with entry 0, or the selected file with entry 3. The row is not checked
// here, so callers do that first; with no library row selected the result is an empty Patch.
LibraryPage::Patch LibraryPage::patchBehindRow (int row) const
{
    if (isFavoritesSelected())
        return { favoriteFiles[row], 0 };
    if (juce::isPositiveAndBelow (selectedLibraryRow, libraryFiles.size()))
        return { libraryFiles[selectedLibraryRow], row };
    return {};
}

// The remembered row stays highlighted while the processor reports the name of a loaded patch;
// refresh() forgets it once that name is empty.
void LibraryPage::tryContentsRow (int row)
{
    if (selectedLibraryRow < 0 || ! juce::isPositiveAndBelow (row, contentNames.size()))
        return;
    selectedContentRow = row;
    const auto patch = patchBehindRow (row);
    processor->loadPatchFromFile (patch.file, patch.entry);
    refreshEditor();
    contentsList.repaint();
}

// Both the selection hook and the click hook end here, so one click can call this twice. Returning
// when the slot is current and no patch is being tried keeps the repeat from choosing the program
// again. With a tried patch loaded, the current slot is chosen anew, which is how its own sound
// returns.
void LibraryPage::selectBankSlot (int row)
{
    if (row == processor->getCurrentProgram() && takeListing().loadedPatchName.isEmpty())
        return;
    chooseProgram (*processor, row);
    refreshEditor();
    refresh();
}

// Passes on the processor's answer. The page number counts for .f7a and .f7b alone, and a file
// with none of the extensions tested here, .syx among them, is read as SysEx.
bool LibraryPage::loadFileByKind (const juce::File& file, int fmxPage)
{
    if (file.hasFileExtension ("kvq;f7p"))
        return processor->loadPatchFromFile (file, 0);
    if (file.hasFileExtension ("f7a;f7b"))
        return processor->loadFmxListPage (file, fmxPage);
    if (file.hasFileExtension ("kvb"))
        return processor->loadBankFile (file);
    return processor->loadSysexFile (file);
}

// With row 70 of an FMX list tried last, 70 / 32 gives page 2, which holds rows 64 to 95. Page 0
// is used when nothing was tried or the row to load is not the selected one. The favorites row is
// a folder and loads nothing.
void LibraryPage::loadLibraryEntry (int row)
{
    if (! juce::isPositiveAndBelow (row, libraryFiles.size()) || libraryFiles[row] == getFavoritesFolder())
        return;
    // A list of FMX programs loads the page of 32 that holds the program tried last.
    const int fmxPage = row == selectedLibraryRow && selectedContentRow >= 0 ? selectedContentRow / kFmxPageSize : 0;
    (void) loadFileByKind (libraryFiles[row], fmxPage);
    refreshEditor();
    refresh();
}

// The pages wrap around. Adding the page count first keeps the left side of % from going negative:
// of 3 pages, a step of -1 from page 0 gives (0 + 3 - 1) % 3 = 2, and a step of 1 from page 2
// gives 0.
void LibraryPage::turnFmxPage (int step)
{
    const auto fmx = fmxListPosition();
    if (fmx.pages <= 1)
        return;
    processor->loadFmxListPage (fmx.file, (fmx.page + fmx.pages + step) % fmx.pages);
    refreshEditor();
    refresh();
}

void LibraryPage::initVoice()
{
    // Read before anything is reset, so that the choice at the end rests on the sound as it was
    // when the button was pressed.
    const bool fmx = takeListing().fmxSound;
    processor->initCurrentVoice();
    for (int row = 0; row < xparam::kNumRows; ++row)
        processor->setExtendedParameter (row, getExtendedParameterInfo (row).defaultValue);
    if (fmx)
        processor->initFmxProgram();
    refreshEditor();
}

void LibraryPage::showFavoritesMenu (int row, juce::Point<int> at)
{
    if (selectedLibraryRow < 0 || ! juce::isPositiveAndBelow (row, contentNames.size()))
        return;
    // The patch as it is now: the list may have changed by the time the menu answers.
    const auto patch = patchBehindRow (row);
    const bool removing = isFavoritesSelected();
    juce::PopupMenu menu;
    menu.setLookAndFeel (&getSharedLook());
    if (removing)
        menu.addItem (2, "Remove from favorites");
    else
        menu.addItem (1, "Add to favorites");
    // The page may be gone when the answer comes, so the callback holds a SafePointer and tests it
    // before touching a member. The patch is captured by value and does not depend on the row any
    // more.
    prompts->showMenu (menu, contentsList, at, [safe = juce::Component::SafePointer<LibraryPage> (this), patch] (int result) {
        if (safe == nullptr)
            return;
        if (result == 1)
            safe->processor->addFileEntryToFavorites (patch.file, patch.entry);
        else if (result == 2 && safe->isFavoritesSelected())
        {
            // A favorite is its file, so removing it deletes that file from the disk. The list is
            // then read again, because the rows below have moved up.
            patch.file.deleteFile();
            safe->listFavorites();
            safe->showNewContents();
        }
    });
}

//==============================================================================
// Dragging a patch from the contents onto a slot of the bank.

bool LibraryPage::isInterestedInDragSource (const SourceDetails& details)
{
    // Only this page's own contents: a drag from another instance's page names a row of a
    // list this page does not show.
    return details.sourceComponent.get() == &contentsList
           && parsePatchDragDescription (details.description.toString()) >= 0;
}

void LibraryPage::itemDragMove (const SourceDetails& details)
{
    draggedRow = parsePatchDragDescription (details.description.toString());
    const auto at = details.localPosition;
    // The drag position is in page coordinates and the list expects its own, so the list's origin
    // is subtracted: with the list at (600, 46), the point (610, 60) is looked up at (10, 14).
    // Outside the list, the target is -1.
    const int row = bankList.getBounds().contains (at) ? bankList.getRowContainingPosition (at.x - bankList.getX(), at.y - bankList.getY())
                                                        : -1;
    // Moves within one row change nothing on screen, so the page is repainted only when the target
    // row differs.
    if (row != dropTargetRow)
    {
        dropTargetRow = row;
        repaint();
    }
}

void LibraryPage::itemDragExit (const SourceDetails&)
{
    dropTargetRow = -1;
    repaint();
}

// The target is copied and then cleared before the dialog opens, so the outline and the hint do
// not linger behind it. A drop beside the list leaves the slot at -1 and does nothing.
void LibraryPage::itemDropped (const SourceDetails& details)
{
    const int slot = dropTargetRow;
    dropTargetRow = -1;
    repaint();
    const int row = parsePatchDragDescription (details.description.toString());
    if (slot >= 0 && selectedLibraryRow >= 0 && row >= 0)
        dropDialog (row, slot);
}

LibraryPage::DropHint LibraryPage::dropHint() const
{
    DropHint hint;
    // The row's position is relative to the list; adding the list's own position turns it into
    // page coordinates, in which paintOverChildren() draws.
    hint.row = bankList.getRowPosition (dropTargetRow, true) + bankList.getPosition();
    const auto dragged = juce::isPositiveAndBelow (draggedRow, contentNames.size()) ? contentNames[draggedRow].trim()
                                                                                    : juce::String ("patch");
    // Slots are shown counted from 1 with two digits, so row 4 reads "05". The index for the name
    // is clamped because it goes straight into the listing's names.
    hint.text = dragged + "  >  replace " + juce::String (dropTargetRow + 1).paddedLeft ('0', 2) + " "
                + listing.names[juce::jlimit (0, SlotListing::kSlots - 1, dropTargetRow)].trim();
    const int w = Fonts::dragHint().getStringWidth (hint.text) + 2 * LibraryLayout::hintPadding;
    // A hint 200 wide may start at x 658 at most (858 - 200); for a row further left it starts at
    // the row's left edge.
    const int x = juce::jmin (LibraryLayout::hintRight - w, hint.row.getX());
    int y = hint.row.getBottom() + LibraryLayout::hintGap;
    // A row from y 543 to 559 would put the box at 563 to 583, past 570, so it moves above the row
    // to 543 - 20 - 4 = 519. A box ending exactly at 570 stays below.
    if (y + LibraryLayout::hintHeight > LibraryLayout::hintBottom)
        y = hint.row.getY() - LibraryLayout::hintHeight - LibraryLayout::hintGap;
    hint.box = { x, y, w, LibraryLayout::hintHeight };
    return hint;
}

// Child components are painted over the page's own paint(), so an outline drawn there would vanish
// behind the bank list; this runs after the children.
void LibraryPage::paintOverChildren (juce::Graphics& g)
{
    if (dropTargetRow < 0 || selectedLibraryRow < 0)
        return;
    const auto hint = dropHint();
    g.setColour (Palette::gold);
    g.drawRoundedRectangle (hint.row.expanded (1).toFloat(), kOutlineCorner, kOutlineThickness);
    g.setColour (Palette::shadow.withAlpha (kHintAlpha));
    g.fillRoundedRectangle (hint.box.toFloat(), kHintCorner);
    g.setColour (Palette::gold);
    g.setFont (Fonts::dragHint());
    g.drawText (hint.text, hint.box.reduced (LibraryLayout::hintPadding, 0), juce::Justification::centredLeft, true);
}
} // namespace kvui
