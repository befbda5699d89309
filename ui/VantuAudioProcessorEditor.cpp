/*
 * Places the header, pages, keyboard, wheels and overlay boxes on one canvas component and scales
 * that canvas to the window with a transform. Zoom runs both ways: applyZoom() turns the
 * processor's factor into a window size, while resized() turns the window's width back into a
 * factor, which the timer saves once it has rested. The same timer polls the processor for refresh
 * requests and program changes and answers both through refreshAllControls(). Warnings, questions
 * and MIDI learn share one dialog slot. Construction ends by linking the editor to the processor,
 * and destruction begins by undoing that.
 */
#include "VantuAudioProcessorEditor.h"

#include "AboutBox.h"
#include "EditorLayout.h"
#include "EditorZoom.h"
#include "KovraHeader.h"
#include "KovraPages.h"
#include "MessageDialog.h"
#include "MidiCCListener.h"
#include "SettingsBox.h"
#include "WheelsPanel.h"
#include "ui/look/KovraLook.h"
#include "ui/look/Palette.h"

#include "processor/VantuAudioProcessor.h"

using namespace kvui;

juce::AudioProcessorEditor* createKovraEditor (VantuAudioProcessor& processor)
{
    return new VantuAudioProcessorEditor (&processor);
}

namespace
{
// Counted from 0, so Ctrl+L opens the same tab as Ctrl+8 ('8' - '1' = 7).
constexpr int kBanksTab = 7;
constexpr int kTooltipDelayMs = 700;
} // namespace

VantuAudioProcessorEditor::VantuAudioProcessorEditor (VantuAudioProcessor* p)
    : juce::AudioProcessorEditor (*p),
      audioProcessor (p),
      services (EditorServices::forEditor (*p)),
      keyboard (p->onScreenKeyboardState, juce::MidiKeyboardComponent::horizontalKeyboard)
{
    // Components outside the editor's own tree, such as pop-up menus without a parent, take the
    // default look, so it is set beside the editor's own.
    juce::LookAndFeel::setDefaultLookAndFeel (&getSharedLook());
    setLookAndFeel (&getSharedLook());

    // The window gets its size before any child exists.
    applyZoom();
    // Focused, the editor takes the shortcuts and plays the keyboard from the computer's keys.
    setWantsKeyboardFocus (true);
    setExplicitFocusOrder (1);

    content.setBounds (EditorLayout::overlay);
    // The canvas itself lets clicks through; its children still receive them.
    content.setInterceptsMouseClicks (false, true);
    addAndMakeVisible (content);

    header = std::make_unique<KovraHeader> (audioProcessor, this);
    content.addAndMakeVisible (*header);
    header->setBounds (EditorLayout::header);

    pages = std::make_unique<KovraPages> (audioProcessor, this);
    content.addAndMakeVisible (*pages);
    pages->setBounds (EditorLayout::pages);
    header->onTabChange = [this] (int index) { pages->setCurrentPage (index); };

    keyboard.setKeyPressBaseOctave (EditorLayout::keyboardBaseOctave);
    keyboard.setLowestVisibleKey (EditorLayout::keyboardLowestKey);
    keyboard.setKeyWidth (EditorLayout::keyboardKeyWidth);
    keyboard.setColour (juce::MidiKeyboardComponent::whiteNoteColourId, Palette::keyWhite);
    keyboard.setColour (juce::MidiKeyboardComponent::blackNoteColourId, Palette::keyBlack);
    keyboard.setColour (juce::MidiKeyboardComponent::keySeparatorLineColourId, Palette::keySeparator);
    keyboard.setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, Palette::teal.withAlpha (0.85f));
    keyboard.setColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, Palette::teal.withAlpha (0.3f));
    keyboard.setColour (juce::MidiKeyboardComponent::shadowColourId, Palette::shadow.withAlpha (0.4f));
    keyboard.setColour (juce::MidiKeyboardComponent::upDownButtonBackgroundColourId, Palette::panelLight);
    keyboard.setColour (juce::MidiKeyboardComponent::upDownButtonArrowColourId, Palette::text);
    content.addAndMakeVisible (keyboard);
    keyboard.setBounds (EditorZoom::keyboardBounds (1.0f));

    wheels = std::make_unique<WheelsPanel> (audioProcessor);
    content.addAndMakeVisible (*wheels);
    wheels->setBounds (EditorLayout::wheels);

    aboutBox = std::make_unique<AboutBox>();
    // Added without being shown, and after the other parts, so it covers them once it is made
    // visible.
    content.addChildComponent (*aboutBox);
    aboutBox->setBounds (EditorLayout::overlay);

    settingsBox = std::make_unique<SettingsBox> (audioProcessor, services.saveSettings);
    content.addChildComponent (*settingsBox);
    settingsBox->setBounds (EditorLayout::overlay);

    // The tooltips the widgets carry show in the canvas, so they scale with the zoom.
    tooltips = std::make_unique<juce::TooltipWindow> (&content, kTooltipDelayMs);

    setResizable (true, true);
    // The wheels did not exist at the first call, so their visibility is set here.
    applyZoom();

    // Sizing the window above passed through the limits' smallest size: only now is the
    // window's scale the zoom, once.
    savedZoom = audioProcessor->zoomFactor;
    // Until now resized() only fitted the canvas. savedZoom was read first, so if the window's
    // scale differs from the stored factor, noteWindowScale() records that as a change still to be
    // saved.
    constructed = true;
    noteWindowScale();

    addKeyListener (this);
    audioProcessor->setEditorLink (this);
    refreshAllControls();
    startTimer (kTimerMs);
}

