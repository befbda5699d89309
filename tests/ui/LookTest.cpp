#include "UiTestSupport.h"

#include "ui/look/KovraLook.h"
#include "ui/look/KovraWindowButton.h"

#include <gtest/gtest.h>

using kvui::getSharedLook;
using uitest::pixel;

TEST (Look, TextButtonFontIsCappedAt13)
{
    juce::TextButton button;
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
    first.close();
    EXPECT_EQ (&second.editor().getLookAndFeel(), &getSharedLook());
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &getSharedLook());
}
