/*
 * Shows one envelope of the voice as a curve and turns drags on its four handles into parameter
 * changes. The envelope itself is not cached: paint, the press and each drag step read the voice
 * bytes again and derive the points from the component's present size. The selected envelope
 * decides both which bytes are read and which controls are written, so the two mappings have to
 * agree. A press picks the handle, drag steps write through its rate and level controls, and the
 * release clears it.
 */
#include "DxEnvEditor.h"

#include "ui/look/Fonts.h"
#include "ui/look/Palette.h"

#include "engine/params/Dx7VoiceLayout.h"
#include "processor/VantuAudioProcessor.h"

namespace kvui
{
namespace
{
// Pitch level at which paint draws the gold centre line; operator envelopes have no such line.
constexpr int kPitchCentre = 50;
constexpr int kCaptionGap = 8;
// The least horizontal scale the caption's letters may be squeezed to before the text is
// shortened.
constexpr float kCaptionSqueeze = 0.8f;
} // namespace

DxEnvEditor::DxEnvEditor (VantuAudioProcessor* p) : processor (p) {}

void DxEnvEditor::setOperator (int n)
{
    op = n;
    repaint();
}

DxEnvelopeGeometry DxEnvEditor::geometry() const noexcept
{
    return { static_cast<float> (getWidth()), static_cast<float> (getHeight()) };
}

void DxEnvEditor::readEnvelope (int rates[4], int levels[4]) const noexcept
{
    // Voice blocks run from operator 6 down to operator 1: operator 6 reads block 0, operator 1
    // block 5. In both kinds of envelope the four rates come first and the four levels directly
    // after, which the loop's offsets i and 4 + i rely on.
    const int block = op == kPitchEnvelope ? dx7::global::kPitchEgRate1 : dx7::operatorOffset (dx7::kNumOperators - op);
    for (int i = 0; i < 4; ++i)
    {
        rates[i] = processor->readVoiceByte (block + i);
        levels[i] = processor->readVoiceByte (block + 4 + i);
    }
}

std::array<juce::Point<float>, 6> DxEnvEditor::currentPoints() const noexcept
{
    int rates[4], levels[4];
    readEnvelope (rates, levels);
    return geometry().points (rates, levels);
}

CtrlDX* DxEnvEditor::rateControl (int i) const noexcept
{
    // Unlike the voice blocks, the control arrays run upwards, operator 1 at index 0. The cast
    // gives null for an empty slot or another control type, so callers test the result.
    auto& c = op == kPitchEnvelope ? processor->globalControls[globalctl::kPitchEgRate1 + i]
                                   : processor->operatorControls[op - 1].egRate[i];
    return dynamic_cast<CtrlDX*> (c.get());
}

CtrlDX* DxEnvEditor::levelControl (int i) const noexcept
{
    auto& c = op == kPitchEnvelope ? processor->globalControls[globalctl::kPitchEgLevel1 + i]
                                   : processor->operatorControls[op - 1].egLevel[i];
    return dynamic_cast<CtrlDX*> (c.get());
}

void DxEnvEditor::mouseDown (const juce::MouseEvent& e)
{
    // A press out of reach of the handles stores -1, and the drag steps that follow then do
    // nothing.
    dragged = geometry().handleAt (currentPoints(), e.position);
}

void DxEnvEditor::mouseDrag (const juce::MouseEvent& e)
{
    if (dragged < 0)
        return;
    // Working from fresh points is stable: a segment's start depends only on the rates before it,
    // so the rate written here doesn't move the origin the next step measures from.
    const auto values = geometry().dragValues (currentPoints(), dragged, e.position);
    if (! values)
        return;
    // Values are compared as whole DX steps, so pointer moves within one step write nothing, and a
    // purely vertical move leaves the rate alone.
    if (auto* rate = rateControl (dragged); rate != nullptr && values->rate != rate->getRawValue())
        rate->applyUiValue (static_cast<float> (values->rate));
    if (auto* level = levelControl (dragged); level != nullptr && values->level != level->getRawValue())
        level->applyUiValue (static_cast<float> (values->level));
    repaint();
}

void DxEnvEditor::mouseUp (const juce::MouseEvent&)
{
    dragged = -1;
    repaint();
}

juce::String DxEnvEditor::valuesText() const
{
    int rates[4], levels[4];
    readEnvelope (rates, levels);
    juce::String text ("R");
    for (int r : rates)
        text << " " << r;
    text << "   L";
    for (int l : levels)
        text << " " << l;
    return text;
}

juce::String DxEnvEditor::captionText() const
{
    return op == kPitchEnvelope ? "PITCH EG" : "drag points: up/down = level, left/right = rate";
}

void DxEnvEditor::paint (juce::Graphics& g)
{
    const float w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    g.setColour (Palette::graphBackground);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);

