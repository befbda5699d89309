/*
 * Checks how the stored zoom, the window size and the canvas layout follow one another, and when a
 * changed zoom is saved. The layout is in logical units, 866 by 758 with the keyboard and 866 by
 * 664 without, and a transform scales it to window pixels. The rig supplies a clock that the tests
 * move by hand and a count of saves. A size change is stamped with that clock, and a later tick or
 * the closing of the editor writes it.
 */
#include "UiTestSupport.h"

#include "ui/AboutBox.h"
#include "ui/KovraHeader.h"
#include "ui/KovraPages.h"
#include "ui/SettingsBox.h"
#include "ui/WheelsPanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using uitest::EditorRig;

TEST (EditorWindow, StoredZoomSizesTheWindow)
{
    struct Case
    {
        float stored;
        bool keyboard;
        int width, height;
        float zoomAfter;
    };
    // Sizes are the logical size times the zoom, rounded: 1.3 gives 1125.8 by 985.4, so 1126 by
    // 985. Reading the zoom back from that width would give about 1.3002, yet the stored 1.3 must
    // stay. NaN, zero and negative values fall back to 1.
    const Case cases[] = {
        { 1.0f, true, 866, 758, 1.0f },
        { 0.5f, false, 433, 332, 0.5f },
        { 3.0f, true, 2165, 1895, 2.5f },  // limited, and the limit becomes the zoom
        { 1.3f, true, 1126, 985, 1.3f },   // the rounded window is within the tolerance
        { std::numeric_limits<float>::quiet_NaN(), true, 866, 758, 1.0f },
        { 0.0f, true, 866, 758, 1.0f },
        { -2.0f, true, 866, 758, 1.0f },
    };
    for (const auto& c : cases)
    {
        EditorRig rig (c.stored, c.keyboard);
        auto& e = rig.editor();
        EXPECT_EQ (e.getWidth(), c.width) << c.stored;
        EXPECT_EQ (e.getHeight(), c.height) << c.stored;
        EXPECT_EQ (rig.processor.zoomFactor, c.zoomAfter) << c.stored;
        EXPECT_EQ (e.getKeyboard().isVisible(), c.keyboard);
        EXPECT_EQ (e.getWheels()->isVisible(), c.keyboard);
        ASSERT_NE (e.getConstrainer(), nullptr);
        // The ratio depends on whether the keyboard is shown; the width limits below are 0.5 and
        // 2.5 times 866 in both cases.
        EXPECT_DOUBLE_EQ (e.getConstrainer()->getFixedAspectRatio(), 866.0 / (c.keyboard ? 758.0 : 664.0));
        EXPECT_EQ (e.getConstrainer()->getMinimumWidth(), 433);
        EXPECT_EQ (e.getConstrainer()->getMaximumWidth(), 2165);
    }
}

TEST (EditorWindow, OpeningAndClosingWritesNothing)
{
    EditorRig rig;
    for (int i = 0; i < 3; ++i)
    {
        rig.close();
        rig.open();
    }
    // Well past the save delay, so a change wrongly noted while opening would be written by this
    // tick.
    rig.clock += 5000;
    rig.editor().timerCallback();
    rig.close();
    EXPECT_EQ (rig.saves, 0);
}

TEST (EditorWindow, ALimitedStoredZoomIsSavedOnce)
{
    // The limit turns 3.0 into 2.5, which differs from the stored value and so counts as a change
    // to save.
    EditorRig rig (3.0f);
    rig.clock += 1600;
    rig.editor().timerCallback();
    EXPECT_EQ (rig.saves, 1);
    rig.close();
    EXPECT_EQ (rig.saves, 1);
}

TEST (EditorWindow, WindowWidthBecomesTheZoom)
{
    EditorRig rig;
    auto& e = rig.editor();
    // 1299 / 866 and 1137 / 758 are both exactly 1.5.
    e.setSize (1299, 1137);
    EXPECT_EQ (rig.processor.zoomFactor, 1.5f);
    EXPECT_EQ (e.getCanvas().getTransform().mat00, 1.5f);
}

