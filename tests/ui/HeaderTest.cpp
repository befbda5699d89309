/*
 * Checks the header's layout, tabs, two display lines, program buttons, preset menu and mode
 * buttons on an editor built by EditorRig. The tests change the processor directly or call a
 * button's onClick, then run timerCallback by hand so that the display and the button states
 * follow. Time comes from the rig's clock, which moves only when a test changes it, so message
 * lifetimes are checked to the millisecond. Slot data such as categories and the status text is
 * written under lockSlotsForWriting, in a block of its own that ends before the processor or
 * header is called again.
 */
#include "UiTestSupport.h"

#include "tests/support/StateBlobs.h"
#include "ui/HeaderDisplay.h"
#include "ui/KovraHeader.h"
#include "ui/KovraPages.h"
#include "ui/framework/TabNames.h"
#include "ui/PresetMenu.h"

#include "patches/Dx7Cartridge.h"
#include "patches/Dx7InitVoice.h"

#include <gtest/gtest.h>

using uitest::EditorRig;

namespace
{
kvui::KovraHeader& headerOf (EditorRig& rig)
{
    return *rig.editor().getHeader();
}

// Slot 5 holds "E.PIANO 1" of the category "Keys", and is the current program.
void selectElectricPiano (VantuAudioProcessor& p)
{
    // Works on a copy: the voice is packed at index 4, which is slot 5, then the cartridge is
    // sealed, and only the finished image is installed.
    CartridgeImage cartridge = p.cartridge;
    uint8_t voice[dx7::kVoiceSize] {};
    writeInitVoice (voice);
    packVoice (cartridge, voice, 4, "E.PIANO 1", "111111");
    sealCartridge (cartridge);
    p.installCartridge (cartridge);
    {
        const auto lock = p.lockSlotsForWriting();
        p.slotCategories[4] = "Keys";
    }
    // Comes last, so the program is selected when its voice and category are both in place.
    p.setCurrentProgram (4);
}
} // namespace

TEST (Header, Layout)
{
    EditorRig rig;
    auto& h = headerOf (rig);
    for (int i = 0; i < 8; ++i)
    {
        // Each tab is 98 wide in steps of 102, which leaves 4 pixels between neighbours: tab 0
        // starts at x 6 and tab 7 at 720, ending at 818.
        EXPECT_EQ (h.tabs[i]->getBounds(), juce::Rectangle<int> (6 + 102 * i, 56, 98, 26)) << i;
        EXPECT_EQ (h.tabs[i]->findColour (juce::TextButton::buttonColourId).getARGB(), i % 2 == 0 ? 0xff35514du : 0xff69222cu);
        EXPECT_EQ (h.tabs[i]->getButtonText(), kvui::getTabNames()[i]);
    }
    const std::pair<juce::Component*, juce::Rectangle<int>> placed[] = {
        { &h.logo, { 4, 2, 250, 52 } },
        { &h.favoriteButton, { 538, 10, 28, 36 } },
        { &h.presetButton, { 570, 10, 26, 36 } },
        { &h.prevButton, { 604, 10, 28, 36 } },
        { &h.nextButton, { 634, 10, 28, 36 } },
        { &h.dxButton, { 676, 10, 40, 36 } },
        { &h.fmxButton, { 718, 10, 44, 36 } },
        { &h.setupButton, { 772, 6, 88, 22 } },
        { &h.aboutButton, { 772, 31, 88, 22 } },
    };
    for (const auto& [component, bounds] : placed)
        EXPECT_EQ (component->getBounds(), bounds) << component->getName();
    EXPECT_EQ (h.aboutButton.findColour (juce::TextButton::buttonColourId).getARGB(), 0xff762732u);
    EXPECT_EQ (h.dxButton.getName(), "A");
    EXPECT_EQ (h.dxButton.getButtonText(), "DX");
    EXPECT_EQ (h.fmxButton.getName(), "B");
    EXPECT_EQ (h.presetButton.getTooltip(), "Presets of the current bank");
}

TEST (Header, TabsShowTheirPages)
{
    EditorRig rig;
    auto& h = headerOf (rig);
    EXPECT_TRUE (h.tabs[0]->getToggleState());
    int calls = 0;
    // This handler takes the place of the one set before, so it has to switch the page itself
    // besides counting the calls.
    h.onTabChange = [&calls, &rig] (int i) {
        ++calls;
        rig.editor().getPages()->setCurrentPage (i);
    };
    h.selectTab (3);
    EXPECT_EQ (rig.editor().getPages()->getCurrentPage(), 3);
    EXPECT_FALSE (h.tabs[0]->getToggleState());
    h.selectTab (3);  // already on
    // Valid tabs are 0 to 7. Neither an index just outside that range nor the tab already on may
    // reach onTabChange, so the count stays at 1.
    h.selectTab (8);
    h.selectTab (-1);
    EXPECT_EQ (calls, 1);
}

