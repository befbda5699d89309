/*
 * Checks the building blocks that the editor's pages share: extended-parameter knobs and choices,
 * the page that holds them and its ticks, section strips and the graph grid. Single widgets and
 * pages are built straight on a processor, while the tests of ticks and page switching use an
 * EditorRig and call timerCallback by hand. State is set on one side, processor or widget, and
 * read on the other, with gesture counts showing what the host was told. Looks are checked by
 * reading single pixels of a snapshot, so the sizes and the coordinates belong together.
 */
#include "UiTestSupport.h"

#include "ui/KovraPages.h"
#include "ui/framework/GraphBackground.h"
#include "ui/framework/TabNames.h"

#include <gtest/gtest.h>

#include <thread>

using uitest::EditorRig;
using uitest::pixel;

namespace
{
constexpr int kMatrix11 = 25;    // "Matrix 1>1", 0..99
constexpr int kBrightness = 67;  // "Brightness", -50..50, a signed offset
constexpr uint32_t kTeal = 0xff4d9f97, kGold = 0xffd9a441, kWell = 0xff1a1715;
} // namespace

TEST (PageFramework, KnobDrawsItsValueArc)
{
    VantuAudioProcessor p;
    struct Case
    {
        int row, value;
        uint32_t top;  // pixel (35, 5) of the slider: the top of the arc
    };
    const Case cases[] = {
        { kMatrix11, 99, kTeal },
        { kMatrix11, 0, kWell },
        { kBrightness, 50, kGold },
        { kBrightness, -50, kGold },  // the arc runs from the centre at the top
    };
    for (const auto& c : cases)
    {
        kvui::XKnob knob (&p, c.row, {});
        knob.setBounds (0, 0, 70, 80);
        // The slider starts 13 px down the knob and is 52 high, so its pixel (35, 5) is (35, 18)
        // of the knob. The colour check below holds only for this layout, hence the ASSERT.
        ASSERT_EQ (knob.slider.getBounds(), juce::Rectangle<int> (0, 13, 70, 52));
        knob.slider.setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (pixel (uitest::snapshot (knob.slider), 35, 5), c.top) << c.row << " " << c.value;
    }
}

TEST (PageFramework, KnobLabelAndTooltipComeFromTheTable)
{
    VantuAudioProcessor p;
    kvui::XKnob unnamed (&p, kBrightness, {});
    kvui::XKnob named (&p, kMatrix11, "1>1");
    EXPECT_EQ (unnamed.label, "Brightness");
    EXPECT_EQ (named.label, "1>1");
    EXPECT_EQ (named.slider.getTooltip(), "Matrix 1>1 (double-click: default)");
    EXPECT_EQ (unnamed.slider.getMinimum(), -50.0);
    EXPECT_EQ (unnamed.slider.getMaximum(), 50.0);
}

TEST (PageFramework, DoubleClickRestoresTheDefaultInOneGesture)
{
    VantuAudioProcessor p;
    p.setExtendedParameter (kBrightness, 30);
    kvui::XKnob knob (&p, kBrightness, {});
    knob.setBounds (0, 0, 70, 80);
    EXPECT_EQ (knob.slider.getValue(), 30.0);

    uitest::Gestures gestures (p, uitest::hostIndexOfRow (p, kBrightness));
    // The handler is called directly, with a click count of 2, at the slider's centre (70 / 2, 52
    // / 2).
    knob.slider.mouseDoubleClick (uitest::mouseAt (knob.slider, 35.0f, 26.0f, 2));
    EXPECT_EQ (p.getExtendedParameter (kBrightness), 0);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_EQ (p.parameterStatusText, "Brightness = " + p.extendedControls[kBrightness]->getValueText());
}