TEST (EditorWindow, ARunOfSizesSavesOnceAfterTheLast)
{
    EditorRig rig;
    auto& e = rig.editor();
    // Sizes arrive 40 ms apart, each followed by a tick, so each new size has to restart the wait.
    for (int i = 0; i < 10; ++i)
    {
        rig.clock += 40;
        e.setSize (900 + 20 * i, 800);
        e.timerCallback();
    }
    // The clock moves before setSize in the loop, so this is the moment of the last change. Ticks
    // up to 1500 ms after it must not save, and the one at 1600 ms must.
    const uint32_t last = rig.clock;
    for (uint32_t t = 100; t <= 1500; t += 100)
    {
        rig.clock = last + t;
        e.timerCallback();
    }
    EXPECT_EQ (rig.saves, 0);
    rig.clock = last + 1600;
    e.timerCallback();
    EXPECT_EQ (rig.saves, 1);
    rig.clock += 5000;
    e.timerCallback();
    EXPECT_EQ (rig.saves, 1);

    // A change still waiting is saved when the editor closes.
    e.setSize (1000, 800);
    // No tick runs after the last size change, so the second save comes from closing.
    rig.close();
    EXPECT_EQ (rig.saves, 2);
}

TEST (EditorWindow, ZoomChangesSurviveTheClockWrapping)
{
    EditorRig rig;
    // The clock wraps after 256 ms, so the two ticks read 1244 and 1344, both less than the start.
    // Unsigned subtraction still gives 1500 and 1600 ms elapsed.
    rig.clock = 0xFFFFFF00u;
    rig.editor().setSize (1299, 1137);
    rig.clock = 0xFFFFFF00u + 1500;  // wrapped
    rig.editor().timerCallback();
    EXPECT_EQ (rig.saves, 0);
    rig.clock = 0xFFFFFF00u + 1600;
    rig.editor().timerCallback();
    EXPECT_EQ (rig.saves, 1);
}

TEST (EditorWindow, ResetZoomSavesAndResizes)
{
    EditorRig rig (2.0f);
    rig.editor().resetZoom();
    EXPECT_EQ (rig.processor.zoomFactor, 1.0f);
    // The save happens at once, without a tick; the same count after closing shows that the resize
    // left no second save waiting.
    EXPECT_EQ (rig.saves, 1);
    EXPECT_EQ (rig.editor().getWidth(), 866);
    EXPECT_EQ (rig.editor().getHeight(), 758);
    rig.close();
    EXPECT_EQ (rig.saves, 1);
}

TEST (EditorWindow, CanvasLayout)
{
    EditorRig rig;
    auto& e = rig.editor();
    EXPECT_EQ (e.getCanvas().getBounds(), juce::Rectangle<int> (0, 0, 866, 758));
    EXPECT_EQ (e.getHeader()->getBounds(), juce::Rectangle<int> (0, 0, 866, 84));
    // The header's 84 and the pages' 580 end at 664, the height of the window without the
    // keyboard; the strip below takes the other 94.
    EXPECT_EQ (e.getPages()->getBounds(), juce::Rectangle<int> (0, 84, 866, 580));
    EXPECT_EQ (e.getKeyboard().getBounds(), juce::Rectangle<int> (70, 668, 777, 84));  // left of the resize corner
    EXPECT_EQ (e.getWheels()->getBounds(), juce::Rectangle<int> (4, 666, 62, 88));
    EXPECT_EQ (e.getKeyboard().getLowestVisibleKey(), 24);
    EXPECT_EQ (e.getKeyboard().getKeyWidth(), 14.0f);

    // Back to front: header, pages, keyboard, wheels, About, settings.
    auto& children = e.getCanvas().getChildren();
    EXPECT_EQ (children.indexOf (e.getHeader()), 0);
    EXPECT_EQ (children.indexOf (e.getPages()), 1);
    EXPECT_LT (children.indexOf (&e.getKeyboard()), children.indexOf (e.getWheels()));
    EXPECT_LT (children.indexOf (e.getWheels()), children.indexOf (e.getAboutBox()));
    EXPECT_LT (children.indexOf (e.getAboutBox()), children.indexOf (e.getSettingsBox()));
}