TEST (Header, FirstLineShowsNumberNameAndCategory)
{
    EditorRig rig;
    selectElectricPiano (rig.processor);
    headerOf (rig).timerCallback();
    // The name fills 16 columns and one space follows it, so "E.PIANO 1", 9 characters long, has 8
    // spaces before the category.
    EXPECT_EQ (headerOf (rig).getDisplayLine1(), "05 E.PIANO 1        KEYS");

    SlotListing listing;
    listing.names[0] = "INIT VOICE";
    listing.categories[0] = "Strings Ensemble";
    EXPECT_EQ (kvui::HeaderDisplay::firstLine (listing, 0), "01 INIT VOICE       STRINGS");
    listing.categories[0] = {};
    // Without a category the padding and the separating space remain: 10 characters of name and 7
    // spaces.
    EXPECT_EQ (kvui::HeaderDisplay::firstLine (listing, 0), "01 INIT VOICE       ");
    // A loaded patch takes precedence over the slot: "TRY" stands in for the number, and the name
    // is cut to 16 characters, "A VERY LONG PATC".
    listing.loadedPatchName = "A VERY LONG PATCH NAME";
    listing.loadedPatchCategory = "Pad";
    EXPECT_EQ (kvui::HeaderDisplay::firstLine (listing, 0), "TRY A VERY LONG PATC PAD");
}

TEST (Header, StatusLineShowsWhatIsOn)
{
    EditorRig rig;
    auto& p = rig.processor;
    // The stored algorithm counts from 0, so 4 is shown as ALG05. The voice count is padded to two
    // columns, which keeps the rest of the line from shifting.
    p.writeVoiceByte (dx7::global::kAlgorithm, 4);
    p.activeVoiceCount = 3;
    headerOf (rig).timerCallback();
    EXPECT_EQ (headerOf (rig).getDisplayLine2(), "ALG05 VOX  3/16 UNI 1");
    EXPECT_TRUE (headerOf (rig).dxButton.getToggleState());
    EXPECT_FALSE (headerOf (rig).fmxButton.getToggleState());

    // The three parameters only append their tags; the part of the line before them stays as it
    // was.
    p.setExtendedParameter (xparam::FMOD, 1);
    p.setExtendedParameter (xparam::MXON, 1);
    p.setExtendedParameter (xparam::ARON, 1);
    headerOf (rig).timerCallback();
    EXPECT_EQ (headerOf (rig).getDisplayLine2(), "ALG05 VOX  3/16 UNI 1 VCF LP 24 MTX ARP");
}

TEST (Header, ParameterTextAndLibraryMessagePass)
{
    EditorRig rig;
    auto& p = rig.processor;
    auto& h = headerOf (rig);
    h.timerCallback();
    // Kept as the text that must come back once each temporary message has expired.
    const auto statusLine = h.getDisplayLine2();

    p.parameterStatusText = "Brightness = +5";
    p.parameterStatusTime = rig.clock;
    h.timerCallback();
    EXPECT_EQ (h.getDisplayLine2(), "BRIGHTNESS = +5");
    // The text lives for 2500 ms from parameterStatusTime: at an age of 2499 it still shows, one
    // more millisecond ends it.
    rig.clock += 2499;
    h.timerCallback();
    EXPECT_EQ (h.getDisplayLine2(), "BRIGHTNESS = +5");
    rig.clock += 1;
    h.timerCallback();
    EXPECT_EQ (h.getDisplayLine2(), statusLine);

    // A library message wins over a fresh parameter text, for 3500 ms, across the counter's
    // wrap.
    rig.clock = 0xFFFFF000u;
    // Stamped at the same moment as the library message. The parameter text runs out after 2500
    // ms, while the message still covers it, so the plain status line follows the message
    // directly.
    p.parameterStatusTime = rig.clock;
    {
        const auto lock = p.lockSlotsForWriting();
        p.statusText = "Stored + saved Mine.kvb";
    }
    h.timerCallback();
    EXPECT_EQ (h.getDisplayLine2(), "STORED + SAVED MINE.KVB");
    // The tick above took the message out of the processor. From here on the header shows its own
    // copy, so nothing is left to take.
    EXPECT_TRUE (p.takeStatusText().isEmpty());
    rig.clock += 3499;
    h.timerCallback();
    EXPECT_EQ (h.getDisplayLine2(), "STORED + SAVED MINE.KVB");
    rig.clock += 1;
    h.timerCallback();
    EXPECT_EQ (h.getDisplayLine2(), statusLine);
}

