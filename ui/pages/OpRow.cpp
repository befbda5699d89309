/*
 * Builds, paints and handles the mouse for one operator's row. The toggles and knobs are bound to
 * the processor's control objects, while the name, role, wave, frequency and meter are painted by
 * hand. Role, wave and frequency are read from the processor on each paint, so a repaint is enough
 * to bring them up to date. A press in the wave box starts a drag that writes the wave parameter
 * until the button is released; a press elsewhere reports the operator through onSelect. Selection
 * and meter level are set from outside.
 */
#include "OpRow.h"

#include "FmPageLayout.h"
#include "OpRowValues.h"
#include "ui/look/Fonts.h"
#include "ui/look/Palette.h"

#include "engine/dx7/OperatorWaves.h"
#include "engine/params/Dx7VoiceLayout.h"
#include "engine/params/ExtendedParameters.h"
#include "processor/VantuAudioProcessor.h"

namespace kvui
{
namespace
{
// An index into knobs, so it depends on the order in which the constructor adds them.
constexpr int kFirstReturnsToZero = 6;  // PAN, OFFSET and BOOST: a double-click gives 0

int operatorByte (int n, int offset)
{
    // The voice data holds the operators in reverse: OP1 asks for block 5, OP6 for block 0.
    return dx7::operatorOffset (dx7::kNumOperators - n) + offset;
}
} // namespace

OpRow::OpRow (VantuAudioProcessor* p, int op) : n (op), processor (p)
{
    auto& o = processor->operatorControls[n - 1];
    auto* x = processor->extendedControls;
    onToggle = std::make_unique<DxToggle> (o.operatorSwitch.get(), "ON", "OFF");
    modeToggle = std::make_unique<DxToggle> (o.mode.get(), "FIXED", "RATIO");
    // The order of these adds matters: resized() places each knob by its index, and the loop below
    // picks the last three by theirs.
    knobs.add (new DxKnob (o.coarse.get(), 31, {}, true));
    knobs.add (new DxKnob (o.fine.get(), 99, {}, true));
    knobs.add (new DxKnob (o.detune.get(), -7, 7, 1, {}, true));
    knobs.add (new DxKnob (o.outputLevel.get(), 99, {}, true));
    knobs.add (new DxKnob (o.keyVelocity.get(), 7, {}, true));
    knobs.add (new DxKnob (o.ampModSensitivity.get(), 3, {}, true));
    knobs.add (new DxKnob (x[xparam::P1 + n - 1].get(), -100, 100, 1, {}, true));
    knobs.add (new DxKnob (x[xparam::O1 + n - 1].get(), -5000, 5000, 1, {}, true));
    knobs.add (new DxKnob (x[xparam::B1 + n - 1].get(), 12, {}, true));
    // The modifier argument makes an alt-click reset the knob as well.
    for (int i = kFirstReturnsToZero; i < kKnobs; ++i)
        knobs[i]->slider.setDoubleClickReturnValue (true, 0.0, juce::ModifierKeys::altModifier);

    addAndMakeVisible (*onToggle);
    addAndMakeVisible (*modeToggle);
    for (auto* knob : knobs)
        addAndMakeVisible (knob);
}

void OpRow::setSelected (bool isNowSelected)
{
    if (selected != isNowSelected)
    {
        selected = isNowSelected;
        repaint();
    }
}

void OpRow::setMeterLevel (float level)
{
    // Only stored: the bar moves when the row is next painted.
    meterLevel = level;
}

void OpRow::resized()
{
    onToggle->setBounds (OpRowLayout::onToggle);
    modeToggle->setBounds (OpRowLayout::modeToggle);
    for (int i = 0; i < knobs.size(); ++i)
        knobs[i]->setBounds (OpRowLayout::knob (i, getHeight()));
}

bool OpRow::showsCarrier() const noexcept
{
    return processor->operatorReachesNoteOutput (n);
}

int OpRow::waveParameter() const noexcept
{
    // Relies on the wave parameters of the six operators being numbered consecutively from W1.
    return xparam::W1 + n - 1;
}

bool OpRow::inWaveBox (juce::Point<int> position) const noexcept
{
    return OpRowLayout::waveBox.contains (position);
}

void OpRow::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (inWaveBox (e.getPosition()) ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::NormalCursor);
}

