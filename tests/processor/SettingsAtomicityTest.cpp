/*
 * Checks that the settings file stays whole while it is being replaced. One test runs two writer
 * threads against a polling reader in the same process, the other kills a child process in the
 * middle of its save loop. Both go through settingsfile::write and settingsfile::read on a path
 * inside a ScopedUserFolders, so the run's other settings are not touched. A read counts as good
 * in the first test only if it equals one of two snapshots taken before the threads start.
 */
#include "SettingsTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace kovratest;

namespace
{
// Differs from writerB in several keys, so a file mixed from both saves would equal neither
// snapshot.
settings::Values writerA()
{
    settings::Values v;
    v.pitchBendRangeUp = 5;
    v.sysexIn = "A In";
    v.zoomFactor = 1.5f;
    return v;
}

settings::Values writerB()
{
    settings::Values v;
    v.pitchBendRangeUp = 9;
    v.sysexOut = "B Out";
    v.wheelMod.range = 100;
    v.engineType = 2;
    return v;
}

// Counts folders as well as files, but only directly inside the folder and without hidden entries.
int filesIn (const juce::File& folder)
{
    return static_cast<int> (folder.findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, false).size());
}
} // namespace

// Two instances' saves and a third's read on one file: every read finds one writer's whole
// file, and no temporary file is left beside it.
TEST (SettingsAtomicity, EveryReadFindsOneWholeFile)
{
    if (testenv::runsUnderWine())
        GTEST_SKIP() << "Wine's ReplaceFile moves the old file aside before the new one takes its name, where "
                        "Windows replaces it in one step: readers find no file for a moment, and a lost race "
                        "leaves Wine's rf*.tmp behind";
    ScopedUserFolders folders;
    const juce::File file = folders.settingsFile();
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (settingsfile::write (file, writerA()));
    // The snapshots are taken through read, so later reads are compared with text entries in the
    // same form and not with Values.
    const auto a = settingsfile::read (file);
    ASSERT_TRUE (settingsfile::write (file, writerB()));
    const auto b = settingsfile::read (file);
    ASSERT_TRUE (a.has_value() && b.has_value());
    ASSERT_EQ (a->size(), 15u);
    // If both writers gave the same entries, the reader could not tell a mixture from a whole
    // file.
    ASSERT_NE (*a, *b);

    // Set to the number of writers before either thread starts, as the reader's loop ends when it
    // falls to zero.
    std::atomic<int> writing { 2 };
    std::atomic<int> failedWrites { 0 };
    const auto writer = [&] (const settings::Values& v) {
        for (int i = 0; i < 500; ++i)
            if (! settingsfile::write (file, v))
                ++failedWrites;
        --writing;
    };
    std::thread first (writer, writerA());
    std::thread second (writer, writerB());
    int reads = 0, partial = 0;
    while (writing.load() > 0)
    {
        const auto e = settingsfile::read (file);
        ++reads;
        // Counted and not asserted: a fatal assertion would return with both threads still
        // joinable, which ends the process.
        if (! e.has_value() || (*e != *a && *e != *b))
            ++partial;
    }
    first.join();
    second.join();

    EXPECT_EQ (partial, 0) << "of " << reads << " reads";
    EXPECT_EQ (failedWrites.load(), 0);
    EXPECT_EQ (filesIn (file.getParentDirectory()), 1);
}

// A process killed while it saves over and over leaves a file that reads whole.
TEST (SettingsAtomicity, AWriterKilledMidwayLeavesAWholeFile)
{
    ScopedUserFolders folders;
    const juce::File file = folders.settingsFile();
    file.getParentDirectory().createDirectory();
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();

    // Kept across rounds, so a value already counted in the last round is not taken for a new
    // replacement.
    std::string seen;
    for (int round = 0; round < 3; ++round)
    {
        juce::ChildProcess child;
        ASSERT_TRUE (child.start (juce::StringArray { self, kSettingsWriterFlag, file.getFullPathName() }, 0));
        // The child is inside its loop once it has replaced the file a few times (however
        // slowly a loaded machine lets it start).
        int replacements = 0;
        const auto giveUp = juce::Time::getMillisecondCounter() + 60000;
        // The rounds wait for 3, 7 and 11 changes, so the kill does not come after the same number
        // of saves each time.
        while (replacements < 3 + 4 * round && juce::Time::getMillisecondCounter() < giveUp)
        {
            const auto e = settingsfile::read (file);
            const std::string* bend = e.has_value() ? settings::find (*e, "pitchRange") : nullptr;
            if (bend != nullptr && *bend != seen)
            {
                seen = *bend;
                ++replacements;
            }
            std::this_thread::yield();
        }
        EXPECT_GE (replacements, 3) << "round " << round;
        ASSERT_TRUE (child.kill());
        // The child must be gone before the final read, or that read could still see a later save.
        ASSERT_TRUE (child.waitForProcessToFinish (30000));

        const auto e = settingsfile::read (file);
        ASSERT_TRUE (e.has_value()) << "round " << round;
        EXPECT_EQ (e->size(), 15u) << "round " << round;
    }
}
