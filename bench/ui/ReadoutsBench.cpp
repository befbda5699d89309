#include "bench/processor/BenchSetUp.h"

#include "processor/VantuAudioProcessor.h"
#include "ui/KovraHeader.h"
#include "ui/KovraPages.h"
#include "ui/VantuAudioProcessorEditor.h"
#include "ui/framework/ValueReadout.h"

#include <benchmark/benchmark.h>

#include <memory>

// What the readouts cost each tick while nothing changes: the walk over a page's widgets,
// each reading its value and comparing its text, on the FM page (the most widgets: 9 knobs
// and 2 toggles a row, 25 more) and the BANKS page (no readouts, three lists of rows); and
// the whole idle tick of the FM page, its live views included.
namespace
{
struct Editor
{
    explicit Editor (int page)
    {
        setUpOnce();
        p = std::make_unique<VantuAudioProcessor>();
        window.reset (p->createEditorIfNeeded());
        editor = dynamic_cast<VantuAudioProcessorEditor*> (window.get());
        editor->getHeader()->selectTab (page);
        editor->getPages()->timerCallback();
    }
    kvui::XPage& page() const { return *editor->getPages()->getPage (editor->getPages()->getCurrentPage()); }

    std::unique_ptr<VantuAudioProcessor> p;
    std::unique_ptr<juce::AudioProcessorEditor> window;
    VantuAudioProcessorEditor* editor = nullptr;
};

void BM_FollowReadouts (benchmark::State& state)
{
    Editor e (static_cast<int> (state.range (0)));
    for (auto _ : state)
        kvui::followReadouts (e.page());
}

void BM_IdleTickFmPage (benchmark::State& state)
{
    Editor e (0);
    for (auto _ : state)
        e.editor->getPages()->timerCallback();
}
} // namespace

BENCHMARK (BM_FollowReadouts)->Arg (0)->Arg (7)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_IdleTickFmPage)->Unit (benchmark::kMicrosecond);
