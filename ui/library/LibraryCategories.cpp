/*
 * Converts between category texts and list positions, all three functions reading the same table
 * so that positions agree, with 0 treated as no category.
 */
#include "LibraryCategories.h"

#include "patches/PatchCategories.h"

#include <algorithm>

namespace kvui
{
juce::StringArray categoryChoices (const juce::String& noneText)
{
    juce::StringArray choices;
    for (const auto& category : xdsp::getCategories())
        choices.add (category);
    // Overwrites the text at 0 rather than inserting one, so the later positions still match the
    // table.
    choices.set (0, noneText);
    return choices;
}

int categoryIndex (const juce::String& category)
{
    const auto& categories = xdsp::getCategories();
    const auto found = std::find (categories.begin(), categories.end(), category.toStdString());
    return found == categories.end() ? 0 : static_cast<int> (found - categories.begin());
}

juce::String categoryAt (int index)
{
    const auto& categories = xdsp::getCategories();
    return index > 0 && index < static_cast<int> (categories.size()) ? juce::String (categories[static_cast<size_t> (index)])
                                                                    : juce::String();
}
} // namespace kvui
