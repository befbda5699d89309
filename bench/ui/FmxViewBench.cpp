/*
 * Times two jobs of the FMX view on a real processor: dragging one envelope point and repainting
 * everything. Both start from ViewSetUp, which fills and commits the edit program before it
 * refreshes the view. The drag hands synthetic mouse events straight to the view, with the press
 * and the release outside the timed loop.
 */
#include "bench/processor/BenchSetUp.h"
#include "processor/VantuAudioProcessor.h"
#include "ui/pages/FmxView.h"

#include <benchmark/benchmark.h>

// The FMX view at its heaviest: nine envelopes of 32 points. A point drag commits on every
// mouse move (edit, serialize, parse, publish, copy back for painting), and the view paints
// the whole program.
namespace
{
void fillProgram (VantuAudioProcessor& p)
{
    p.initFmxProgram();
    const auto lock = p.lockSlotsForWriting();
    for (auto& e : p.editFmxProgram.envelopes)
    {
        e.lastPoint = 31;
        for (int i = 0; i < 32; ++i)
        {
            e.time[i] = 10.0f + static_cast<float> (i);
            e.level[i] = static_cast<float> (i % 5) / 5.0f;
            e.slope[i] = i % 2 == 0 ? 0.5f : 0.8f;
        }
        e.loopStart = 4;
        e.loopEnd = 20;
    }
    // The lock taken above is still held here, hence the Locked form; commitFmxEdits is called
    // after the lock is released.
    p.commitFmxEditsLocked();
}

juce::MouseEvent mouseAt (juce::Component& c, float x, float y)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> at (x, y);
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys::leftButtonModifier,
                             0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, at, now, 1, false);
}

struct ViewSetUp
{
    ViewSetUp()
    {
        setUpOnce();
        fillProgram (p);
        view.setBounds (4, 4, 858, 576);
        view.refreshControls();
    }
    // Declared before view, so it exists when the view takes its address and outlives the view on
    // destruction.
    VantuAudioProcessor p;
    kvui::FmxView view { &p };
};

void BM_FmxViewPointDrag (benchmark::State& state)
{
    ViewSetUp s;
    const auto& e = s.view.getShown()->program.envelopes[0];
    const auto at = kvui::fmxedit::pointAt (e, 10, kvui::fmxedit::timeScaleFor (e), false);
    s.view.mouseDown (mouseAt (s.view, at.x, at.y));
    int step = 0;
    for (auto _ : state)
    {
        ++step;
        // The offsets cycle through 0 to 8 across and 0 to 6 up, so each event differs in position
        // from the one before: step 8 gives (+8, -1), step 9 gives (0, -2).
        s.view.mouseDrag (mouseAt (s.view, at.x + static_cast<float> (step % 9), at.y - static_cast<float> (step % 7)));
    }
    s.view.mouseUp (mouseAt (s.view, at.x, at.y));
    s.p.serviceMessageThreadRequests();
}
BENCHMARK (BM_FmxViewPointDrag)->Unit (benchmark::kMicrosecond);

void BM_FmxViewPaint (benchmark::State& state)
{
    ViewSetUp s;
    juce::Image image (juce::Image::ARGB, 858, 576, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        s.view.paintEntireComponent (g, true);
    }
}
BENCHMARK (BM_FmxViewPaint)->Unit (benchmark::kMicrosecond);
} // namespace
