/*
 * Times library scanning and program-list selection, each beside a barer form of the same work.
 * The scans run over a temporary tree that Library builds and deletes. The list benchmarks share
 * writeProgramList, but selection goes through a LibraryPage and the user's library folder, while
 * its baseline calls listFileContents on a file in a temporary folder. Creating and deleting the
 * files stays outside the timed loops.
 */
#include "bench/processor/BenchSetUp.h"
#include "processor/LibraryFiles.h"
#include "processor/UserFolders.h"
#include "processor/VantuAudioProcessor.h"
#include "tests/support/LibraryImages.h"
#include "ui/library/LibraryLists.h"
#include "ui/library/LibraryPage.h"

#include <benchmark/benchmark.h>

// What the BANKS page does on the message thread when asked: the library scanned (2,000
// files in 50 folders, a quarter of them of other kinds that are left out), and a list of
// 1,000 FMX programs selected, read and listed. Baselines beside them: the bare directory
// walk, and reading the same list's names without the page.
namespace
{
struct Library
{
    Library()
    {
        setUpOnce();
        const char* extensions[] = { "kvb", "kvq", "syx", "SYX", "txt" };
        // With file % 5 each folder gets eight files per extension, so 400 of the 2,000 end in
        // .txt. create() also makes the missing folders.
        for (int folder = 0; folder < 50; ++folder)
            for (int file = 0; file < 40; ++file)
                root.getChildFile ("Folder " + juce::String (folder) + "/Patch " + juce::String (file) + "."
                                   + extensions[file % 5])
                    .create();
    }
    ~Library() { root.deleteRecursively(); }

    // Initialized before the constructor's body fills it. The name must be unused, because the
    // destructor deletes the whole tree.
    const juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("kovra-bench-library", "");
};

void rescanLibrary (benchmark::State& state)
{
    Library library;
    for (auto _ : state)
        benchmark::DoNotOptimize (kvui::scanLibrary (library.root, { library.root.getChildFile ("Favorites") }).size());
    state.SetLabel (std::to_string (kvui::scanLibrary (library.root, {}).size()) + " listed");
}

void walkLibraryOnly (benchmark::State& state)
{
    Library library;
    for (auto _ : state)
        benchmark::DoNotOptimize (library.root.findChildFiles (juce::File::findFiles, true, "*").size());
}

juce::File writeProgramList (const juce::File& folder)
{
    std::vector<std::string> names;
    for (int i = 0; i < 1000; ++i)
        names.push_back ("Program " + std::to_string (i));
    const auto image = librarytest::fmxListImage (names);
    const auto file = folder.getChildFile ("Thousand.f7a");
    file.replaceWithData (image.data(), image.size());
    return file;
}

void selectProgramList (benchmark::State& state)
{
    setUpOnce();
    VantuAudioProcessor p;
    // Written before the page exists; its row is then looked up, as it depends on what else is
    // listed.
    const auto file = writeProgramList (userfolders::libraryFolder());
    kvui::LibraryPage page (&p, nullptr);
    const int row = page.getLibraryFiles().indexOf (file);
    for (auto _ : state)
    {
        page.selectLibraryRow (row);
        benchmark::DoNotOptimize (page.getContentNames().size());
    }
    // The scratch HOME lasts for the whole process, so a file left here would still be present in
    // later benchmarks.
    file.deleteFile();
}

void listProgramNamesOnly (benchmark::State& state)
{
    setUpOnce();
    const juce::TemporaryFile temp;
    temp.getFile().createDirectory();
    const auto file = writeProgramList (temp.getFile());
    juce::StringArray names, categories;
    for (auto _ : state)
        benchmark::DoNotOptimize (listFileContents (file, names, categories));
    // TemporaryFile deletes a directory only when it is empty, so the contents must go first.
    temp.getFile().deleteRecursively();
}
} // namespace

BENCHMARK (rescanLibrary)->Unit (benchmark::kMillisecond);
BENCHMARK (walkLibraryOnly)->Unit (benchmark::kMillisecond);
BENCHMARK (selectProgramList)->Unit (benchmark::kMillisecond);
BENCHMARK (listProgramNamesOnly)->Unit (benchmark::kMillisecond);
