#include "tests/support/InitVoiceLibrary.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Every instance under test reads and writes its user folders below HOME, so the run gets a
// fresh one that nothing else sees. The host has no display, as a render server or a host
// started headless: an instance that opened a window of its own would bring it down.
int main (int argc, char** argv)
{
    unsetenv ("DISPLAY");
    std::string home = (std::filesystem::temp_directory_path() / "kovra-host-XXXXXX").string();
    if (mkdtemp (home.data()) == nullptr)
        return 1;
    setenv ("HOME", home.c_str(), 1);
    seedInitVoiceLibrary (home);

    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest (&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::filesystem::remove_all (home);
    return result;
}
