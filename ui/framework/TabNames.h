#pragma once

#include <juce_core/juce_core.h>

namespace kvui
{
// The eight page names in tab order: FM, EASY, WAVES, FILTER, ANALOG, MOD, FX, BANKS. Name i
// is page i. Message thread.
const juce::StringArray& getTabNames();
} // namespace kvui
