/*
 * Checks the look that all editors share, first on single buttons and then on whole editors. The
 * button tests call the look directly or compare snapshots, without an editor. The last test walks
 * the component tree of each page and measures the combo box texts with the font of the label that
 * draws them, so a choice that is too long is reported by box and page.
 */
#include "UiTestSupport.h"

#include "ui/look/KovraLook.h"
#include "ui/look/KovraWindowButton.h"
#include "ui/KovraPages.h"

#include <gtest/gtest.h>

using kvui::getSharedLook;
using uitest::pixel;

TEST (Look, TextButtonFontIsCappedAt13)
{
    juce::TextButton button;
    // 9 is 0.6 of 15, while the same share of 30 would be 18, so only the first pair meets the
    // cap.
    for (const auto& [height, font] : { std::pair { 30, 13.0f }, std::pair { 15, 9.0f } })
    {
        const auto f = getSharedLook().getTextButtonFont (button, height);
        EXPECT_FLOAT_EQ (f.getHeight(), font) << height;
        EXPECT_TRUE (f.isBold());
    }
}

TEST (Look, AToggledOnButtonShowsItsLamp)
{
    juce::TextButton button ("X");
    button.setLookAndFeel (&getSharedLook());
    button.setBounds (0, 0, 80, 30);
    // With the text emptied, no glyph can cover the sampled pixel.
    button.setButtonText ({});
    const auto off = uitest::snapshot (button);
    button.setToggleState (true, juce::dontSendNotification);
    const auto on = uitest::snapshot (button);
    // The lamp: a 5 x 5 circle at (r.x + 5, the middle), r being the bounds less 1.
    EXPECT_EQ (pixel (on, 8, 15), 0xffff4a3au);
    EXPECT_NE (pixel (off, 8, 15), 0xffff4a3au);
}

TEST (Look, WindowButtonsAreNamedByType)
{
    const std::pair<int, const char*> types[] = { { 4, "close" }, { 1, "minimise" }, { 2, "maximise" } };
    for (const auto& [type, name] : types)
    {
        // The look hands over a new button that the caller owns. The cast to a reference below
        // throws for a button of another class, which fails the test.
        std::unique_ptr<juce::Button> b (getSharedLook().createDocumentWindowButton (type));
        EXPECT_EQ (b->getName(), name);
        EXPECT_EQ (dynamic_cast<kvui::KovraWindowButton&> (*b).buttonType, type);
    }
}

TEST (Look, EditorsShareOneLook)
{
    uitest::EditorRig first;
    uitest::EditorRig second;
    EXPECT_EQ (&first.editor().getLookAndFeel(), &getSharedLook());
    EXPECT_EQ (&second.editor().getLookAndFeel(), &getSharedLook());
    // The shared look has to survive the closing of one editor while another still uses it.
    first.close();
    EXPECT_EQ (&second.editor().getLookAndFeel(), &getSharedLook());
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &getSharedLook());
}

namespace
{
// The choices of every combo box below root that would not fit its text area even squeezed
// as far as JUCE squeezes a label's text, "box: choice" each.
void collectCutChoices (juce::Component& root, juce::StringArray& cut)
{
    if (auto* box = dynamic_cast<juce::ComboBox*> (&root))
    {
        for (auto* child : box->getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
            {
                const float room = static_cast<float> (label->getWidth() - label->getBorderSize().getLeftAndRight());
                const auto font = label->getFont();
                // With a squeeze factor of 0.7, for example, a choice 100 wide needs 70: it passes
                // in a room of 70 and is listed in a room of 69.
                for (int i = 0; i < box->getNumItems(); ++i)
                    if (font.getStringWidthFloat (box->getItemText (i)) * juce::Font::getDefaultMinimumHorizontalScaleFactor() > room)
                        cut.add (box->getComponentID() + ": " + box->getItemText (i));
            }
        return;
    }
    for (auto* child : root.getChildren())
        collectCutChoices (*child, cut);
}
} // namespace

// A musician reads every choice of every box on every page, DX and FMX: none is cut short.
TEST (Look, EveryChoiceFitsItsBox)
{
    uitest::EditorRig rig;
    auto* pages = rig.editor().getPages();
    // DX has to come first, because the program set by initFmxProgram stays in the one processor
    // for the pages that follow.
    for (const bool fmx : { false, true })
    {
        if (fmx)
            rig.processor.initFmxProgram();
        for (int page = 0; page < kvui::KovraPages::kNumPages; ++page)
        {
            pages->setCurrentPage (page);
            // Called by hand, since no message loop runs between the passes to fire the timer.
            pages->timerCallback();
            juce::StringArray cut;
            collectCutChoices (*pages->getPage (page), cut);
            EXPECT_TRUE (cut.isEmpty()) << (fmx ? "FMX" : "DX") << " page " << page << ": " << cut.joinIntoString (", ");
        }
    }
}
