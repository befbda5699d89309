/*
 * Checks the settings box and the about box, which lie over the editor: their geometry, their
 * colours, what closes them, and how the settings box and the processor's engine type follow each
 * other. Each test opens its own EditorRig and works on the boxes directly, by painting them into
 * an image, handing them mouse events or setting the combo box. The rig's save counter tells a
 * user's choice, which is saved, from a mere display or restore, which is not.
 */
#include "UiTestSupport.h"

#include "tests/support/StateBlobs.h"
#include "ui/AboutBox.h"
#include "ui/SettingsBox.h"

#include <gtest/gtest.h>

using uitest::EditorRig;

namespace
{
// The box painted over white at a zoom, as the editor's canvas paints it.
juce::Image overWhite (juce::Component& box, int zoom)
{
    juce::Image image (juce::Image::ARGB, box.getWidth() * zoom, box.getHeight() * zoom, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::white);
    // Scaling the graphics keeps the box in its own coordinates: its point (x, y) lands on image
    // pixel (x * zoom, y * zoom), which is where the colour test samples.
    g.addTransform (juce::AffineTransform::scale (static_cast<float> (zoom)));
    box.paintEntireComponent (g, false);
    return image;
}

// Each channel within one step of the other colour's.
testing::AssertionResult within1 (uint32_t actual, uint32_t expected)
{
    // All four bytes are compared, alpha included. The casts to int matter: 0x72 less 0x73 would
    // wrap around as unsigned, but here it gives -1 and passes, while a distance of 2 fails.
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs (static_cast<int> ((actual >> shift) & 0xff) - static_cast<int> ((expected >> shift) & 0xff)) > 1)
            return testing::AssertionFailure() << std::hex << actual << " is not " << expected;
    return testing::AssertionSuccess();
}
} // namespace

TEST (Overlays, Layout)
{
    EditorRig rig;
    auto& setup = *rig.editor().getSettingsBox();
    auto& about = *rig.editor().getAboutBox();
    // The bounds are relative to boxes larger than their panels. Both panels share the centre
    // (433, 379): 243 + 380 / 2 and 153 + 560 / 2 are both 433.
    const std::pair<juce::Rectangle<int>, juce::Rectangle<int>> placed[] = {
        { setup.panelBounds(), { 243, 272, 380, 214 } },
        { setup.dspTypeBox.getBounds(), { 267, 344, 332, 28 } },
        { setup.closeButton.getBounds(), { 519, 444, 84, 28 } },
        { about.panelBounds(), { 153, 154, 560, 450 } },
        { about.logo.getBounds(), { 173, 172, 420, 92 } },
        { about.okButton.getBounds(), { 603, 558, 90, 30 } },
    };
    for (const auto& [bounds, expected] : placed)
        EXPECT_EQ (bounds, expected);
    EXPECT_EQ (kvui::AboutBox::titleLine(), "Kovra  version 1.0.0   (64-bit)");
}

TEST (Overlays, Colours)
{
    EditorRig rig;
    rig.editor().showSettingsBox();
    rig.editor().showAboutBox();
    juce::Component* setup = rig.editor().getSettingsBox();
    juce::Component* about = rig.editor().getAboutBox();
    // The dimmed values follow from the black layer: 255 * 0.45 is 114.75, about 0x73, and 255 *
    // 0.4 is 102, or 0x66.
    const struct { juce::Component* box; int x, y; uint32_t colour; } cases[] = {
        { setup, 100, 100, 0xff737373 },  // white under black at 0.55
        { setup, 343, 277, 0xff8e2f3c },  // the header strip
        { about, 100, 100, 0xff666666 },  // white under black at 0.6
        { about, 300, 273, 0xff8e2f3c },  // the two rules under the logo
        { about, 300, 278, 0xff4d9f97 },
    };
    for (int zoom : { 1, 2 })
    {
        // Each box gets an image of its own, so the one does not darken the other although both
        // are open.
        const auto images = std::make_pair (overWhite (*setup, zoom), overWhite (*about, zoom));
        for (const auto& c : cases)
            EXPECT_TRUE (within1 (uitest::pixel (c.box == setup ? images.first : images.second, c.x * zoom, c.y * zoom), c.colour))
                << "zoom " << zoom << " at " << c.x << "," << c.y;
    }
}

