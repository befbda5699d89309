#pragma once

namespace kvui
{
// A view that moves by itself (an output scope, an envelope following the notes): while its
// page shows, the page container repaints it on every tick, also when no value changed.
// Derive a page's direct child from it beside juce::Component.
class AnimatedView
{
public:
    virtual ~AnimatedView() = default;
};
} // namespace kvui
