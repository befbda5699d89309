#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kvui
{
// The product name as a chrome-and-sunset logo with a tag line, drawn from the font's glyphs
// and fitted to the component (the header's 250 x 52, the About box's 420 x 92). Message
// thread.
class Logo80s : public juce::Component
{
public:
    Logo80s();

    void paint (juce::Graphics&) override;

    // The letters' outline as drawn into a component of the given size.
    static juce::Path letterOutline (float width, float height);
};
} // namespace kvui
