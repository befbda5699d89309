/*
 * Paints the background and title strip that the FMX view's panels share.
 */
#include "FmxPanel.h"

#include "ui/look/Palette.h"

namespace kvui
{
void drawFmxPanel (juce::Graphics& g, juce::Rectangle<int> r, juce::Colour colour, const juce::String& title)
{
    const auto f = r.toFloat();
    g.setColour (Palette::panel);
    g.fillRoundedRectangle (f, 5.0f);
    g.setColour (colour);
    g.fillRoundedRectangle (f.withHeight (18.0f), 5.0f);
    // Squares off the strip's lower edge: this band covers y 10 to 18, where the rounded bottom
    // corners would show.
    g.fillRect (f.withY (f.getY() + 10.0f).withHeight (8.0f));
    g.setColour (Palette::title);
    g.setFont (juce::Font (11.5f, juce::Font::bold));
    g.drawText (title, r.getX() + 10, r.getY() + 1, r.getWidth() - 20, 16, juce::Justification::centredLeft, true);
}
} // namespace kvui
