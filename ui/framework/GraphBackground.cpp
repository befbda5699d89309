/*
 * Paints fill, grid and outline in that order inside one rectangle.
 */
#include "GraphBackground.h"

#include "ui/look/Palette.h"

#include <cmath>

namespace kvui
{
void drawGraphBackground (juce::Graphics& g, juce::Rectangle<float> r)
{
    g.setColour (Palette::graphBackground);
    g.fillRoundedRectangle (r, 4.0f);

    g.setColour (Palette::grid);
    // Seven inner lines make eight columns: from x 0 and a width of 160 they fall at 20, 40 and so
    // on to 140. Each stops 2 pixels short of the edge.
    for (int i = 1; i < 8; ++i)
        g.drawVerticalLine (static_cast<int> (std::trunc (r.getX() + static_cast<float> (i) * r.getWidth() / 8.0f)),
                            r.getY() + 2.0f, r.getBottom() - 2.0f);
    for (int i = 1; i < 4; ++i)
        g.drawHorizontalLine (static_cast<int> (std::trunc (r.getY() + static_cast<float> (i) * r.getHeight() / 4.0f)),
                              r.getX() + 2.0f, r.getRight() - 2.0f);

    g.setColour (Palette::panelLight);
    g.drawRoundedRectangle (r, 4.0f, 1.0f);
}
} // namespace kvui
