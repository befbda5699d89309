#pragma once

#include <juce_core/juce_core.h>

// The patch categories as the BANKS page offers them, by index: 0 is no category, 1..16 the
// categories in their order. Message thread.
namespace kvui
{
// Every category in index order, the empty one shown as noneText.
juce::StringArray categoryChoices (const juce::String& noneText);
// The index of a category; 0 for none and for a text that is no category.
int categoryIndex (const juce::String& category);
// The category at an index; none outside 1..16.
juce::String categoryAt (int index);
} // namespace kvui
