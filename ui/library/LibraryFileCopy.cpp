/*
 * Sorts chosen files into plain copies and replacements, and carries out one copy at a time;
 * planning itself writes nothing.
 */
#include "LibraryFileCopy.h"

#include "patches/LibraryEntries.h"
#include "processor/LibraryFiles.h"

namespace kvui
{
bool isSameFile (const juce::File& a, const juce::File& b)
{
    const auto id = a.getFileIdentifier();
    // An identifier of 0 means the file could not be identified, so two such files must not count
    // as one.
    return id != 0 && id == b.getFileIdentifier() && a.getSize() == b.getSize();
}

LibraryCopyPlan planLibraryCopies (const juce::Array<juce::File>& chosen, const juce::File& folder)
{
    LibraryCopyPlan plan;
    juce::StringArray names;
    for (const auto& source : chosen)
    {
        if (! source.existsAsFile() || names.contains (source.getFileName()))
            continue;
        // Recorded even if the file is then left out, so a later file of that name cannot aim at
        // the same target.
        names.add (source.getFileName());
        const auto target = folder.getChildFile (source.getFileName());
        if (! target.exists())
            plan.copies.add ({ source, target });
        else if (! isSameFile (source, target) && ! source.hasIdenticalContentTo (target))
            plan.replaces.add ({ source, target });
    }
    return plan;
}

bool copyLibraryFile (const juce::File& source, const juce::File& target)
{
    std::vector<uint8_t> bytes;
    return readRegularFile (source, xdsp::kMaxLibraryFileBytes, bytes) && writeFileSafely (target, bytes.data(), bytes.size());
}
} // namespace kvui