    // The grid quarters the levels, 99 to 0.
    const auto geo = geometry();
    // In an editor 100 pixels high these are 16 and 81, which puts the grid lines at 32, 48 and
    // 64.
    const float top = geo.levelY (99), bottom = geo.levelY (0);
    g.setColour (Palette::grid);
    for (int i = 1; i <= 3; ++i)
        g.drawHorizontalLine (static_cast<int> (top + static_cast<float> (i) * (bottom - top) * 0.25f), 4.0f, w - 4.0f);
    const bool pitch = op == kPitchEnvelope;
    if (pitch)
    {
        g.setColour (Palette::gold.withAlpha (0.4f));
        g.drawHorizontalLine (static_cast<int> (geo.levelY (kPitchCentre)), 4.0f, w - 4.0f);
    }

    const auto p = currentPoints();
    const auto colour = pitch ? Palette::gold : Palette::teal.brighter (0.3f);
    juce::Path curve;
    curve.startNewSubPath (p[0]);
    for (size_t i = 1; i < p.size(); ++i)
        curve.lineTo (p[i]);
    // The fill is a closed copy taken down to the level 0 line; the curve stays open so that its
    // stroke gets no sides or base.
    juce::Path area (curve);
    area.lineTo (p[5].x, bottom);
    area.lineTo (p[0].x, bottom);
    area.closeSubPath();
    g.setGradientFill (juce::ColourGradient::vertical (colour.withAlpha (0.35f), 0.0f, colour.withAlpha (0.03f), h));
    g.fillPath (area);
    g.setColour (colour);
    g.strokePath (curve, juce::PathStrokeType (2.0f));

    // Marks the end of the sustain plateau, where the release starts, and stops just above the
    // caption line.
    juce::Path release;
    release.startNewSubPath (p[4].x, 6.0f);
    release.lineTo (p[4].x, h - 14.0f);
    const float dashes[] = { 3.0f, 3.0f };
    juce::Path dashed;
    // The dashed stroke comes back as an outline of the dashes, hence it is filled and not
    // stroked.
    juce::PathStrokeType (1.0f).createDashedStroke (dashed, release, dashes, 2);
    g.setColour (Palette::red.brighter (0.4f));
    g.fillPath (dashed);

    const auto layout = geo.layout (p);
    g.setFont (Fonts::graphNote());
    for (int i = 0; i < DxEnvelopeGeometry::kHandles; ++i)
    {
        g.setColour (i == dragged ? Palette::gold : Palette::text);
        g.fillEllipse (layout.handles[static_cast<size_t> (i)]);
        g.setColour (Palette::textDim);
        g.drawText (juce::String (i + 1), layout.numbers[static_cast<size_t> (i)], juce::Justification::centred, false);
    }

    // The values on the left; the caption right-justified in what they leave, squeezed
    // rather than drawn over them in a narrow editor.
    g.setColour (Palette::textDim);
    const auto values = valuesText();
    const int lineY = static_cast<int> (layout.caption.getY()), lineW = static_cast<int> (w) - 12;
    g.drawText (values, 6, lineY, lineW, 12, juce::Justification::centredLeft, true);
    // Measured in the font set for the handle numbers, which must still be current here. In an
    // editor 200 pixels wide, values 110 pixels long give 118 used, so the caption gets the 70
    // pixels from x = 124 to 194.
    const int used = juce::roundToInt (g.getCurrentFont().getStringWidthFloat (values)) + kCaptionGap;
    g.drawFittedText (captionText(), 6 + used, lineY, lineW - used, 12, juce::Justification::centredRight, 1, kCaptionSqueeze);
}
} // namespace kvui