void OpRow::mouseDown (const juce::MouseEvent& e)
{
    if (inWaveBox (e.getPosition()))
    {
        waveDragging = true;
        waveDragStartY = e.getPosition().y;
        waveDragStartWave = processor->getExtendedParameter (waveParameter());
        // A press in the wave box starts a drag and leaves the selection alone.
        return;
    }
    if (onSelect)
        onSelect (n);
}

void OpRow::mouseDrag (const juce::MouseEvent& e)
{
    if (! waveDragging)
        return;
    // Measured from the press, not from the previous event, so small moves add up: from wave 3 at
    // y 40, y 35 still gives 3 and y 27 gives 5 (13 / 6 = 2 steps).
    const int wave = waveAfterDrag (waveDragStartWave, waveDragStartY, e.getPosition().y);
    // Moves within the same step write nothing to the parameter.
    if (wave != processor->getExtendedParameter (waveParameter()))
    {
        processor->extendedControls[waveParameter()]->applyUiValue (wave);
        repaint();
    }
}

void OpRow::mouseUp (const juce::MouseEvent&)
{
    waveDragging = false;
}

void OpRow::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    // The clamp keeps the size from going negative while the row is under 2 pixels wide or high.
    const auto face = juce::Rectangle<int> (1, 1, juce::jmax (w - 2, 0), juce::jmax (h - 2, 0)).toFloat();
    if (selected)
    {
        g.setColour (Palette::teal.withAlpha (0.18f));
        g.fillRoundedRectangle (face, 3.0f);
        g.setColour (Palette::teal);
        g.drawRoundedRectangle (face, 3.0f, 1.2f);
    }
    else
    {
        g.setColour (juce::Colours::white.withAlpha (n % 2 == 1 ? 0.02f : 0.05f));
        g.fillRoundedRectangle (face, 3.0f);
    }

    const bool carrier = showsCarrier();
    g.setColour (juce::Colours::white);
    g.setFont (Fonts::operatorName());
    g.drawText ("OP" + juce::String (n), OpRowLayout::name, juce::Justification::centredLeft, true);
    g.setFont (Fonts::caption());
    g.setColour (carrier ? Palette::teal.brighter (0.3f) : Palette::red.brighter (0.5f));
    g.drawText (carrier ? "CARRIER" : "MOD", OpRowLayout::role, juce::Justification::centredLeft, true);

    const int wave = processor->getExtendedParameter (waveParameter());
    g.setColour (Palette::graphBackground);
    g.fillRoundedRectangle (OpRowLayout::waveBox.toFloat(), 2.0f);
    g.setColour (wave != 0 ? Palette::gold : Palette::textDim);
    juce::Path arrows;
    arrows.addTriangle (97.0f, 23.5f, 103.0f, 23.5f, 100.0f, 19.5f);
    arrows.addTriangle (97.0f, 26.5f, 103.0f, 26.5f, 100.0f, 30.5f);
    g.fillPath (arrows);
    g.drawText (operatorWaveShortName (wave), OpRowLayout::waveName, juce::Justification::centredLeft, true);

    g.setColour (Palette::text);
    g.setFont (Fonts::operatorFrequency());
    g.drawText (operatorFrequencyText (processor->readVoiceByte (operatorByte (n, dx7::op::kOscillatorMode)),
                                      processor->readVoiceByte (operatorByte (n, dx7::op::kCoarse)),
                                      processor->readVoiceByte (operatorByte (n, dx7::op::kFine))),
                OpRowLayout::frequency, juce::Justification::centredLeft, true);

    const auto meter = OpRowLayout::meter (h);
    g.setColour (Palette::graphBackground);
    g.fillRect (meter);
    // Clamped here because the stored level may exceed 1. A level of 0.5 in a meter 40 pixels high
    // gives a bar of 20, drawn up from the bottom edge.
    const float bar = juce::jlimit (0.0f, 1.0f, meterLevel) * static_cast<float> (meter.getHeight());
    g.setColour (Palette::green);
    g.fillRect (juce::Rectangle<float> (static_cast<float> (meter.getX()), static_cast<float> (meter.getBottom()) - bar,
                                        static_cast<float> (meter.getWidth()), bar));
}
} // namespace kvui
