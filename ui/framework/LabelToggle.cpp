/*
 * Paints in two steps: the current look draws the button face, then the text for the toggle state
 * goes over it, in the rectangle textArea works out.
 */
#include "LabelToggle.h"

#include "ui/look/Fonts.h"
#include "ui/look/Palette.h"

namespace kvui
{
namespace
{
constexpr int kMargin = 4;
constexpr int kLampWidth = 8;
} // namespace

LabelToggle::LabelToggle (const juce::String& on, const juce::String& off) : onText (on), offText (off) {}

juce::Rectangle<int> LabelToggle::textArea (int w, int h, bool on)
{
    const int shift = on ? kLampWidth : 0;
    // The shift moves the left edge only: at a width of 60 the text spans 4 to 56 when off and 12
    // to 56 when on. The clamps keep a tiny button from a negative size.
    return { kMargin + shift, 0, juce::jmax (0, juce::jmax (0, w - 2 * kMargin) - shift), juce::jmax (0, h) };
}

void LabelToggle::paintButton (juce::Graphics& g, bool over, bool down)
{
    const bool on = getToggleState();
    getLookAndFeel().drawButtonBackground (g, *this, findColour (juce::TextButton::buttonColourId), over, down);
    g.setColour (on ? juce::Colours::white : Palette::text);
    g.setFont (Fonts::labelToggle (getHeight()));
    g.drawFittedText (on ? onText : offText, textArea (getWidth(), getHeight(), on), juce::Justification::centred, 1);
}
} // namespace kvui
