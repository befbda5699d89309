#include "tests/support/InitVoiceLibrary.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Every instance under test reads and writes its user folders below HOME, so the run gets a
// fresh one that nothing else sees.
int main (int argc, char** argv)
{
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
