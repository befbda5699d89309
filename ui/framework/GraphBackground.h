#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kvui
{
// The dark panel behind every graph: rounded fill, an 8 x 4 grid and an outline.
void drawGraphBackground (juce::Graphics& g, juce::Rectangle<float> r);
} // namespace kvui
