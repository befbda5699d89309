/*
 * Builds the pages once, keeps them all alive and switches between them by visibility alone. The
 * constructor shows page 0 and starts the timer; after that setCurrentPage picks the page and
 * timerCallback drives it, both through currentPage. The processor's change counter is compared
 * with the last value seen, which tells the page's tick whether to re-read or merely animate.
 */
#include "KovraPages.h"

#include "EditorLayout.h"

#include "ui/library/LibraryPage.h"
#include "ui/look/Palette.h"
#include "ui/pages/AnalogPage.h"
#include "ui/pages/EasyPage.h"
#include "ui/pages/FilterPage.h"
#include "ui/pages/FmPage.h"
#include "ui/pages/FxPage.h"
#include "ui/pages/ModPage.h"
#include "ui/pages/WavesPage.h"

#include "processor/VantuAudioProcessor.h"

namespace kvui
{
KovraPages::KovraPages (VantuAudioProcessor* p, EditorLink* editor) : processor (p)
{
    // The order of these calls is the page index the header's tabs use: FmPage is 0 and
    // LibraryPage is 7, the editor's kBanksTab.
    pages.add (new FmPage (p));
    pages.add (new EasyPage (p));
    pages.add (new WavesPage (p));
    pages.add (new FilterPage (p));
    pages.add (new AnalogPage (p));
    pages.add (new ModPage (p));
    pages.add (new FxPage (p));
    pages.add (new LibraryPage (p, editor));
    jassert (pages.size() == kNumPages);

    for (auto* page : pages)
    {
        addChildComponent (page);
        page->setBounds (EditorLayout::pages.withZeroOrigin());
    }
    setCurrentPage (0);
    startTimerHz (kTimerHz);
}

KovraPages::~KovraPages()
{
    stopTimer();
}

void KovraPages::setCurrentPage (int index)
{
    currentPage = index;
    for (int i = 0; i < pages.size(); ++i)
        pages[i]->setVisible (i == index);
    // A hidden page gets no ticks, so it catches up here.
    if (auto* page = getPage (index))
        page->refresh();
}

void KovraPages::paint (juce::Graphics& g)
{
    g.fillAll (Palette::background);
}

void KovraPages::timerCallback()
{
    auto* page = getPage (currentPage);
    if (page == nullptr || processor == nullptr)
        return;

    const int count = processor->changeCounter.load();
    // Tested for inequality, so a counter that wraps round still counts as a change.
    const bool changed = count != lastChangeCount;
    lastChangeCount = count;
    page->tick (changed);
}
} // namespace kvui
