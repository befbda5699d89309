/*
 * Runs the strip with the tabs, program and mode buttons, favorite star and two-line display.
 * Clicks go to the processor, and where they change the sound the editor's controls are refreshed
 * afterwards. The display works the other way round: a timer polls the processor, composes both
 * lines and repaints only when one differs from the stored copy that paint draws. The processor
 * and editor pointers are used unchecked, so both must be valid while the header lives.
 */
#include "KovraHeader.h"

#include "HeaderDisplay.h"
#include "HeaderLayout.h"
#include "PresetMenu.h"
#include "VantuAudioProcessorEditor.h"
#include "ui/framework/ProgramChoice.h"
#include "ui/framework/TabNames.h"
#include "ui/library/LibraryLists.h"
#include "ui/look/Fonts.h"
#include "ui/look/KovraLook.h"
#include "ui/look/Palette.h"

#include "processor/LibraryFavorites.h"
#include "processor/VantuAudioProcessor.h"

namespace kvui
{
namespace
{
constexpr int kMenuMinimumWidth = 220;
} // namespace

KovraHeader::KovraHeader (VantuAudioProcessor* p, VantuAudioProcessorEditor* owner) : processor (p), editor (owner)
{
    auto& look = getSharedLook();
    addAndMakeVisible (logo);

    const auto& names = getTabNames();
    for (int i = 0; i < names.size(); ++i)
    {
        auto* tab = tabs.add (new juce::TextButton (names[i]));
        tab->setLookAndFeel (&look);
        tab->setClickingTogglesState (true);
        tab->setRadioGroupId (kTabRadioGroup);
        tab->setColour (juce::TextButton::buttonColourId, i % 2 == 0 ? Palette::tabTeal : Palette::red.darker (0.35f));
        // In a radio group the tab being switched off is notified as well, so the test lets only
        // the tab that is now on report the change.
        tab->onClick = [this, i] {
            if (tabs[i]->getToggleState() && onTabChange)
                onTabChange (i);
        };
        addAndMakeVisible (tab);
    }
    // Selected without notification, so building the header does not count as a tab change.
    tabs[0]->setToggleState (true, juce::dontSendNotification);

    // The cast gives the pointers in the list one common type, which the loop needs to deduce its
    // element type.
    for (auto* b : { &prevButton, &nextButton, &dxButton, &fmxButton, &setupButton, &aboutButton,
                     static_cast<juce::TextButton*> (&presetButton) })
    {
        b->setLookAndFeel (&look);
        addAndMakeVisible (b);
    }
    presetButton.setTooltip ("Presets of the current bank");
    presetButton.onClick = [this] { showPresetMenu(); };

    favoriteButton.setLookAndFeel (&look);
    addAndMakeVisible (favoriteButton);
    favoriteButton.setTooltip ("Add the current sound to / remove it from the favorites");
    favoriteButton.onClick = [this] { toggleFavorite(); };

    setupButton.onClick = [this] { editor->showSettingsBox(); };
    aboutButton.onClick = [this] { editor->showAboutBox(); };
    aboutButton.setColour (juce::TextButton::buttonColourId, Palette::red.darker (0.2f));
    dxButton.setButtonText ("DX");
    fmxButton.setButtonText ("FMX");
    dxButton.setTooltip ("DX mode: 6 operators with DX7 envelopes, algorithms or the free matrix");
    fmxButton.setTooltip ("FMX mode: operators A-F, multi-point envelopes, key scaling curves, X noise / saturator, Z filter");

    // Each mode button turns the other mode's sound into its own; on its own mode it does
    // nothing.
    dxButton.onClick = [this] {
        if (processor->getSlotListing().fmxSound)
        {
            // The sound is changed before the refresh, so that the controls read the new values.
            processor->clearFmxProgram();
            editor->refreshAllControls();
        }
    };
    fmxButton.onClick = [this] {
        if (! processor->getSlotListing().fmxSound)
        {
            processor->initFmxProgram();
            editor->refreshAllControls();
        }
    };
    prevButton.onClick = [this] { selectProgram (processor->getCurrentProgram() - 1); };
    nextButton.onClick = [this] { selectProgram (processor->getCurrentProgram() + 1); };

    startTimerHz (kTimerHz);
}

KovraHeader::~KovraHeader()
{
    // Ends the callbacks before the members they use are destroyed.
    stopTimer();
}

void KovraHeader::selectTab (int n)
{
    // An index out of range is ignored. For a tab that was off, the synchronous notification runs
    // its onClick, and with it onTabChange, before this method returns.
    if (juce::isPositiveAndBelow (n, tabs.size()))
        tabs[n]->setToggleState (true, juce::sendNotificationSync);
}

void KovraHeader::selectProgram (int index)
{
    // Shared by the arrow buttons and the preset menu. The refresh must follow the choice, or the
    // controls would still show the previous program.
    chooseProgram (*processor, index);
    editor->refreshAllControls();
}

void KovraHeader::showPresetMenu()
{
    auto favorites = listFavoriteFiles (getFavoritesFolder());
    auto menu = buildPresetMenu (processor->getSlotListing(), processor->getCurrentProgram(), favorites);
    menu.setLookAndFeel (&getSharedLook());
    // The menu returns at once and answers later, when the header may be gone, hence the safe
    // pointer. The favorites are captured by value so that the result indexes the very list the
    // menu was built from, even if the folder has changed meanwhile.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&presetButton).withMinimumWidth (kMenuMinimumWidth),
                        [safe = juce::Component::SafePointer<KovraHeader> (this), favorites] (int result) {
                            if (safe != nullptr)
                                safe->choosePresetMenuItem (result, favorites);
                        });
}

