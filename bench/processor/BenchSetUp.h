#pragma once

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Processors create their user folders below HOME and need JUCE's message manager: once per
// benchmark run, a scratch HOME and the manager. JUCE stays up until the process ends: shut
// down from a static destructor, it deletes its singletons after the statics they use.
inline void setUpOnce()
{
    static const bool done = [] {
        std::string home = (std::filesystem::temp_directory_path() / "kovra-bench-XXXXXX").string();
        if (mkdtemp (home.data()) != nullptr)
            setenv ("HOME", home.c_str(), 1);
        juce::initialiseJuce_GUI();
        return true;
    }();
    (void) done;
}
