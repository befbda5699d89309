#include "SettingsTestSupport.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Every processor reads and writes its user folders below HOME, so the run gets a fresh one
// that nothing else sees.
int main (int argc, char** argv)
{
    if (argc == 3 && std::string (argv[1]) == kovratest::kSettingsWriterFlag)
        return kovratest::writeSettingsUntilKilled (argv[2]);

    std::string home = (std::filesystem::temp_directory_path() / "kovra-processor-XXXXXX").string();
    if (mkdtemp (home.data()) == nullptr)
        return 1;
    setenv ("HOME", home.c_str(), 1);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        ::testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }
    std::filesystem::remove_all (home);
    return result;
}
