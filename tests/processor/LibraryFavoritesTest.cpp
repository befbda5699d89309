#include "ProcessorTestSupport.h"

#include "processor/LibraryFavorites.h"
#include "tests/support/LibraryImages.h"

#include <gtest/gtest.h>

#if JUCE_LINUX
 #include <fcntl.h>
 #include <linux/fs.h>
 #include <sys/ioctl.h>
 #include <unistd.h>
#endif

using namespace kovratest;
using namespace librarytest;

namespace
{
xdsp::PatchRecord patchIn (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    xdsp::PatchRecord record;
    EXPECT_TRUE (xdsp::readPatchFile (block.getData(), block.getSize(), record)) << file.getFullPathName();
    return record;
}

// Loads a patch file of that name and category into the live sound.
void loadNamed (VantuAudioProcessor& p, const TempFolder& dir, const std::string& name, const std::string& category = "Lead")
{
    ASSERT_TRUE (p.loadPatchFromFile (dir.write ("patch.kvq", xdsp::writePatchFile (namedRecord (name, 3, category))), 0));
}

// Makes a file undeletable even for root, for as long as it lives; false where the file
// system has no such flag.
struct Immutable
{
    explicit Immutable (const juce::File& f) : file (f) { ok = setFlag (true); }
    ~Immutable()
    {
        if (ok)
            setFlag (false);
    }
    bool setFlag ([[maybe_unused]] bool on) const
    {
#if ! JUCE_LINUX
        return false;  // the immutable flag is Linux's
#else
        const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY);
        int flags = 0;
        const bool done = fd >= 0 && ::ioctl (fd, FS_IOC_GETFLAGS, &flags) == 0
                       && ::ioctl (fd, FS_IOC_SETFLAGS, (flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL, &flags)) == 0;
        if (fd >= 0)
            ::close (fd);
        return done;
#endif
    }
    juce::File file;
    bool ok = false;
};
} // namespace

