#include "ProcessorTestSupport.h"

#include "processor/SettingsFile.h"
#include "processor/UserFolders.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace kovratest;

namespace
{
juce::File environmentFolder (const char* name)
{
    const char* value = std::getenv (name);
    return value != nullptr ? juce::File (juce::String::fromUTF8 (value)) : juce::File();
}
} // namespace

// Where an instance keeps its files when no test moves them: "Kovra" in the user's documents
// folder and in the user's application-data folder, as the system names them. On Linux those
// are ~/Documents and ~/.config; on Windows the profile's Documents and AppData\Roaming
// (%APPDATA%). Under Wine, the Windows build's CTest run checks from outside that the files
// land in the Wine prefix's own folders.
TEST (UserFolders, AnInstanceKeepsItsFilesInTheUsersDocumentsAndApplicationData)
{
    if (! testenv::userProfileIsDisposable())
        GTEST_SKIP() << "writes into this Windows user's own Kovra folders";
    userfolders::setRootForTesting ({});
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    const auto applicationData = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
#if JUCE_WINDOWS
    EXPECT_EQ (applicationData, environmentFolder ("APPDATA"));
#else
    EXPECT_EQ (documents, environmentFolder ("HOME").getChildFile ("Documents"));
    EXPECT_EQ (applicationData, environmentFolder ("HOME").getChildFile (".config"));
#endif
    EXPECT_EQ (userfolders::libraryFolder(), documents.getChildFile ("Kovra"));
    EXPECT_EQ (settingsfile::location(), applicationData.getChildFile ("Kovra").getChildFile ("Kovra.xml"));

    {
        VantuAudioProcessor p;
        p.saveSettings();
    }
    restoreRunUserFolders();
    EXPECT_TRUE (applicationData.getChildFile ("Kovra/Kovra.xml").existsAsFile());
    EXPECT_TRUE (documents.getChildFile ("Kovra/Factory/Kovra Bank D.kvb").existsAsFile());
}
