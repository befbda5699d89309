#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kvui
{
// A titled panel a page paints behind its widgets, in page coordinates.
struct PageSection
{
    juce::String title;
    juce::Rectangle<int> bounds;
    juce::Colour colour;  // of the title strip
};
} // namespace kvui
