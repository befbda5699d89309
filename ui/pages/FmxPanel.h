#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kvui
{
// A panel of the FMX views: flat, with a title strip in a colour across its top. Message
// thread.
void drawFmxPanel (juce::Graphics& g, juce::Rectangle<int> r, juce::Colour colour, const juce::String& title);
} // namespace kvui