TEST (EditorWindow, KeyboardRuleIsTwoWindowPixelsAtAnyZoom)
{
    EditorRig rig (1.5f);
    auto& e = rig.editor();
    // The rows below hold for this scale alone: the pages end at 664 * 1.5 = 996, where the rule
    // starts.
    ASSERT_EQ (e.getWidth(), 1299);
    const auto image = uitest::snapshot (e);
    // One column lies above the wheels and one above the keyboard. The wheels start at row 999 and
    // the keyboard at 1002, so row 998 is still background in both.
    for (int x : { 50, 1200 })
    {
        EXPECT_EQ (uitest::pixel (image, x, 995), 0xff2b2623u) << x;  // the pages' background
        EXPECT_EQ (uitest::pixel (image, x, 996), 0xff1a1715u) << x;
        EXPECT_EQ (uitest::pixel (image, x, 997), 0xff1a1715u) << x;
        EXPECT_EQ (uitest::pixel (image, x, 998), 0xff2b2623u) << x;
    }
}

// The resize corner, 18 window pixels square, never covers the keyboard's right arrow: the
// strip ends left of it at every zoom, and runs to its own right end where the corner is small.
TEST (EditorWindow, TheResizeCornerLeavesTheKeyboardArrowFree)
{
    struct Case
    {
        float zoom;
        int keyboardRight;  // logical
    };
    // The corner takes 18 / zoom logical units, and the strip ends one unit before it: at 1.5 that
    // is 866 - 12 - 1 = 853. At 2.5 the strip reaches its own end, 857.
    const Case cases[] = { { 0.5f, 829 }, { 1.0f, 847 }, { 1.5f, 853 }, { 2.0f, 856 }, { 2.5f, 857 } };
    for (const auto& c : cases)
    {
        EditorRig rig (c.zoom);
        auto& e = rig.editor();
        auto& keyboard = e.getKeyboard();
        EXPECT_EQ (keyboard.getRight(), c.keyboardRight) << c.zoom;
        ASSERT_NE (e.resizableCorner, nullptr);
        ASSERT_TRUE (e.resizableCorner->isVisible());
        juce::Component* rightArrow = nullptr;
        // The keyboard has a scroll button at each end; the one furthest right is the arrow in
        // question.
        for (auto* child : keyboard.getChildren())
            if (dynamic_cast<juce::Button*> (child) != nullptr && (rightArrow == nullptr || child->getX() > rightArrow->getX()))
                rightArrow = child;
        ASSERT_NE (rightArrow, nullptr);
        ASSERT_TRUE (rightArrow->isVisible());
        // The arrow lies in the scaled canvas and the corner in window pixels, so the arrow is
        // converted before the two are compared.
        const auto arrow = e.getLocalArea (rightArrow, rightArrow->getLocalBounds());
        EXPECT_FALSE (arrow.intersects (e.resizableCorner->getBounds())) << c.zoom << " " << arrow.toString();
        // 752 is the keyboard's logical bottom, 668 + 84, so the arrow was not shortened to make
        // room for the corner.
        EXPECT_EQ (arrow.getBottom(), juce::roundToInt (752.0f * c.zoom)) << "the arrow keeps its height";
    }

    // Resized by dragging the corner, the strip follows the new scale.
    EditorRig rig;
    // Twice 866 by 758, so the right end must match the table's entry for zoom 2.
    rig.editor().setSize (1732, 1516);
    EXPECT_EQ (rig.editor().getKeyboard().getRight(), 856);
}