VantuAudioProcessorEditor::~VantuAudioProcessorEditor()
{
    // The timer and the processor's link go first, so neither calls into an editor that is half
    // taken down.
    stopTimer();
    audioProcessor->setEditorLink (nullptr);
    dialogSlot.dismiss();
    // The note state belongs to the processor and outlives the editor, so a key still held here
    // would go on sounding.
    releaseHeldKeys();
    // keyPressed() uses the header and both boxes without a null check, so the listener goes
    // before they are deleted.
    removeKeyListener (this);
    // The parameter objects stay with the processor, so they are detached while the widgets still
    // exist.
    audioProcessor->detachAllControls();
    audioProcessor->stopOperatorLevels();  // nobody shows them any more
    // Covers a zoom whose delay has not run out, for example a window closed 500 ms after
    // resizing, and a factor that changed without noteWindowScale() seeing it.
    if (zoomSavePending || EditorZoom::differs (savedZoom, audioProcessor->zoomFactor))
        saveSettingsNow();

    pages.reset();
    header.reset();
    aboutBox.reset();
    settingsBox.reset();
    wheels.reset();
    tooltips.reset();
    setLookAndFeel (nullptr);
}

//==============================================================================
// Zoom.

void VantuAudioProcessorEditor::applyZoom()
{
    const float zoom = EditorZoom::usable (audioProcessor->zoomFactor);
    const bool showKeyboard = audioProcessor->showKeyboard;
    keyboard.setVisible (showKeyboard);
    // Null during the constructor's first call.
    if (wheels != nullptr)
        wheels->setVisible (showKeyboard);

    const int h = EditorZoom::canvasHeight (showKeyboard);
    setResizeLimits (EditorZoom::minimumWidth, static_cast<int> (EditorZoom::minimum * static_cast<float> (h)),
                     EditorZoom::maximumWidth, static_cast<int> (EditorZoom::maximum * static_cast<float> (h)));
    // The ratio depends on the keyboard: 866 / 758 is about 1.14 with it, 866 / 664 about 1.30
    // without. Because it is fixed, the width alone is enough to work out the scale.
    if (auto* c = getConstrainer())
        c->setFixedAspectRatio (static_cast<double> (EditorLayout::canvasWidth) / static_cast<double> (h));

    const auto size = EditorZoom::windowSize (zoom, showKeyboard);
    setSize (size.x, size.y);
    // setSize() does not call resized() when the size stays the same, so the canvas is fitted here
    // in any case.
    fitCanvas();
}

void VantuAudioProcessorEditor::fitCanvas()
{
    const float scale = EditorZoom::forWidth (getWidth());
    content.setTransform (juce::AffineTransform::scale (scale));
    // The resize corner is a child of the editor and keeps its size in window pixels, so the room
    // it needs on the canvas changes with the scale.
    keyboard.setBounds (EditorZoom::keyboardBounds (scale));
}

void VantuAudioProcessorEditor::resized()
{
    fitCanvas();
    if (constructed)
        noteWindowScale();
}

void VantuAudioProcessorEditor::noteWindowScale()
{
    const float scale = EditorZoom::forWidth (getWidth());
    // Sizing the window from the stored factor ends up here too; without a difference nothing is
    // stored and no save is started.
    if (EditorZoom::differs (scale, audioProcessor->zoomFactor))
    {
        audioProcessor->setZoomFactor (scale);
        zoomSavePending = true;
        // Each further change restarts the delay, so dragging the window's edge leads to one save
        // after it comes to rest.
        zoomChangeTime = services.now();
    }
}

