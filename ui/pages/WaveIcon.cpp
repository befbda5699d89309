/*
 * Shows one operator's selected wave as a small graph and changes the selection on a click. Both
 * paths read the selection from the processor, so the icon holds no copy that could go stale. The
 * user wave is drawn from the live points, the others from an engine table or, where there is
 * none, a computed sine.
 */
#include "WaveIcon.h"

#include "ui/framework/GraphBackground.h"
#include "ui/look/Palette.h"

#include "engine/dx7/OperatorWaves.h"
#include "processor/VantuAudioProcessor.h"
#include "processor/core/UserWaveTable.h"

#include <cmath>

namespace kvui
{
WaveIcon::WaveIcon (VantuAudioProcessor* p, int index) : operatorIndex (index), processor (p) {}

void WaveIcon::mouseDown (const juce::MouseEvent& e)
{
    int wave = processor->getExtendedParameter (operatorIndex) + (e.mods.isPopupMenu() ? -1 : 1);
    // A step past either end wraps to the other, so the value applied stays within kSine..kUser.
    if (wave < opwave::kSine)
        wave = opwave::kUser;
    else if (wave > opwave::kUser)
        wave = opwave::kSine;
    // The page's refresh after the change counter moved repaints the icon.
    processor->extendedControls[operatorIndex]->applyUiValue (wave);
}

void WaveIcon::paint (juce::Graphics& g)
{
    drawGraphBackground (g, getLocalBounds().toFloat());
    const float w = static_cast<float> (getWidth() - 8), h = static_cast<float> (getHeight() - 10);
    const int wave = processor->getExtendedParameter (operatorIndex);
    // Maps a sample of -1..1 to a pixel row, positive upwards, inside 5-pixel margins. At a height
    // of 112, h is 102: 0 lands on row 56 and 1 on about row 10.
    const auto y = [h] (double s) { return 5.0f + h * static_cast<float> (0.5 - 0.45 * s); };

    juce::Path path;
    juce::Colour colour;
    if (wave == opwave::kUser)
    {
        int16_t points[userwave::kPoints];
        userwave::loadPoints (processor->liveUserWave, points);
        for (int j = 0; j <= 128; ++j)
        {
            const float x = 4.0f + static_cast<float> (j) * w / 128.0f;
            const float py = y (points[j % 128] / 32768.0);
            j == 0 ? path.startNewSubPath (x, py) : path.lineTo (x, py);
        }
        colour = Palette::red.brighter (0.6f);
    }
    else
    {
        const int32_t* table = getOperatorWaveTable (wave);
        for (int j = 0; j <= 64; ++j)
        {
            const float x = 4.0f + static_cast<float> (j) * w / 64.0f;
            // Every 32nd table entry is enough for the icon. The modulo takes j = 64 back to entry
            // 0, so the last index read is 63 * 32 = 2016 and the cycle ends where it began.
            const double s = table != nullptr ? table[(j % 64) * 32] / 16777216.0
                                              : std::sin (2.0 * juce::MathConstants<double>::pi * j / 64.0);
            j == 0 ? path.startNewSubPath (x, y (s)) : path.lineTo (x, y (s));
        }
        colour = table != nullptr ? Palette::gold : Palette::teal.brighter (0.3f);
    }
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (2.0f));
}
} // namespace kvui
