/*
 * Builds each path afresh from one shared root, so a changed root takes effect at the next call;
 * an empty root selects the system's folders.
 */
#include "UserFolders.h"

namespace userfolders
{
namespace
{
    // Set only by tests, before the instances that read it exist.
    juce::File& testRoot()
    {
        // Constructed at the first call, so callers that run during static initialisation find it
        // ready too.
        static juce::File root;
        return root;
    }
} // namespace

juce::File libraryFolder()
{
    const juce::File& root = testRoot();
    if (root != juce::File())
        return root.getChildFile ("Documents").getChildFile ("Kovra");
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Kovra");
}

juce::File settingsFolder()
{
    const juce::File& root = testRoot();
    if (root != juce::File())
        return root.getChildFile (".config").getChildFile ("Kovra");
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Kovra");
}

void setRootForTesting (const juce::File& root)
{
    testRoot() = root;
}
} // namespace userfolders