TEST (Header, ProgramButtonsWrapAroundAlsoAfterARestore)
{
    EditorRig rig;
    auto& p = rig.processor;
    auto& h = headerOf (rig);
    // Going back from program 0 lands on 31, the last of the 32, and going forward from there
    // returns to 0.
    h.prevButton.onClick();
    EXPECT_EQ (p.getCurrentProgram(), 31);
    EXPECT_TRUE (p.uiRefreshFlag.load());
    h.nextButton.onClick();
    EXPECT_EQ (p.getCurrentProgram(), 0);

    audiotest::restore (p, audiotest::stateOf (p));
    // Makes sure the restore has set the guard time; otherwise the clicks below would not show
    // that the buttons still work while it is set.
    ASSERT_NE (p.programChangeGuardTime.load(), 0);
    h.prevButton.onClick();
    EXPECT_EQ (p.getCurrentProgram(), 31);
    h.nextButton.onClick();
    EXPECT_EQ (p.getCurrentProgram(), 0);
}

TEST (Header, PresetMenuListsTheBank)
{
    EditorRig rig;
    auto& p = rig.processor;
    {
        const auto lock = p.lockSlotsForWriting();
        // An empty category and a known one give the two special texts checked in the loop; the
        // other slots keep the categories of their bank.
        p.slotCategories[0] = "";
        p.slotCategories[1] = "Bass";
    }
    p.setCurrentProgram (1);
    // Read after the edits above. The same listing builds the menu and supplies the expected
    // texts.
    const auto listing = p.getSlotListing();
    const auto menu = kvui::buildPresetMenu (listing, p.getCurrentProgram());

    // A fresh instance plays the first factory bank.
    juce::PopupMenu::MenuItemIterator items (menu);
    ASSERT_TRUE (items.next());
    EXPECT_TRUE (items.getItem().isSectionHeader);
    EXPECT_EQ (items.getItem().text, "BANK: Kovra Bank A");
    // The heading is already consumed, so n counts programs from 1 and equals the item id. Program
    // index 1 is current, hence the tick at n == 2.
    int n = 0;
    while (items.next())
    {
        const auto& item = items.getItem();
        ++n;
        EXPECT_EQ (item.itemID, n);
        EXPECT_TRUE (item.isEnabled);
        EXPECT_EQ (item.isTicked, n == 2);
        const auto number = juce::String (n).paddedLeft ('0', 2);
        if (n == 1)
            EXPECT_EQ (item.text, "01   " + listing.names[0].trimEnd());  // no category, no brackets
        else if (n == 2)
            EXPECT_EQ (item.text, "02   " + listing.names[1].trimEnd() + "   (Bass)");
        else
            EXPECT_EQ (item.text, number + "   " + listing.names[n - 1].trimEnd() + "   (" + listing.categories[n - 1] + ")");
    }
    EXPECT_EQ (n, 32);
}

TEST (Header, ModeButtonsTurnTheSoundIntoTheirMode)
{
    EditorRig rig;
    auto& p = rig.processor;
    auto& h = headerOf (rig);
    // Returns a copy made under slotLock, so the results of different moments can be compared. The
    // tests read an empty result as a DX sound.
    const auto fmxBytes = [&p] {
        const std::lock_guard<std::mutex> lock (p.slotLock);
        return p.liveFmxBytes;
    };

    h.dxButton.onClick();  // already a DX sound
    EXPECT_TRUE (fmxBytes().empty());

    h.fmxButton.onClick();
    const auto initFmx = fmxBytes();
    ASSERT_FALSE (initFmx.empty());
    // The initial FMX sound is loaded like a tried patch and not stored in a slot, which is why
    // the first line below begins with "TRY".
    EXPECT_EQ (p.getSlotListing().loadedPatchName, "INIT FMX");
    h.timerCallback();
    EXPECT_TRUE (h.fmxButton.getToggleState());
    EXPECT_FALSE (h.dxButton.getToggleState());
    EXPECT_TRUE (h.getDisplayLine2().startsWith ("FMX   VOX"));
    EXPECT_TRUE (h.getDisplayLine1().startsWith ("TRY INIT FMX"));

    // FMX again on an FMX sound keeps what was edited.
    {
        const auto lock = p.lockSlotsForWriting();
        p.editFmxProgram.name = "EDITED";
    }
    p.commitFmxEdits();
    const auto edited = fmxBytes();
    // The edit must have reached the live bytes by now, or the comparison after the next click
    // would prove nothing.
    ASSERT_NE (edited, initFmx);
    h.fmxButton.onClick();
    EXPECT_EQ (fmxBytes(), edited);

    h.dxButton.onClick();
    EXPECT_TRUE (fmxBytes().empty());
    h.timerCallback();
    EXPECT_TRUE (h.dxButton.getToggleState());
}
