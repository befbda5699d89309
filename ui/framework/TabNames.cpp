/*
 * Builds the list once, on the first call, and hands out a reference to it.
 */
#include "TabNames.h"

namespace kvui
{
const juce::StringArray& getTabNames()
{
    static const juce::StringArray names { "FM", "EASY", "WAVES", "FILTER", "ANALOG", "MOD", "FX", "BANKS" };
    return names;
}
} // namespace kvui
