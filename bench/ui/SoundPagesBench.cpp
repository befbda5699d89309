#include "bench/processor/BenchSetUp.h"

#include "processor/VantuAudioProcessor.h"
#include "ui/KovraHeader.h"
#include "ui/KovraPages.h"
#include "ui/VantuAudioProcessorEditor.h"
#include "ui/look/Palette.h"
#include "ui/pages/DxEnvGraph.h"
#include "ui/pages/EnvGraph.h"
#include "ui/pages/FilterGraph.h"
#include "ui/pages/LfoGraph.h"
#include "ui/pages/Scope.h"

#include <benchmark/benchmark.h>

#include <memory>

// One paint of each graph of the sound pages at its page size, and the page container's
// 24 Hz tick with the FX page shown (the scope repainted, the window painted as a host's
// would), at zoom 1 and 2. A played chord fills the scope.
namespace
{
constexpr int kBlock = 512;

struct Sound
{
    Sound()
    {
        setUpOnce();
        p = std::make_unique<VantuAudioProcessor>();
        p->writeVoiceByte (dx7::global::kAlgorithm, 4);
        p->setExtendedParameter (xparam::FMOD, 1);
        p->setExtendedParameter (xparam::FENV, 40);
        p->setExtendedParameter (xparam::L2SH, 4);
        p->prepareToPlay (48000.0, kBlock);
        juce::AudioBuffer<float> audio (2, kBlock);
        juce::MidiBuffer midi;
        for (int key : { 60, 64, 67 })
            midi.addEvent (juce::MidiMessage::noteOn (1, key, 0.8f), 0);
        for (int block = 0; block < 4; ++block, midi.clear())
            p->processBlock (audio, midi);
    }
    std::unique_ptr<VantuAudioProcessor> p;
};


// Paints the view into an image scaled by the zoom, as the editor's canvas transform does.
void paintView (benchmark::State& state, juce::Component& view, juce::Rectangle<int> bounds)
{
    const float zoom = static_cast<float> (state.range (0));
    view.setBounds (bounds);
    juce::Image image (juce::Image::ARGB, juce::roundToInt (bounds.getWidth() * zoom), juce::roundToInt (bounds.getHeight() * zoom), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (zoom));
        view.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (1, 1));
    }
}

void BM_DxEnvGraph (benchmark::State& state)
{
    Sound sound;
    kvui::DxEnvGraph view (sound.p.get());
    paintView (state, view, { 0, 0, 374, 214 });
}

void BM_Scope (benchmark::State& state)
{
    Sound sound;
    kvui::Scope view (sound.p.get());
    paintView (state, view, { 0, 0, 834, 254 });  // the FX page's
}

void BM_FilterGraph (benchmark::State& state)
{
    Sound sound;
    kvui::FilterGraph view (sound.p.get(), { xparam::FMOD, xparam::FCUT, xparam::FRES, xparam::FENV });
    paintView (state, view, { 0, 0, 404, 262 });
}

void BM_EnvGraph (benchmark::State& state)
{
    Sound sound;
    kvui::EnvGraph view (sound.p.get(), { xparam::FEA, xparam::FED, xparam::FES, xparam::FER, xparam::FECA, xparam::FECD, xparam::FECR },
                         kvui::Palette::gold);
    paintView (state, view, { 0, 0, 500, 236 });
}

void BM_LfoGraph (benchmark::State& state)
{
    Sound sound;
    kvui::LfoGraph view (sound.p.get());
    paintView (state, view, { 0, 0, 190, 80 });
}

// The tick marks the scope dirty; the window's repaint then paints what is dirty, here the
// scope's rectangle of the FX page over its panel.
void BM_TickWithFxShown (benchmark::State& state)
{
    Sound sound;
    auto& p = *sound.p;
    p.zoomFactor = static_cast<float> (state.range (0));
    std::unique_ptr<juce::AudioProcessorEditor> window (p.createEditorIfNeeded());
    auto& editor = dynamic_cast<VantuAudioProcessorEditor&> (*window);
    editor.getHeader()->selectTab (6);
    auto* pages = editor.getPages();
    pages->timerCallback();  // the refresh after the page was shown
    const auto scopeArea = editor.getLocalArea (pages->getPage (6), juce::Rectangle<int> (16, 310, 834, 254));
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    for (auto _ : state)
    {
        pages->timerCallback();
        juce::Graphics g (image);
        g.reduceClipRegion (scopeArea);
        editor.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (scopeArea.getX() + 1, scopeArea.getY() + 1));
    }
}
} // namespace

BENCHMARK (BM_DxEnvGraph)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_Scope)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_FilterGraph)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_EnvGraph)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_LfoGraph)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_TickWithFxShown)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
