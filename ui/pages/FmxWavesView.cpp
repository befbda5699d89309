/*
 * Shows the waves of operators A-F and steps one on a click. Painting works from the copy in
 * `shown`; a click edits the live program through editFmxSound and shows the copy that comes back,
 * so the picture follows the commit.
 */
#include "FmxWavesView.h"

#include "FmxPanel.h"
#include "FmxWaveNames.h"
#include "WavesLayout.h"

#include "ui/look/Palette.h"

#include "engine/fmx/FmxWaves.h"
#include "processor/core/UserWaveTable.h"

namespace kvui
{
// The pointer is kept, not owned, and used directly by paint and mouseDown, so the processor must
// outlive the view.
FmxWavesView::FmxWavesView (VantuAudioProcessor* p) : processor (p) {}

void FmxWavesView::show (FmxSoundCopy sound)
{
    shown = std::move (sound);
    repaint();
}

int FmxWavesView::steppedWave (int c, bool backwards) noexcept
{
    if (backwards)
    {
        // Tested first because 34 - 1 would land on 33.
        if (c == kFmxUserWave)
            return 32;
        return c <= 1 ? kFmxUserWave : c - 1;
    }
    if (c == 32)
        return kFmxUserWave;
    // Wraps User (34) to 1, and brings a stored 33 or anything higher back to 1 too; 0 also goes
    // to 1.
    return c >= 33 ? 1 : c + 1;
}

juce::String FmxWavesView::labelText (int i) const
{
    if (! shown.has_value() || i < 0 || i >= xdsp::kFmxOperators)
        return {};
    // The number is the stored one but the name is that of the wave played, so a stored 33 reads
    // "33  Sine".
    const int c = shown->program.unitWave[i];
    // The number the program holds: the user wave is 34, as everywhere else.
    juce::String text = juce::String (c) + "  " + fmxWaveName (c);
    if (shown->program.unitOn[i] == 0)
        text << "   (operator off)";
    return text;
}

void FmxWavesView::mouseDown (const juce::MouseEvent& e)
{
    const auto at = e.getPosition();
    for (int i = 0; i < xdsp::kFmxOperators; ++i)
    {
        if (! WavesLayout::fmxClickArea (i).contains (at))
            continue;
        const bool backwards = e.mods.isPopupMenu();
        // No expected bytes are passed: the step starts from the live number, read under the lock,
        // so it holds even if `shown` is out of date. A refused edit leaves the old picture.
        auto edited = editFmxSound (*processor, nullptr, [i, backwards] (xdsp::FmxProgram& program) {
            program.unitWave[i] = static_cast<uint8_t> (steppedWave (program.unitWave[i], backwards));
            // steppedWave never returns the number it was given, so there is always a change to
            // commit.
            return true;
        });
        if (edited.has_value())
            show (std::move (*edited));
        return;
    }
}

void FmxWavesView::paint (juce::Graphics& g)
{
    g.fillAll (Palette::background);
    drawFmxPanel (g, getLocalBounds(), Palette::red,
                  "FMX OPERATOR WAVEFORMS  (click a wave: next, right-click: previous, \"User\" = the drawn wave below)");
    if (! shown.has_value())
        return;

    int16_t user[userwave::kPoints];
    // The drawn wave is not part of the copy; it is read from the processor at each paint.
    userwave::loadPoints (processor->liveUserWave, user);
    const auto& program = shown->program;
    for (int i = 0; i < xdsp::kFmxOperators; ++i)
    {
        const auto origin = WavesLayout::fmxOperator (i);
        const int x = origin.x, y = origin.y;
        const bool out = program.matrix[i][xdsp::FmxMatrix::out] != 0;
        const bool on = program.unitOn[i] != 0;
        const int c = program.unitWave[i];

        g.setColour (out ? Palette::teal : Palette::red.brighter (0.4f));
        g.setFont (juce::Font (12.0f, juce::Font::bold));
        // The juce::String has to come first: adding a char to a plain literal would move the
        // pointer instead of appending the letter.
        g.drawText (juce::String ("OPERATOR ") + "ABCDEF"[i] + (out ? "  OUTPUT" : "  MODULATOR"), x, y, 262, 16,
                    juce::Justification::centredLeft, true);

        const float fx = static_cast<float> (x), centre = static_cast<float> (y + 74);
        g.setColour (Palette::graphBackground);
        g.fillRoundedRectangle (fx, static_cast<float> (y + 18), 262.0f, 112.0f, 4.0f);
        g.setColour (Palette::grid);
        g.drawLine (fx + 4.0f, centre, fx + 258.0f, centre);

        const int16_t* table = getFmxWaveTable (c);
        juce::Path path;
        // 129 points for 128 samples: the last wraps to sample 0 and closes the period at the
        // right edge.
        for (int j = 0; j <= 128; ++j)
        {
            // The user wave is read point by point, a built-in table at every 16th sample, up to
            // index 2032.
            const int s = c == kFmxUserWave ? user[j % 128] : table[(j % 128) * 16];
            const float px = fx + 4.0f + static_cast<float> (j) * 254.0f / 128.0f;
            // Full scale is 112 * 0.42, about 47 pixels either side of the centre, which stays
            // inside the box's 56.
            const float py = centre - static_cast<float> (s) / 32768.0f * 112.0f * 0.42f;
            j == 0 ? path.startNewSubPath (px, py) : path.lineTo (px, py);
        }
        g.setColour (! on ? Palette::textDim : (out ? Palette::teal.brighter (0.3f) : Palette::gold));
        g.strokePath (path, juce::PathStrokeType (2.0f));

        g.setColour (Palette::graphBackground);
        g.fillRoundedRectangle (fx, static_cast<float> (y + 136), 262.0f, 22.0f, 3.0f);
        g.setColour (Palette::text);
        g.setFont (juce::Font (12.5f));
        g.drawText (labelText (i), x + 8, y + 136, 246, 22, juce::Justification::centredLeft, true);
    }
}
} // namespace kvui
