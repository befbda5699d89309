#pragma once

#include "ui/look/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace kvui
{
// What the FM page shows over its DX controls for a sound with an FMX program, in the place
// of the FMX view: an empty panel. Message thread.
class FmxStandIn : public juce::Component
{
public:
    FmxStandIn() { setOpaque (true); }
    void paint (juce::Graphics& g) override { g.fillAll (Palette::background); }
};
} // namespace kvui
