/*
 * Formats the display's two lines purely from the values passed in, padding the variable parts so
 * that the text after them keeps its column.
 */
#include "HeaderDisplay.h"

#include "patches/ExtendedParameterText.h"

namespace kvui::HeaderDisplay
{
namespace
{
constexpr int kNameLength = 16;
constexpr int kCategoryLength = 7;
} // namespace

juce::String firstLine (const SlotListing& listing, int program)
{
    program = juce::jlimit (0, SlotListing::kSlots - 1, program);
    // A loaded patch name takes the place of both the slot's name and its number.
    const bool tried = listing.loadedPatchName.isNotEmpty();
    const auto name = tried ? listing.loadedPatchName : listing.names[program].trimEnd();
    const auto category = listing.liveCategory (program).toUpperCase().substring (0, kCategoryLength);
    const auto number = tried ? juce::String ("TRY") : juce::String (program + 1).paddedLeft ('0', 2);
    // Padding before cutting makes the name exactly 16 characters, so the category starts in the
    // same column for every slot.
    return number + " " + name.paddedRight (' ', kNameLength).substring (0, kNameLength) + " " + category;
}

juce::String statusLine (const Status& s)
{
    // The mask keeps the number in 1..32, and "FMX" has two trailing spaces to match the five
    // characters of "ALG05".
    auto line = s.fmxSound ? juce::String ("FMX  ") : "ALG" + juce::String ((s.algorithm & 31) + 1).paddedLeft ('0', 2);
    line << " VOX " << juce::String (s.activeVoices).paddedLeft (' ', 2) << "/" << s.polyphony;
    line << " UNI " << s.unison;
    if (s.filterMode != 0)
        line << " VCF " << getFilterTypeName (s.filterMode);
    if (s.matrix)
        line << " MTX";
    if (s.arpeggiator)
        line << " ARP";
    return line;
}
} // namespace kvui::HeaderDisplay
