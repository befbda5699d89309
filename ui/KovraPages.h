#pragma once

#include "ui/framework/XPage.h"

#include <juce_gui_basics/juce_gui_basics.h>

class EditorLink;
class VantuAudioProcessor;

namespace kvui
{
// The eight pages below the header, one shown at a time. A 24 Hz timer re-reads the shown
// page when the processor's change counter moved, and otherwise repaints its moving views;
// hidden pages do nothing until shown. Message thread.
class KovraPages : public juce::Component, public juce::Timer
{
public:
    static constexpr int kNumPages = 8;
    static constexpr int kTimerHz = 24;

    KovraPages (VantuAudioProcessor* processor, EditorLink* editor);
    ~KovraPages() override;

    // Shows page index (and refreshes it); an index outside 0..7 hides every page.
    void setCurrentPage (int index);
    int getCurrentPage() const noexcept { return currentPage; }
    // Page index, or null outside 0..7.
    XPage* getPage (int index) const noexcept { return pages[index]; }

    void paint (juce::Graphics&) override;
    void timerCallback() override;

private:
    VantuAudioProcessor* const processor;
    juce::OwnedArray<XPage> pages;
    int currentPage = 0;
    int lastChangeCount = -1;

    JUCE_DECLARE_NON_COPYABLE (KovraPages)
};
} // namespace kvui
