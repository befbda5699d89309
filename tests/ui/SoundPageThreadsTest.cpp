#include "ProcessorTestSupport.h"
#include "UiTestSupport.h"

#include "ui/KovraHeader.h"
#include "ui/KovraPages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// The FX page paints its scope, knobs and volume while the audio thread renders, writes the
// scope ring and changes programs under it (run under ThreadSanitizer too).
TEST (SoundPageThreads, FxPagePaintsWhileTheAudioThreadRenders)
{
    kovratest::PreparedProcessor p;
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&] {
        for (int block = 0; ! stop.load(); ++block)
        {
            std::vector<kovratest::TimedMidi> events;
            if (block % 4 == 0)
                events.push_back ({ 0, kovratest::noteOn (1, 48 + block % 24) });
            if (block % 9 == 0)
                events.push_back ({ 0, juce::MidiMessage::programChange (1, block % 32) });
            if (block % 4 == 3)
                events.push_back ({ 10, juce::MidiMessage::allNotesOff (1) });
            p.block (256, events);
            blocks.fetch_add (1);
        }
    });

    std::unique_ptr<juce::AudioProcessorEditor> window (p->createEditorIfNeeded());
    auto& editor = dynamic_cast<VantuAudioProcessorEditor&> (*window);
    constexpr int kFx = 6, kEasy = 1;
    for (int paint = 0; paint < 500; ++paint)
    {
        const int page = paint % 50 == 49 ? kEasy : kFx;  // now and then the EASY page's scope and envelopes
        editor.getHeader()->selectTab (page);
        editor.timerCallback();
        editor.getPages()->timerCallback();
        (void) uitest::snapshot (*editor.getPages()->getPage (page));
        if (paint == 0)
            while (blocks.load() < 8)  // the scope has something to show
                std::this_thread::yield();
    }
    stop = true;
    audio.join();
    window.reset();
    EXPECT_GT (blocks.load(), 8);
}
