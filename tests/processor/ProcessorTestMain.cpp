#include "ProcessorTestSupport.h"
#include "SettingsTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// Every processor reads and writes its user folders, so the run gets fresh ones that nothing
// else sees.
int main (int argc, char** argv)
{
    if (argc == 3 && std::string (argv[1]) == kovratest::kSettingsWriterFlag)
        return kovratest::writeSettingsUntilKilled (argv[2]);

    const auto home = testenv::makeUniqueTempFolder ("kovra-processor");
    if (home.empty())
        return 1;
    kovratest::useRunFolder (home);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        ::testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }
    std::filesystem::remove_all (home);
    return result;
}
