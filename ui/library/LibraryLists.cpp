/*
 * Finds the files the page can show, drops the ones it must not show, and puts the rest in order;
 * for the favorites it also reads one name and one category per file. A scan walks the folder tree
 * once, filters by extension, resolves links and merges paths that end at the same file before it
 * sorts. Nothing is kept between calls, so a result reflects the disk at that moment.
 */
#include "LibraryLists.h"

#include "processor/LibraryFiles.h"
#include "processor/NativeFileAccess.h"

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace kvui
{
namespace
{
int kindOrder (const juce::File& file)
{
    if (file.hasFileExtension ("kvb"))
        return 0;
    if (file.hasFileExtension ("kvq"))
        return 1;
    return 2;
}

using nativefiles::resolvedPath;

// resolvedPath, resolving each folder once: a file that is no link lies where its folder does.
class PathResolver
{
public:
    // A link may point out of its folder, so it is resolved by itself; joining its name to the
    // folder's cached path would miss where it leads.
    juce::String operator() (const juce::File& file)
    {
        if (file.isSymbolicLink())
            return resolvedPath (file);
        const auto folder = file.getParentDirectory();
        auto at = folders.find (folder.getFullPathName());
        if (at == folders.end())
            at = folders.emplace (folder.getFullPathName(), resolvedPath (folder)).first;
        return at->second + juce::File::getSeparatorString() + file.getFileName();
    }

private:
    // From a folder's path as found to its resolved path. It lives for one scan, so a link changed
    // later is seen by the next scan.
    std::map<juce::String, juce::String> folders;
};

// The separator belongs to the prefix: /lib/Backup2/a.kvb does not count as inside /lib/Backup. A
// root folder already ends with one and gets no second.
bool liesInside (const juce::String& path, const juce::String& folder)
{
    const auto separator = juce::File::getSeparatorString();
    return path.startsWith (folder.endsWith (separator) ? folder : folder + separator);
}
} // namespace

bool isLibraryFile (const juce::File& file)
{
    return file.hasFileExtension ("kvb;kvq;syx;f7a;f7b;f7p");
}

bool fileNameLess (const juce::File& a, const juce::File& b)
{
    // Natural order puts "Bank 2" before "Bank 10".
    return a.getFileName().compareNatural (b.getFileName(), false) < 0;
}

juce::Array<juce::File> scanLibrary (const juce::File& folder, const juce::Array<juce::File>& skippedFolders)
{
    // The search's own pattern matching is case-sensitive here: take every file, keep by
    // extension.
    const auto found = folder.findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::noCycles);

    juce::StringArray skippedResolved;
    for (const auto& skipped : skippedFolders)
        skippedResolved.add (resolvedPath (skipped));

    struct Entry
    {
        juce::File file;
        int kind;
        juce::String relativePath;  // every path found starts with the folder's
    };
    std::vector<Entry> entries;
    std::unordered_map<std::string, size_t> byResolvedPath;
    PathResolver resolve;
    for (const auto& file : found)
    {
        if (! isLibraryFile (file))
            continue;
        const auto resolved = resolve (file);
        // Two tests are needed: the path as found catches a file listed under a skipped folder,
        // even a link leading elsewhere, and the resolved path catches a skipped file reached by a
        // link from outside.
        const bool skip = std::any_of (skippedFolders.begin(), skippedFolders.end(),
                                       [&file] (const juce::File& f) { return file.isAChildOf (f); })
                          || std::any_of (skippedResolved.begin(), skippedResolved.end(),
                                          [&resolved] (const juce::String& f) { return liesInside (resolved, f); });
        if (skip)
            continue;
        Entry entry { file, kindOrder (file), file.getRelativePathFrom (folder) };
        // The map holds indices into entries, so an entry replaced in place keeps them valid. Of
        // two equally long paths to one file, the first found stays.
        const auto [at, inserted] = byResolvedPath.try_emplace (resolved.toStdString(), entries.size());
        if (inserted)
            entries.push_back (std::move (entry));
        else if (entry.relativePath.length() < entries[at->second].relativePath.length())
            entries[at->second] = std::move (entry);
    }

    // The library's order; with the folder's path in common, the paths inside it decide.
    std::sort (entries.begin(), entries.end(), [] (const Entry& a, const Entry& b) {
        return a.kind != b.kind ? a.kind < b.kind : a.relativePath.compareNatural (b.relativePath, false) < 0;
    });
    juce::Array<juce::File> files;
    files.ensureStorageAllocated (static_cast<int> (entries.size()));
    for (const auto& entry : entries)
        files.add (entry.file);
    return files;
}

juce::Array<juce::File> listFavoriteFiles (const juce::File& favoritesFolder)
{
    juce::Array<juce::File> files;
    for (const auto& file : favoritesFolder.findChildFiles (juce::File::findFiles, false, "*"))
        if (file.hasFileExtension ("kvq"))
            files.add (file);
    std::sort (files.begin(), files.end(), fileNameLess);
    return files;
}

void listFavoriteContents (const juce::Array<juce::File>& favorites, juce::StringArray& names, juce::StringArray& categories)
{
    names.clear();
    categories.clear();
    for (const auto& file : favorites)
    {
        juce::StringArray entryNames, entryCategories;
        listFileContents (file, entryNames, entryCategories);
        // A file without entries still adds its row, since row i has to stay the row of
        // favorites[i]. Reading [0] of an empty StringArray gives an empty string.
        names.add (entryNames.isEmpty() ? file.getFileNameWithoutExtension() : entryNames[0]);
        categories.add (entryCategories[0]);
    }
}
} // namespace kvui