void VantuAudioProcessorEditor::resetZoom()
{
    // The factor is stored before applyZoom() reads it. The save is immediate and does not wait
    // for the timer.
    audioProcessor->setZoomFactor (1.0f);
    saveSettingsNow();
    applyZoom();
}

void VantuAudioProcessorEditor::saveSettingsNow()
{
    // Flag and savedZoom change together, so neither the timer nor the destructor saves the same
    // zoom again.
    zoomSavePending = false;
    savedZoom = audioProcessor->zoomFactor;
    services.saveSettings();
}

//==============================================================================

void VantuAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (Palette::background);
    // A rule two window pixels high at the top of the keyboard strip, at any zoom.
    const float y = static_cast<float> (getWidth()) * static_cast<float> (EditorLayout::canvasHeightWithoutKeyboard)
                    / static_cast<float> (EditorLayout::canvasWidth);
    // In a window 1299 wide the scale is 1.5 and the rule starts at 664 * 1.5 = 996. With the
    // keyboard hidden that is about the window's bottom edge.
    g.setColour (Palette::well);
    g.fillRect (0, static_cast<int> (y), getWidth(), 2);
}

void VantuAudioProcessorEditor::timerCallback()
{
    // Unsigned subtraction survives the clock's wrap: a change at 4294967000 seen at 1300 gives
    // 1596 ms, which is over the delay.
    if (zoomSavePending && services.now() - zoomChangeTime > kZoomSaveDelayMs)
        saveSettingsNow();

    // Reading and clearing are one atomic step, so a request raised during the refresh stays set
    // for the next tick.
    if (audioProcessor->uiRefreshFlag.exchange (false))
        refreshAllControls();

    const int program = audioProcessor->getCurrentProgram();
    // lastProgram starts at -1, so the first tick refreshes once for a program number of 0 or
    // above.
    if (program != lastProgram)
    {
        lastProgram = program;
        refreshAllControls();
    }
}

void VantuAudioProcessorEditor::refreshAllControls()
{
    // Reaches the widgets bound on whichever page; page->refresh() below is called for the current
    // page alone.
    for (auto* c : audioProcessor->controls)
        c->refreshWidgets();
    if (pages != nullptr)
        if (auto* page = pages->getPage (pages->getCurrentPage()))
            page->refresh();
    if (header != nullptr)
        header->repaint();
    // A restored state may bring another engine while SETUP is open.
    if (settingsBox != nullptr && settingsBox->isVisible())
        settingsBox->refresh();
}

// Dialogs lie over the canvas as children of it, so they scale with the zoom, cover the
// visible part of it and go with the editor.
void VantuAudioProcessorEditor::showDialog (std::unique_ptr<LibraryDialog> dialog)
{
    // The size is in canvas units, not window pixels, since the canvas transform scales the
    // dialog.
    dialogSlot.show (std::move (dialog), { EditorLayout::canvasWidth, EditorZoom::canvasHeight (audioProcessor->showKeyboard) });
}

void VantuAudioProcessorEditor::showMidiLearnDialog (Ctrl* ctrl)
{
    // The dialog takes the control by reference, so null opens nothing.
    if (ctrl != nullptr)
        showDialog (std::make_unique<MidiCCListener> (*audioProcessor, *ctrl, services.saveSettings));
}

void VantuAudioProcessorEditor::showWarning (const juce::String& title, const juce::String& message)
{
    ask (juce::MessageBoxOptions().withIconType (juce::MessageBoxIconType::WarningIcon).withTitle (title).withMessage (message).withButton ("OK"),
         nullptr);
}

void VantuAudioProcessorEditor::ask (const juce::MessageBoxOptions& box, std::function<void (int)> answered)
{
    auto dialog = makeMessageDialog (box);
    // Set before showing, because showDialog() takes the dialog over and leaves this pointer
    // empty.
    dialog->onResult = std::move (answered);
    showDialog (std::move (dialog));
}

void VantuAudioProcessorEditor::showAboutBox()
{
    aboutBox->setVisible (true);
    // Also takes the keyboard focus, which a hidden component cannot hold, so the box is made
    // visible first.
    aboutBox->toFront (true);
}

void VantuAudioProcessorEditor::showSettingsBox()
{
    // refreshAllControls() passes over the box while it is hidden, so its contents may be out of
    // date here.
    settingsBox->refresh();
    settingsBox->setVisible (true);
    settingsBox->toFront (true);
}

//==============================================================================
// Keys.