TEST (PageFramework, ChoiceHasOneItemPerValue)
{
    VantuAudioProcessor p;
    kvui::XPage page (&p);
    auto* mode = page.addChoice (xparam::FMOD, 10, 20, 120);
    EXPECT_EQ (mode->getBounds(), juce::Rectangle<int> (10, 20, 120, 38));
    EXPECT_EQ (mode->comboBox.getBounds(), juce::Rectangle<int> (0, 14, 120, 24));
    ASSERT_EQ (mode->comboBox.getNumItems(), 7);
    EXPECT_EQ (mode->comboBox.getItemText (3), "BP 12");
    EXPECT_EQ (mode->label, "Filter Mode");

    p.setExtendedParameter (xparam::FMOD, 3);
    page.refresh();
    // Item IDs are the value plus one, because a JUCE combo box keeps ID 0 for "nothing selected":
    // value 3 selects ID 4, and ID 2 below writes value 1.
    EXPECT_EQ (mode->comboBox.getSelectedId(), 4);

    mode->comboBox.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (p.getExtendedParameter (xparam::FMOD), 1);
}

TEST (PageFramework, HostAutomationMovesAKnobInATickWithoutAGestureBack)
{
    EditorRig rig;
    auto& p = rig.processor;
    auto* pages = rig.editor().getPages();
    auto* knob = pages->getPage (0)->addKnob (kBrightness, 10, 10);
    pages->timerCallback();

    uitest::Gestures gestures (p, uitest::hostIndexOfRow (p, kBrightness));
    std::thread host ([&p] { p.setParameter (uitest::hostIndexOfRow (p, kBrightness), 1.0f); });
    host.join();
    // The write has reached the processor but not the slider, which moves only in the tick. The
    // host's 1.0 is the top of its range and becomes 50.
    EXPECT_EQ (knob->slider.getValue(), 0.0);
    pages->timerCallback();
    EXPECT_EQ (knob->slider.getValue(), 50.0);
    EXPECT_EQ (gestures.begins, 0);
}

TEST (PageFramework, PagesShowOneAtATime)
{
    EditorRig rig;
    auto* pages = rig.editor().getPages();
    for (int shown : { 3, 0, 7 })
    {
        pages->setCurrentPage (shown);
        for (int i = 0; i < kvui::KovraPages::kNumPages; ++i)
            EXPECT_EQ (pages->getPage (i)->isVisible(), i == shown);
    }
    // No page has this index, so all are hidden, yet it is kept as the current page.
    pages->setCurrentPage (8);
    for (int i = 0; i < kvui::KovraPages::kNumPages; ++i)
        EXPECT_FALSE (pages->getPage (i)->isVisible());
    pages->timerCallback();  // nothing to refresh
    EXPECT_EQ (pages->getCurrentPage(), 8);

    EXPECT_EQ (kvui::getTabNames(), juce::StringArray ({ "FM", "EASY", "WAVES", "FILTER", "ANALOG", "MOD", "FX", "BANKS" }));
}

TEST (PageFramework, SectionsAndGraphGrid)
{
    VantuAudioProcessor p;
    kvui::XPage page (&p);
    page.setBounds (0, 0, 200, 100);
    page.addSection ("VOICE", { 10, 10, 100, 60 }, juce::Colour (0xff8e2f3c));
    auto image = uitest::snapshot (page);
    EXPECT_EQ (pixel (image, 100, 20), 0xff8e2f3cu);  // the title strip, right of the title
    EXPECT_EQ (pixel (image, 5, 5), 0xff2b2623u);    // the page around it

    // The grid's lines sit at whole pixels, the eighths truncated: 81 wide gives 10, 20 .. 70.
    juce::Image graph (juce::Image::ARGB, 81, 40, true);
    {
        // The Graphics must end before the pixels are read, as drawing may still be pending until
        // then.
        juce::Graphics g (graph);
        kvui::drawGraphBackground (g, { 0.0f, 0.0f, 81.0f, 40.0f });
    }
    for (int i = 1; i < 8; ++i)
    {
        const int x = (81 * i) / 8;
        // At i = 3, x is 243 / 8 = 30: pixel 30 belongs to a line and pixel 31 is background
        // again.
        EXPECT_NE (pixel (graph, x, 15), 0xff151311u) << x;
        EXPECT_EQ (pixel (graph, x + 1, 15), 0xff151311u) << x;
    }
}
