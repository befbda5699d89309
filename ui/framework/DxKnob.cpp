/*
 * Shows one parameter object on a rotary slider, with a label above and the value's text below.
 * setCtrl() swaps the object, releasing the old one first. Slider movements and followValue() both
 * end in showValueText(), which repaints only when the text has changed.
 */
#include "DxKnob.h"

#include "CtrlRelease.h"
#include "ui/look/Fonts.h"
#include "ui/look/KovraLook.h"
#include "ui/look/Palette.h"

#include "processor/Ctrl.h"

namespace kvui
{
namespace
{
constexpr int kPopupMs = 2000;
constexpr float kSmallestLabel = 7.0f;
constexpr float kLabelStep = 0.5f;
} // namespace

DxKnob::DxKnob (Ctrl* control, double minimum, double maximum, double interval, const juce::String& labelText, bool isCompact)
    : label (labelText), compact (isCompact)
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    slider.setRange (minimum, maximum, interval);
    slider.setLookAndFeel (&getSharedLook());
    slider.setPopupDisplayEnabled (true, true, nullptr, kPopupMs);
    if (minimum < 0.0)
        slider.setColour (juce::Slider::rotarySliderFillColourId, Palette::gold);
    addAndMakeVisible (slider);
    // After the object's own listener: the text shows the value the movement set.
    slider.onValueChange = [this] { showValueText(); };
    setCtrl (control);
}

DxKnob::DxKnob (Ctrl* control, int maximum, const juce::String& labelText, bool isCompact)
    : DxKnob (control, 0.0, maximum, 1.0, labelText, isCompact)
{
}

DxKnob::~DxKnob()
{
    releaseCtrl (ctrl, slider);
}

void DxKnob::setCtrl (Ctrl* control)
{
    releaseCtrl (ctrl, slider);
    ctrl = control;
    if (ctrl != nullptr)
        ctrl->bind (&slider);
    // Forgets the old object's text. The repaint below is still needed when the new control is
    // null, since empty text then equals empty text.
    shownText.clear();
    showValueText();
    repaint();
}

void DxKnob::followValue()
{
    // A slider held by the mouse is not moved under the user's hand, and an object now bound to
    // another slider is left alone; the text is updated regardless.
    if (ctrl != nullptr && ctrl->slider == &slider && ! slider.isMouseButtonDown())
        ctrl->refreshWidgets();
    showValueText();
}

void DxKnob::showValueText()
{
    const auto text = ctrl != nullptr ? ctrl->getValueText() : juce::String();
    if (text != shownText)
    {
        shownText = text;
        repaint();
    }
}

void DxKnob::parentHierarchyChanged()
{
    // The bubble belongs to the window, so it shows above every page and panel.
    auto* top = getTopLevelComponent();
    // Without a parent the knob is its own top-level component, so the bubble waits for a real
    // one.
    if (top != nullptr && top != this)
        slider.setPopupDisplayEnabled (true, true, top, kPopupMs);
}

void DxKnob::resized()
{
    auto r = getLocalBounds();
    if (! compact)
        r.removeFromTop (juce::jmin (kLabelHeight, r.getHeight()));
    // A knob 60 high leaves the slider 60 - 12 - 11 = 37, or 49 when compact. Very small heights
    // give 0, never a negative one.
    slider.setBounds (r.withHeight (juce::jmax (0, r.getHeight() - kValueHeight)));
}

juce::Font DxKnob::labelFontFor (const juce::String& text, int knobWidth)
{
    auto font = Fonts::dxLabel();
    // From 10 down to 7 takes at most six steps, so the loop ends even at width 0; text still too
    // wide then stays at 7.
    while (font.getHeight() > kSmallestLabel && font.getStringWidthFloat (text) > static_cast<float> (knobWidth - 1))
        font.setHeight (font.getHeight() - kLabelStep);
    return font;
}

void DxKnob::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    if (! compact)
    {
        g.setColour (Palette::text);
        g.setFont (labelFontFor (label, w));
        g.drawText (label, 0, 0, w, kLabelHeight, juce::Justification::centred, false);
    }
    if (ctrl != nullptr)
    {
        g.setColour (Palette::teal.brighter (0.45f));
        g.setFont (Fonts::dxValue());
        g.drawFittedText (shownText, 0, h - kValueHeight, w, kValueHeight, juce::Justification::centred, 1);
    }
}
} // namespace kvui