void KovraHeader::choosePresetMenuItem (int result, const juce::Array<juce::File>& favorites)
{
    // Menu ids start at 1 because JUCE reports 0 for a menu closed without a choice; id 1 is
    // program 0. Ids from kFirstFavoriteItem on are positions in the favorites, and the range
    // check covers both ends.
    if (result >= 1 && result <= SlotListing::kSlots)
        selectProgram (result - 1);
    else if (juce::isPositiveAndBelow (result - kFirstFavoriteItem, favorites.size()))
    {
        processor->loadPatchFromFile (favorites[result - kFirstFavoriteItem], 0);
        editor->refreshAllControls();
    }
}

void KovraHeader::toggleFavorite()
{
    // The star is updated here because the timer looks it up again only after a change of name,
    // and toggling a favorite need not change the name.
    favoriteButton.favorite = processor->toggleFavorite();
    favoriteButton.repaint();
}

void KovraHeader::resized()
{
    logo.setBounds (HeaderLayout::logo);
    // Tabs are 98 wide and 102 apart, which leaves a gap of 4: tab 0 starts at x = 6 and tab 1 at
    // 108.
    for (int i = 0; i < tabs.size(); ++i)
        tabs[i]->setBounds (HeaderLayout::tab (i));
    favoriteButton.setBounds (HeaderLayout::favoriteButton);
    presetButton.setBounds (HeaderLayout::presetButton);
    prevButton.setBounds (HeaderLayout::prevButton);
    nextButton.setBounds (HeaderLayout::nextButton);
    dxButton.setBounds (HeaderLayout::dxButton);
    fmxButton.setBounds (HeaderLayout::fmxButton);
    setupButton.setBounds (HeaderLayout::setupButton);
    aboutButton.setBounds (HeaderLayout::aboutButton);
}

