#include "tests/support/InitVoiceLibrary.h"
#include "tests/support/TestEnvironment.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>

// Every instance under test reads and writes its user folders, so the run starts them
// afresh. On Linux the run gets a HOME of its own that nothing else sees. Windows' known
// folders cannot be moved for one process: there the run empties the user's own Kovra
// folders, which it may only in a throwaway profile such as the Wine prefix of the build.
// The host has no display, as a render server or a host started headless: an instance that
// opened a window of its own would bring it down.
int main (int argc, char** argv)
{
#if JUCE_WINDOWS
    if (! testenv::userProfileIsDisposable())
    {
        std::cerr << "The host tests replace this Windows user's Kovra folders (Documents\\Kovra, AppData\\Roaming\\Kovra).\n"
                     "Run them in a throwaway profile, as tools/run-under-wine.sh does, with KOVRA_TEST_DISPOSABLE_PROFILE=1.\n";
        return 1;
    }
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    documents.getChildFile ("Kovra").deleteRecursively();
    juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Kovra").deleteRecursively();
    seedInitVoiceLibraryIn (std::filesystem::path (documents.getFullPathName().toWideCharPointer()));
#else
    unsetenv ("DISPLAY");
    const auto home = testenv::makeUniqueTempFolder ("kovra-host");
    if (home.empty())
        return 1;
    testenv::setEnvironmentVariable ("HOME", home.string());
    seedInitVoiceLibrary (home);
#endif

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        ::testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }
#if ! JUCE_WINDOWS
    std::filesystem::remove_all (home);
#endif
    return result;
}
