#include "LibraryTestSupport.h"

#include "processor/LibraryFavorites.h"
#include "ui/library/LibraryLists.h"
#include "ui/library/LibraryRows.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace librarytest;

namespace
{
juce::StringArray relativePaths (const juce::Array<juce::File>& files, const juce::File& folder)
{
    juce::StringArray paths;
    for (const auto& f : files)
        paths.add (f.getRelativePathFrom (folder));
    return paths;
}
} // namespace

// Banks, then patches, then the rest; by full path, numbers by value, letters in any case;
// nothing from the favorites or the backups, at any depth; upper-case extensions are found.
TEST (LibraryLists, ScanOrderAndWhatIsLeftOut)
{
    kovratest::TempFolder dir;
    for (const char* name : { "B.kvq", "a.syx", "Z.kvb", "Factory/A.kvb", "Bank 10.kvb", "bank 3.kvb", "Bank 2.kvb",
                              "Q.KVB", "User/u.kvb", "Lists/p.F7A", "Backup/x.kvb", "Backup/Old/w.kvb",
                              "Favorites/sub/y.kvb", "Favorites/f.kvq", "notes.txt", "Factory/.kovra-factory-2" })
        dir.write (name, { 1, 2, 3 });

    const auto found = kvui::scanLibrary (dir.folder, { dir.folder.getChildFile ("Favorites"), dir.folder.getChildFile ("Backup") });
    EXPECT_EQ (relativePaths (found, dir.folder),
               juce::StringArray ({ "Bank 2.kvb", "bank 3.kvb", "Bank 10.kvb", "Factory/A.kvb", "Q.KVB", "User/u.kvb",
                                    "Z.kvb", "B.kvq", "a.syx", "Lists/p.F7A" }));
}

// Links to the folder itself and to its parent: the search ends, and each file is listed once,
// under its shortest path; a backup reached through a link stays out.
TEST (LibraryLists, LinksBackIntoTheLibraryEndAndListEachFileOnce)
{
    kovratest::TempFolder root;
    const auto library = root.folder.getChildFile ("Kovra");
    root.write ("Kovra/x.kvb", { 1 });
    root.write ("Kovra/sub/y.syx", { 2 });
    root.write ("Kovra/Backup/b.kvb", { 3 });
    const auto path = [] (const juce::File& f) { return std::filesystem::path (f.getFullPathName().toStdString()); };
    std::filesystem::create_directory_symlink (path (library), path (library.getChildFile ("loop")));
    std::filesystem::create_directory_symlink ("..", path (library.getChildFile ("sub/up")));
    std::filesystem::create_directory_symlink (path (root.folder), path (library.getChildFile ("parent")));

    const auto found = kvui::scanLibrary (library, { library.getChildFile ("Favorites"), library.getChildFile ("Backup") });
    EXPECT_EQ (relativePaths (found, library), juce::StringArray ({ "x.kvb", "sub/y.syx" }));
}

// The favorites are listed by file name (numbers by value, any case), each under the name it
// holds; one that cannot be read keeps a row named after its file. Only the folder itself.
TEST (LibraryLists, FavoritesInTheirOrder)
{
    LibraryRig r;
    const auto favorites = getFavoritesFolder();
    favorites.getChildFile ("sub").createDirectory();
    for (const auto& [file, name, category] : { std::tuple ("Pad 10.kvq", "Big Pad", "Pad"), std::tuple ("pad 9.kvq", "Small Pad", "Pad"),
                                                std::tuple ("Bass.kvq", "Deep Bass", "Bass"), std::tuple ("sub/Deep.kvq", "Deep", "") })
    {
        const auto image = patchImage (name, category);
        favorites.getChildFile (file).replaceWithData (image.data(), image.size());
    }
    favorites.getChildFile ("Broken.kvq").replaceWithText ("not a patch");
    r.page().rescan();

    ASSERT_EQ (r.page().getLibraryFiles()[0], favorites);
    r.page().selectLibraryRow (0);
    EXPECT_TRUE (r.page().isFavoritesSelected());
    EXPECT_EQ (r.page().getContentNames(), juce::StringArray ({ "Deep Bass", "Broken", "Small Pad", "Big Pad" }));
    EXPECT_EQ (r.page().getContentCategories(), juce::StringArray ({ "Bass", "", "Pad", "Pad" }));
    EXPECT_EQ (r.page().patchBehindRow (3).file, favorites.getChildFile ("Pad 10.kvq"));
    EXPECT_EQ (r.page().patchBehindRow (3).entry, 0);
}

// The favorites row stays first; selecting a file lists its entries and clears the tried
// row; a rescan clears the selection and the contents.
TEST (LibraryLists, SelectingAndRescanning)
{
    LibraryRig r;
    std::vector<std::string> names;
    for (int i = 0; i < 100; ++i)
        names.push_back ("Program " + std::to_string (i + 1));
    const auto list = r.add ("Lists/Hundred.f7a", fmxListImage (names));
    r.add ("0 First.kvb", testBank());
    ASSERT_EQ (r.page().getLibraryFiles()[0], getFavoritesFolder());

    r.select (list);
    auto& page = r.page();
    ASSERT_EQ (page.getContentNames().size(), 100);
    EXPECT_EQ (page.getContentNames()[99], "Program 100");
    EXPECT_EQ (page.getContentCategories()[42], "FMX");
    EXPECT_EQ (kvui::LibraryRows::numberedName (0, page.getContentNames()[0]), "01 Program 1");
    EXPECT_EQ (kvui::LibraryRows::numberedName (99, page.getContentNames()[99]), "100 Program 100");
    EXPECT_EQ (page.patchBehindRow (42).file, list);
    EXPECT_EQ (page.patchBehindRow (42).entry, 42);

    page.tryContentsRow (7);
    EXPECT_EQ (page.getSelectedContentRow(), 7);
    r.select (list);
    EXPECT_EQ (page.getSelectedContentRow(), -1);

    page.rescan();
    EXPECT_EQ (page.getSelectedLibraryRow(), -1);
    EXPECT_TRUE (page.getContentNames().isEmpty());
    EXPECT_EQ (page.contentsModel.getNumRows(), 0);
}

// The bank list always has 32 rows; the current program's row is red, its text bold and white.
TEST (LibraryLists, TheCurrentProgramsRowIsRed)
{
    LibraryRig r;
    r.processor().setCurrentProgram (2);
    r.page().refresh();
    auto& list = r.page().bankList;
    EXPECT_EQ (r.page().bankModel.getNumRows(), 32);

    const auto image = uitest::snapshot (list);
    const auto red = juce::Colour (0xff1a1715).overlaidWith (juce::Colour (0xff8e2f3c).withAlpha (0.7f));
    const auto near = [] (juce::Colour a, juce::Colour b) {
        return std::abs (a.getRed() - b.getRed()) <= 2 && std::abs (a.getGreen() - b.getGreen()) <= 2
               && std::abs (a.getBlue() - b.getBlue()) <= 2;
    };
    const auto rowPixel = [&] (int row) { return image.getPixelAt (2, list.getRowPosition (row, true).getCentreY()); };
    EXPECT_TRUE (near (rowPixel (2), red)) << rowPixel (2).toString();
    EXPECT_EQ (rowPixel (3).getARGB(), 0xff1a1715u);
}
