/*
 * Wraps a rotary slider for one extended parameter and paints the label and the value text around
 * it. The slider is bound to the parameter's Ctrl, but the text is read back from the processor,
 * so it shows the value held there and not the slider's position. followValue goes the other way
 * and moves the slider silently. shownText holds the last text, so an unchanged one costs no
 * repaint.
 */
#include "XKnob.h"

#include "CtrlRelease.h"
#include "ExtendedControlBinding.h"
#include "ui/look/Fonts.h"
#include "ui/look/KovraLook.h"
#include "ui/look/Palette.h"

#include "patches/ExtendedParameterText.h"
#include "processor/VantuAudioProcessor.h"

namespace kvui
{
namespace
{
constexpr int kLabelHeight = 13;
constexpr int kValueHeight = 15;
constexpr int kPopupMs = 2000;
constexpr int kSignedOffsetFormat = 2;  // drawn gold, the arc from the centre
} // namespace

XKnob::XKnob (VantuAudioProcessor* p, int index, const juce::String& labelText)
    : parameterIndex (index), label (labelText.isNotEmpty() ? labelText : juce::String (getExtendedParameterInfo (index).name)),
      processor (p)
{
    const auto& row = getExtendedParameterInfo (index);
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // The step of 1 keeps the slider on whole numbers, which the cast to int in followValue relies
    // on.
    slider.setRange (row.minValue, row.maxValue, 1.0);
    slider.setDoubleClickReturnValue (true, row.defaultValue, juce::ModifierKeys::altModifier);
    slider.setLookAndFeel (&getSharedLook());
    slider.setPopupDisplayEnabled (true, true, nullptr, kPopupMs);
    if (row.formatId == kSignedOffsetFormat)
        slider.setColour (juce::Slider::rotarySliderFillColourId, Palette::gold);
    addAndMakeVisible (slider);

    if (auto* control = extendedControl (processor, index))
        control->bind (&slider);
    slider.setTooltip (juce::String (row.name) + " (double-click: default)");
    // After the object's own listener: the text shows the value the movement set.
    slider.onValueChange = [this] { showValueText(); };
    // The callback was not yet installed during the bind, so the first text is fetched here.
    showValueText();
}

XKnob::~XKnob()
{
    releaseCtrl (extendedControl (processor, parameterIndex), slider);
}

void XKnob::resized()
{
    // At 70 x 80 this leaves the slider 70 x 52.
    auto r = getLocalBounds();
    r.removeFromTop (kLabelHeight);
    r.removeFromBottom (kValueHeight);
    slider.setBounds (r);
}

void XKnob::parentHierarchyChanged()
{
    // The bubble belongs to the window, so it shows above every page and panel.
    auto* top = getTopLevelComponent();
    // A knob without a parent is its own top-level component; until it has one, the bubble keeps
    // the null parent from the constructor, which makes it a desktop window.
    if (top != nullptr && top != this)
        slider.setPopupDisplayEnabled (true, true, top, kPopupMs);
}

int XKnob::value() const
{
    // Without a processor the knob shows the table default.
    return processor != nullptr ? processor->getExtendedParameter (parameterIndex) : getExtendedParameterInfo (parameterIndex).defaultValue;
}

void XKnob::followValue()
{
    const int v = value();
    // A held slider is not moved, since that would work against the drag; the text below is
    // refreshed all the same.
    if (v != static_cast<int> (slider.getValue()) && ! slider.isMouseButtonDown())
        slider.setValue (v, juce::dontSendNotification);
    showValueText();
}

void XKnob::showValueText()
{
    char text[64] {};
    formatExtendedParameterValue (parameterIndex, value(), text, static_cast<int> (sizeof text));
    const juce::String now (text);
    if (now != shownText)
    {
        shownText = now;
        repaint();
    }
}

void XKnob::paint (juce::Graphics& g)
{
    g.setColour (Palette::text);
    g.setFont (Fonts::label());
    g.drawFittedText (label, 0, 0, getWidth(), kLabelHeight, juce::Justification::centred, 1);

    g.setColour (Palette::teal.brighter (0.4f));
    g.setFont (Fonts::value());
    g.drawFittedText (shownText, 0, getHeight() - 14, getWidth(), 14, juce::Justification::centred, 1);
}
} // namespace kvui
