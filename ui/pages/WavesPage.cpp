/*
 * Assembles the page from wave icons with their choice boxes, a drawing area for the user wave and
 * a row of tool buttons, and paints the role labels itself. An FMX view lies over the operator
 * section and is shown or hidden by refresh(), depending on whether the processor's sound can be
 * read as an FMX one. Tool buttons edit a copy of the user wave and store it back through the
 * processor.
 */
#include "WavesPage.h"

#include "FmxSoundAccess.h"
#include "FmxWavesView.h"
#include "UserWaveEditor.h"
#include "WaveIcon.h"
#include "WavesLayout.h"

#include "ui/look/KovraLook.h"
#include "ui/look/Palette.h"

#include "engine/params/Dx7VoiceLayout.h"
#include "processor/VantuAudioProcessor.h"
#include "processor/core/UserWaveTable.h"

namespace kvui
{
WavesPage::WavesPage (VantuAudioProcessor* p)
    : XPage (p), drawHarmonicAmplitudes ([] (double (&amplitudes)[wavetools::kHarmonics]) {
          juce::Random random;  // seeded from the system
          for (auto& a : amplitudes)
              a = random.nextDouble();
      })
{
    addSection ("Operator waveforms  (click a wave: next, right-click: previous)", WavesLayout::waveSection, Palette::red);
    for (int i = 0; i < 6; ++i)
    {
        addView (std::make_unique<WaveIcon> (p, i), WavesLayout::waveIcon (i));
        const auto at = WavesLayout::waveChoice (i);
        addChoice (i, at.x, at.y, WavesLayout::choiceWidth, "OP" + juce::String (i + 1) + " wave");
    }
    // Starts hidden; the first refresh() that finds an FMX sound fills and shows it.
    fmxWavesView = addView (std::make_unique<FmxWavesView> (p), WavesLayout::fmxWaves);
    fmxWavesView->setVisible (false);

    addSection ("User waveform  (choose \"User\" in an operator; STORE keeps it with the preset)", WavesLayout::userSection,
                Palette::panelLight);
    addView (std::make_unique<UserWaveEditor> (p), WavesLayout::userWaveEditor);
    for (int k = 0; k < wavetools::kNumTools; ++k)
    {
        // The button index is also the Tool value, so names, positions and actions follow the
        // order of that enum.
        auto* button = addView (std::make_unique<juce::TextButton> (wavetools::toolName (k)), WavesLayout::toolButton (k));
        button->setLookAndFeel (&getSharedLook());
        button->onClick = [this, k] { applyUserWaveTool (k); };
    }
}

void WavesPage::tick (bool changed)
{
    XPage::tick (changed);
    if (! changed)
        repaint();
}

void WavesPage::refresh()
{
    XPage::refresh();
    auto sound = readFmxSound (*processor);
    // Hidden when there is no FMX sound, which leaves the DX icons and choices below it reachable
    // by the mouse.
    fmxWavesView->setVisible (sound.has_value());
    if (sound.has_value())
    {
        fmxWavesView->show (std::move (*sound));
        // False raises the view without taking the keyboard focus.
        fmxWavesView->toFront (false);
    }
}

void WavesPage::applyUserWaveTool (int k)
{
    // Stays all zero for the other tools; only HARMONICS draws amplitudes.
    double amplitudes[wavetools::kHarmonics] {};
    if (k == wavetools::harmonics)
        drawHarmonicAmplitudes (amplitudes);
    // The audio thread writes the live points too (a MIDI program change): work on a copy.
    int16_t points[userwave::kPoints];
    userwave::loadPoints (processor->liveUserWave, points);
    wavetools::applyTool (k, points, amplitudes);
    // The whole wave is stored, so a change made to the live points between the load and this call
    // is overwritten.
    processor->storeUserWave (points);
    repaint();
}

void WavesPage::paint (juce::Graphics& g)
{
    XPage::paint (g);
    // The routing text is the same for all six operators, so it is worked out once.
    const auto routing = routingText();
    g.setFont (juce::Font (12.0f, juce::Font::bold));
    for (int n = 1; n <= 6; ++n)
    {
        const auto box = WavesLayout::roleLabel (n - 1);
        g.setColour (showsCarrier (n) ? Palette::teal : Palette::red.brighter (0.3f));
        g.drawText (roleText (n), box, juce::Justification::centredLeft, true);
        g.setColour (Palette::textDim);
        g.drawText (routing, box, juce::Justification::centredRight, true);
    }
}

bool WavesPage::showsCarrier (int n) const
{
    return processor->operatorReachesNoteOutput (n);
}

juce::String WavesPage::roleText (int n) const
{
    return "OP" + juce::String (n) + (showsCarrier (n) ? "  CARRIER" : "  MODULATOR");
}

// In matrix mode the matrix outputs route the operators, not the algorithm.
juce::String WavesPage::routingText() const
{
    if (processor->getExtendedParameter (xparam::MXON) != 0)
        return "MATRIX";
    // The mask keeps the number within 1..32: a stored 4 reads "ALG 5".
    return "ALG " + juce::String ((processor->readVoiceByte (dx7::global::kAlgorithm) & 31) + 1);
}
} // namespace kvui