void KovraHeader::timerCallback()
{
    // One copy of the listing serves the first line, the mode buttons and the status line, so
    // within a tick they agree on the mode.
    const auto listing = processor->getSlotListing();
    const auto line1 = HeaderDisplay::firstLine (listing, processor->getCurrentProgram());

    // These calls only show the mode. With a notification they would run onClick, which can
    // replace the sound.
    dxButton.setToggleState (! listing.fmxSound, juce::dontSendNotification);
    fmxButton.setToggleState (listing.fmxSound, juce::dontSendNotification);

    // The star looks on disk only when the live sound's name changed.
    if (const auto name = processor->getCurrentPatchName(); name != favoriteKey)
    {
        favoriteKey = name;
        favoriteButton.favorite = processor->isFavorite (name);
        favoriteButton.repaint();
    }

    HeaderDisplay::Status status;
    status.fmxSound = listing.fmxSound;
    status.algorithm = processor->readVoiceByte (dx7::global::kAlgorithm) & 31;
    status.activeVoices = processor->activeVoiceCount.load();
    status.polyphony = processor->getExtendedParameter (xparam::VPLY);
    status.unison = processor->getExtendedParameter (xparam::VUNI);
    status.filterMode = processor->getExtendedParameter (xparam::FMOD);
    status.matrix = processor->getExtendedParameter (xparam::MXON) != 0;
    status.arpeggiator = processor->getExtendedParameter (xparam::ARON) != 0;
    auto line2 = HeaderDisplay::statusLine (status);

    // One reading of the clock serves both calls below, so a message taken in this tick has age 0
    // and is shown at once. Its time runs from here, not from when the processor set the text.
    const uint32_t now = editor->millisecondCounter();
    if (const auto message = processor->takeStatusText(); message.isNotEmpty())
        messages.showMessage (message, now);
    if (const auto passing = messages.passingText (processor->parameterStatusText, processor->parameterStatusTime, now);
        passing.isNotEmpty())
        line2 = passing;

    // Comparing with the stored lines avoids a repaint on ticks that change nothing; paint reads
    // these copies and does not ask the processor.
    if (line1 != lcdLine1 || line2 != lcdLine2)
    {
        lcdLine1 = line1;
        lcdLine2 = line2;
        repaint();
    }
}

void KovraHeader::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (Palette::background);
    g.setGradientFill (juce::ColourGradient::vertical (Palette::headerTop, 0.0f, Palette::background,
                                                       static_cast<float> (HeaderLayout::bandHeight)));
    g.fillRect (0, 0, w, HeaderLayout::bandHeight);
    g.setColour (Palette::red);
    // With a bandHeight of 54 this rule covers y = 53, the last row of the band, and the next one
    // y = 54, just below it.
    g.fillRect (0, HeaderLayout::bandHeight - 1, w, 1);
    g.setColour (Palette::well);
    g.fillRect (0, HeaderLayout::bandHeight, w, 1);

    g.setColour (Palette::well);
    // The bezel is filled first and the glass over it; the glass is 3 pixels smaller on each side,
    // which leaves the bezel visible as a frame.
    g.fillRoundedRectangle (HeaderLayout::displayBezel, 4.0f);
    const auto& glass = HeaderLayout::displayGlass;
    g.setGradientFill (juce::ColourGradient::vertical (Palette::green.brighter (0.15f), glass.getY(),
                                                       Palette::green.darker (0.15f), glass.getBottom()));
    g.fillRoundedRectangle (glass, 3.0f);

    g.setColour (Palette::darkGreen);
    g.setFont (Fonts::displayLine1());
    // The last argument lets a line too wide for its rectangle end in an ellipsis.
    g.drawText (lcdLine1, HeaderLayout::displayLine1, juce::Justification::centredLeft, true);
    g.setFont (Fonts::displayLine2());
    g.drawText (lcdLine2, HeaderLayout::displayLine2, juce::Justification::centredLeft, true);

    g.setColour (Palette::textDim);
    g.setFont (Fonts::caption());
    g.drawText ("PROGRAM", HeaderLayout::programCaption, juce::Justification::centred, false);
    g.drawText ("MODE", HeaderLayout::modeCaption, juce::Justification::centred, false);
}
} // namespace kvui
