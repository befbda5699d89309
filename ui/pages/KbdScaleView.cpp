/*
 * Draws one operator's keyboard level scaling above a small keyboard. Each paint reads the five
 * scaling bytes afresh into a KeyScaling, which supplies the curve values, the x positions and the
 * caption; only the operator number is kept here.
 */
#include "KbdScaleView.h"

#include "ui/look/Fonts.h"
#include "ui/look/Palette.h"

#include "engine/params/Dx7VoiceLayout.h"
#include "processor/VantuAudioProcessor.h"

namespace kvui
{
namespace
{
constexpr float kMargin = 6.0f;

// Counts from C: key 60 gives 0, a white key, and key 61 gives 1, a black one.
bool isBlackKey (int key)
{
    switch (key % 12)
    {
        case 1: case 3: case 6: case 8: case 10: return true;
        default: return false;
    }
}
} // namespace

KbdScaleView::KbdScaleView (VantuAudioProcessor* p) : processor (p) {}

void KbdScaleView::setOperator (int n)
{
    op = n;
    repaint();
}

KeyScaling KbdScaleView::scaling() const noexcept
{
    // Voice data holds the operators in reverse, the highest first, so op counts from 1 and the
    // highest number gives block index 0.
    const int block = dx7::operatorOffset (dx7::kNumOperators - op);
    auto byte = [&] (int offset) { return processor->readVoiceByte (block + offset); };
    return { byte (dx7::op::kBreakPoint), byte (dx7::op::kLeftDepth), byte (dx7::op::kRightDepth),
             byte (dx7::op::kLeftCurve), byte (dx7::op::kRightCurve) };
}

void KbdScaleView::paint (juce::Graphics& g)
{
    const float w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    g.setColour (Palette::graphBackground);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
    const auto s = scaling();

    // The half pixel taken off leaves a gap between neighbouring keys.
    const float keyWidth = (w - 2.0f * kMargin) / static_cast<float> (KeyScaling::kKeys) - 0.5f;
    for (int k = KeyScaling::kFirstKey; k <= KeyScaling::kLastKey; ++k)
    {
        const bool black = isBlackKey (k);
        g.setColour (black ? Palette::well : Palette::text.withAlpha (0.7f));
        g.fillRect (KeyScaling::keyX (k, w), h - 16.0f, keyWidth, black ? 6.0f : 10.0f);
    }

    // A value of 1 reaches y 8 and -1 reaches h - 18, which keeps the curve just above the keys
    // that start at h - 16.
    const float span = h - 26.0f, centre = span * 0.5f + 8.0f;
    g.setColour (Palette::grid);
    g.drawLine (kMargin, centre, w - kMargin, centre);

    juce::Path curve;
    for (int k = KeyScaling::kFirstKey; k <= KeyScaling::kLastKey; ++k)
    {
        const juce::Point<float> p (KeyScaling::keyX (k, w), centre - s.valueAt (k) * span * 0.5f);
        if (k == KeyScaling::kFirstKey)
            curve.startNewSubPath (p);
        else
            curve.lineTo (p);
    }
    g.setColour (Palette::gold);
    g.strokePath (curve, juce::PathStrokeType (2.0f));

    // The break point's marker is drawn after the curve and ends where the keys begin.
    const float marker = s.breakPointX (w);
    g.setColour (Palette::red.brighter (0.4f));
    g.drawLine (marker, 6.0f, marker, h - 16.0f);

    g.setColour (Palette::textDim);
    g.setFont (Fonts::graphNote());
    g.drawText (s.caption(), 6, 2, getWidth() - 12, 11, juce::Justification::centredLeft, true);
}
} // namespace kvui