bool VantuAudioProcessorEditor::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const bool ctrl = key.getModifiers().isCtrlDown();
    const int code = key.getKeyCode();
    const auto letter = juce::CharacterFunctions::toUpperCase (static_cast<juce::juce_wchar> (code));

    // '1' to '8' become tabs 0 to 7; Ctrl+3 selects index 2.
    if (ctrl && code >= '1' && code <= '8')
    {
        header->selectTab (code - '1');
        return true;
    }
    if (ctrl && letter == 'P')
    {
        showSettingsBox();
        return true;
    }
    if (ctrl && letter == 'L')
    {
        header->selectTab (kBanksTab);
        return true;
    }
    // With neither box open, Escape is not consumed and travels on.
    if (code == juce::KeyPress::escapeKey)
    {
        // One overlay per press, the About box first.
        for (juce::Component* overlay : { static_cast<juce::Component*> (aboutBox.get()), static_cast<juce::Component*> (settingsBox.get()) })
            if (overlay->isVisible())
            {
                overlay->setVisible (false);
                return true;
            }
    }
    return false;
}

bool VantuAudioProcessorEditor::keyStateChanged (bool isKeyDown, juce::Component* originator)
{
    // Text being typed plays nothing; the keyboard handles its own keys.
    if (dynamic_cast<juce::TextEditor*> (originator) != nullptr || originator == &keyboard)
        return false;
    // The keyboard looks up its mapped keys itself, so notes start and end while the focus is
    // elsewhere in the editor.
    return keyboard.keyStateChanged (isKeyDown);
}

void VantuAudioProcessorEditor::releaseHeldKeys()
{
    // The keyboard forgets the keys its mouse and the forwarded computer keys hold, and every
    // note its state still has on ends (only this keyboard plays into that state).
    keyboard.focusLost (juce::Component::focusChangedDirectly);
    // Channel 0 stands for all sixteen.
    audioProcessor->onScreenKeyboardState.allNotesOff (0);
}

void VantuAudioProcessorEditor::focusLost (FocusChangeType)
{
    // True counts the children as well, so moving the focus from the editor to one of its widgets
    // keeps held notes sounding.
    if (! hasKeyboardFocus (true))
        releaseHeldKeys();
}

void VantuAudioProcessorEditor::focusOfChildComponentChanged (FocusChangeType)
{
    // Needed beside focusLost(), which is not called when the focus leaves from a child.
    if (! hasKeyboardFocus (true))
        releaseHeldKeys();
}

//==============================================================================
// Dropped files.

bool VantuAudioProcessorEditor::hasSupportedExtension (const juce::StringArray& files)
{
    if (files.isEmpty())
        return false;
    const juce::File f (files[0]);
    for (const char* extension : { ".scl", ".kbm", ".syx", ".kvb", ".kvq" })
        if (f.hasFileExtension (extension))
            return true;
    return false;
}

bool VantuAudioProcessorEditor::isInterestedInFileDrag (const juce::StringArray& files)
{
    return files.size() == 1 && hasSupportedExtension (files);
}

void VantuAudioProcessorEditor::filesDropped (const juce::StringArray& files, int, int)
{
    if (files.size() != 1)
        return;
    const juce::File f (files[0]);
    // A missing file also reports 0, so it is ignored without a warning, like an empty one.
    const auto size = f.getSize();
    if (size <= 0)
        return;

    // hasFileExtension() accepts the extension with or without its dot and ignores case.
    if (! f.hasFileExtension ("scl") && ! f.hasFileExtension ("kbm"))
    {
        openPatchFile (f);
        return;
    }
    // 16384 bytes still pass; 16385 are refused.
    if (size > kTuningFileLimit)
    {
        showWarning ("File size error", f.getFileName() + " is too large.");
        return;
    }
    if (f.hasFileExtension ("scl"))
        audioProcessor->applyScaleFile (f);
    else
        audioProcessor->applyMappingFile (f);
}

// A file that does not load (too large, unreadable, not of its kind) says so, whatever its
// kind; the widgets are refreshed anyway.
void VantuAudioProcessorEditor::openPatchFile (const juce::File& f)
{
    bool loaded = false;
    // The extension alone picks the loader, and whatever is neither .kvb nor .kvq is tried as
    // SysEx.
    if (f.hasFileExtension ("kvb"))
        loaded = audioProcessor->loadBankFile (f);
    else if (f.hasFileExtension ("kvq"))
        loaded = audioProcessor->loadPatchFromFile (f, 0);
    else
        loaded = audioProcessor->loadSysexFile (f);
    if (! loaded)
        showWarning ("Kovra", "Unable to open: " + f.getFullPathName());
    refreshAllControls();
}