TEST (Overlays, SetupShowsTheEngineWithoutChoosingIt)
{
    EditorRig rig;
    auto& p = rig.processor;
    auto& setup = *rig.editor().getSettingsBox();
    p.setDspType (2);
    rig.editor().showSettingsBox();
    // Item ids are the engine type plus one, because JUCE keeps id 0 for "nothing selected".
    EXPECT_EQ (setup.dspTypeBox.getSelectedId(), 3);
    EXPECT_EQ (setup.description(), juce::String (kvui::dspTypeDescriptions[2]));
    EXPECT_EQ (rig.saves, 0);  // nothing was chosen

    // A state with an engine type that does not exist plays, keeps and shows the clean one,
    // and the open box follows the restore.
    auto document = audiotest::documentOf (p);
    // Only this attribute of a valid state is changed, so the fallback to type 0 is due to it
    // alone.
    document->setAttribute ("engineType", 5);
    audiotest::restore (p, *document);
    EXPECT_EQ (p.getDspType(), 0);
    EXPECT_EQ (setup.dspTypeBox.getText(), "Integer Clean");
    EXPECT_EQ (setup.description(), juce::String (kvui::dspTypeDescriptions[0]));
    EXPECT_EQ (rig.saves, 0);
}

TEST (Overlays, ChoosingAnEngineKeepsIt)
{
    EditorRig rig;
    auto& setup = *rig.editor().getSettingsBox();
    rig.editor().showSettingsBox();
    // The synchronous notification runs the box's handler before the call returns, so the checks
    // below need no message loop.
    setup.dspTypeBox.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (rig.processor.getDspType(), 1);
    EXPECT_EQ (setup.description(), juce::String (kvui::dspTypeDescriptions[1]));
    EXPECT_EQ (rig.saves, 1);
    EXPECT_TRUE (setup.isVisible());

    // A second processor starts without the choice, so type 1 can only reach it through the saved
    // state.
    VantuAudioProcessor next;
    audiotest::restore (next, audiotest::stateOf (rig.processor));
    EXPECT_EQ (next.getDspType(), 1);
}

TEST (Overlays, ClicksThatClose)
{
    EditorRig rig;
    auto& e = rig.editor();
    auto& setup = *e.getSettingsBox();
    auto& about = *e.getAboutBox();
    const auto clickOn = [] (juce::Component& box, float x, float y) { box.mouseDown (uitest::mouseAt (box, x, y)); };

    e.showSettingsBox();
    // The panel spans x 243 to 623 and y 272 to 486, so this point is inside it and (100, 100) is
    // outside.
    clickOn (setup, 250.0f, 280.0f);  // on the panel
    EXPECT_TRUE (setup.isVisible());
    clickOn (setup, 100.0f, 100.0f);
    EXPECT_FALSE (setup.isVisible());
    e.showSettingsBox();
    setup.closeButton.onClick();
    EXPECT_FALSE (setup.isVisible());

    // The second point lies inside the about panel and closes the box too, unlike a click on the
    // settings panel.
    for (const auto at : { juce::Point<float> (100.0f, 100.0f), juce::Point<float> (300.0f, 420.0f) })
    {
        e.showAboutBox();
        clickOn (about, at.x, at.y);
        EXPECT_FALSE (about.isVisible()) << at.toString();
    }
    // Reopened first, as getComponentAt finds nothing in a hidden component. The clicks above went
    // straight to the box; this shows that a real one at that point would reach it.
    e.showAboutBox();
    // The credits take no clicks of their own.
    EXPECT_EQ (about.getComponentAt (300, 420), &about);
    about.okButton.onClick();
    EXPECT_FALSE (about.isVisible());
}
