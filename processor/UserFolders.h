#pragma once

#include <juce_core/juce_core.h>

// Where this user's Kovra files live: the library ("Kovra" in the documents folder: on Linux
// the XDG documents folder, else ~/Documents) and the settings ("Kovra" in the application-data
// folder, ~/.config). Every reader and writer of those files asks here, so a test aims them all
// at a folder of its own with one call. Neither folder is created here. Any thread.
namespace userfolders
{
juce::File libraryFolder();
juce::File settingsFolder();

// Tests: both folders below root ("<root>/Documents/Kovra", "<root>/.config/Kovra"); an empty
// File goes back to the user's own folders. Call it while no instance reads the folders.
void setRootForTesting (const juce::File& root);
} // namespace userfolders
