/*
 * Turns mouse strokes into points of the processor's user wave and draws that wave over a grid.
 * Each mouse event loads the points, edits a local copy and stores it back, so nothing stays
 * pending between events except the previous index and value. Painting loads the points again, so
 * it also shows changes made elsewhere.
 */
#include "UserWaveEditor.h"

#include "UserWaveEdits.h"

#include "ui/look/Palette.h"

#include "processor/VantuAudioProcessor.h"
#include "processor/core/UserWaveTable.h"

namespace kvui
{
UserWaveEditor::UserWaveEditor (VantuAudioProcessor* p) : processor (p) {}

void UserWaveEditor::mouseDown (const juce::MouseEvent& e)
{
    // Without a previous point, drawStroke sets just the pressed point and ignores the lastValue
    // left by an earlier stroke.
    lastIndex = -1;
    mouseDrag (e);
}

void UserWaveEditor::mouseDrag (const juce::MouseEvent& e)
{
    const int index = wavetools::strokeIndex (e.position.x, getWidth());
    const int value = wavetools::strokeValue (e.position.y, getHeight());
    // The audio thread writes the live points too (a MIDI program change): draw on a copy.
    int16_t points[userwave::kPoints];
    userwave::loadPoints (processor->liveUserWave, points);
    wavetools::drawStroke (points, lastIndex, lastValue, index, value);
    processor->storeUserWave (points);
    lastIndex = index;
    lastValue = value;
    repaint();
}

void UserWaveEditor::paint (juce::Graphics& g)
{
    const float w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    const float mid = h / 2.0f;
    g.setColour (Palette::graphBackground);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
    g.setColour (Palette::grid);
    g.drawLine (4.0f, mid, w - 4.0f, mid);
    for (int i = 1; i < 8; ++i)
    {
        const float x = static_cast<float> ((i * getWidth()) / 8);
        g.drawLine (x, 4.0f, x, h - 4.0f);
    }

    int16_t points[userwave::kPoints];
    userwave::loadPoints (processor->liveUserWave, points);
    juce::Path line, fill;
    // 129 vertices for 128 points: j = 128 wraps to point 0 and completes the cycle at the right
    // edge.
    for (int j = 0; j <= 128; ++j)
    {
        const float x = 4.0f + static_cast<float> (j) * (w - 8.0f) / 128.0f;
        // Full scale lies 0.45 of the height from the middle, the scale strokeValue inverts, so
        // the trace stays under the pointer.
        const float y = mid - static_cast<float> (points[j % 128]) / 32768.0f * 0.45f * h;
        if (j == 0)
        {
            line.startNewSubPath (x, y);
            fill.startNewSubPath (x, mid);
        }
        else
            line.lineTo (x, y);
        fill.lineTo (x, y);
    }
    fill.lineTo (w - 4.0f, mid);
    fill.closeSubPath();
    g.setColour (Palette::red.withAlpha (0.3f));
    g.fillPath (fill);
    g.setColour (Palette::gold);
    g.strokePath (line, juce::PathStrokeType (2.0f));

    g.setColour (Palette::textDim);
    g.setFont (juce::Font (10.0f));
    g.drawText ("draw with the mouse", 8, 4, 200, 12, juce::Justification::centredLeft, true);
}
} // namespace kvui
