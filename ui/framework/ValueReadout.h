#pragma once

namespace juce
{
class Component;
}

namespace kvui
{
// A widget that shows a parameter's value (a knob's value text, a choice's item, a toggle's
// state). Whatever changes the value (a drag, the host's automation, a learned controller,
// another page), the widget follows: its own movements at once, the rest when its page
// walks its readouts on the editor's tick and on every refresh. Derive a widget from it
// beside juce::Component.
class ValueReadout
{
public:
    virtual ~ValueReadout() = default;
    // Shows the value the processor holds now; repaints only what changed, and leaves a
    // widget the mouse is holding where the mouse put it.
    virtual void followValue() = 0;
};

// Every readout in the tree below root (root included) follows its value. Message thread.
void followReadouts (juce::Component& root);
} // namespace kvui