// The star: the live sound goes in under its name and category, and out again, leaving the
// folder as it was.
TEST (LibraryFavorites, ToggleAddsAndRemovesTheLiveSound)
{
    FreshUser user;
    VantuAudioProcessor p;
    const auto file = getFavoritesFolder().getChildFile ("Tine Piano.kvq");
    EXPECT_FALSE (p.isFavorite ("Tine Piano"));
    EXPECT_TRUE (p.toggleFavorite());
    EXPECT_EQ (p.statusText, "ADDED TO FAVORITES");
    EXPECT_TRUE (p.isFavorite ("  Tine Piano "));
    EXPECT_EQ (patchIn (file).name, "Tine Piano");
    EXPECT_EQ (patchIn (file).category, "E.Piano");

    EXPECT_FALSE (p.toggleFavorite());
    EXPECT_EQ (p.statusText, "REMOVED FROM FAVORITES");
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (getFavoritesFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

// A favorite is found by its file name: names that differ only in what a file name cannot
// hold share one file; nothing left gives "Untitled"; no name leaves the folder; a long name
// is cut to what a file system takes.
TEST (LibraryFavorites, FileNamesOfFavorites)
{
    FreshUser user;
    const auto folder = getFavoritesFolder();
    EXPECT_EQ (getFavoriteFile ("Pad: One"), getFavoriteFile ("Pad One"));
    EXPECT_EQ (getFavoriteFile ("  \"*?  "), folder.getChildFile ("Untitled.kvq"));
    EXPECT_EQ (getFavoriteFile ("../../x"), folder.getChildFile ("....x.kvq"));

    juce::String note;
    for (int i = 0; i < 100; ++i)
        note += juce::String::charToString (static_cast<juce::juce_wchar> (0x1F3B5));
    const auto longName = getFavoriteFile (note).getFileName();
    EXPECT_LE (longName.getNumBytesAsUTF8(), 255u);
    EXPECT_EQ (longName, note.substring (0, 62) + ".kvq");

    TempFolder dir;
    VantuAudioProcessor p;
    loadNamed (p, dir, note.toStdString());
    EXPECT_TRUE (p.toggleFavorite());
    EXPECT_TRUE (folder.getChildFile (longName).existsAsFile());
}

// A sound loaded from a file is a favorite under the loaded name and its category, and the
// current slot, which does not play, keeps its own; a second sound whose name maps to the
// same file replaces it, and toggling either removes it.
TEST (LibraryFavorites, LoadedSoundsAndSharedFiles)
{
    FreshUser user;
    TempFolder dir;
    VantuAudioProcessor p;
    p.slotCategories[0] = "Brass";
    loadNamed (p, dir, "Pad: One", "Pad");
    EXPECT_TRUE (p.toggleFavorite());
    const auto file = getFavoritesFolder().getChildFile ("Pad One.kvq");
    EXPECT_EQ (patchIn (file).name, "Pad: One");
    EXPECT_EQ (patchIn (file).category, "Pad");
    EXPECT_EQ (p.slotCategories[0], "Brass");

    ASSERT_TRUE (p.addFileEntryToFavorites (dir.write ("other.kvq", xdsp::writePatchFile (namedRecord ("Pad One", 8, "Synth"))), 0));
    EXPECT_EQ (patchIn (file).category, "Synth");
    EXPECT_FALSE (p.toggleFavorite());
    EXPECT_FALSE (file.exists());
}

// A bank entry without a name is a favorite under its voice name; an unreadable entry adds
// nothing and says nothing.
TEST (LibraryFavorites, FileEntriesAsFavorites)
{
    FreshUser user;
    TempFolder dir;
    auto records = numberedRecords (4);
    records[2].name = "";
    const auto bank = dir.write ("b.kvb", bankImage (records));
    VantuAudioProcessor p;
    ASSERT_TRUE (p.addFileEntryToFavorites (bank, 2));
    EXPECT_EQ (p.statusText, "ADDED TO FAVORITES");
    EXPECT_EQ (patchIn (getFavoritesFolder().getChildFile ("P2.kvq")).voice[dx7::global::kAlgorithm], 2);

    p.statusText = "before";
    EXPECT_FALSE (p.addFileEntryToFavorites (dir.folder.getChildFile ("none.kvb"), 0));
    EXPECT_EQ (p.statusText, "before");
}

// Failures say so: a favorite that cannot be written (an earlier one of that name stays as it
// was), or one that cannot be removed.
TEST (LibraryFavorites, FailuresAreReported)
{
    FreshUser user;
    VantuAudioProcessor p;
    {
        TempFolder dir;
        const auto bank = dir.write ("b.kvb", bankImage (numberedRecords (4)));
        ASSERT_TRUE (p.addFileEntryToFavorites (bank, 1));
        const auto file = getFavoriteFile ("P1");
        const auto before = patchIn (file);
        FileSizeLimit limit (100);
        if (FileSizeLimit::kAvailable)
        {
            EXPECT_FALSE (p.addFileEntryToFavorites (bank, 1));
            EXPECT_EQ (p.statusText, "FAVORITES: WRITE ERROR");
            EXPECT_EQ (patchIn (file), before);
        }
        ASSERT_TRUE (getFavoritesFolder().deleteRecursively());
    }

    ASSERT_TRUE (getFavoritesFolder().replaceWithData ("x", 1));  // a plain file in the folder's place
    EXPECT_FALSE (p.toggleFavorite());
    EXPECT_EQ (p.statusText, "FAVORITES: WRITE ERROR");
    EXPECT_FALSE (p.isFavorite ("Tine Piano"));
    ASSERT_TRUE (getFavoritesFolder().deleteFile());

    EXPECT_TRUE (p.toggleFavorite());
    const Immutable stuck (getFavoriteFile ("Tine Piano"));
    if (! stuck.ok)
        GTEST_SKIP() << "no immutable files here";
    if (! FileSizeLimit::kAvailable)
        GTEST_SKIP() << "the failed write was not tried: " << FileSizeLimit::kMissing;
    EXPECT_TRUE (p.toggleFavorite());
    EXPECT_EQ (p.statusText, "FAVORITES: WRITE ERROR");
    EXPECT_TRUE (p.isFavorite ("Tine Piano"));
}
