#include "LibraryLists.h"

#include "processor/LibraryFiles.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>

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

// The path with every link resolved, by which two paths to one file are known as one; the
// path itself when it cannot be resolved (a file gone since the search, a missing folder).
juce::String resolvedPath (const juce::File& file)
{
    char resolved[PATH_MAX];
    if (::realpath (file.getFullPathName().toRawUTF8(), resolved) != nullptr)
        return juce::String::fromUTF8 (resolved);
    return file.getFullPathName();
}

bool liesInside (const juce::String& path, const juce::String& folder)
{
    return path.startsWith (folder.endsWith ("/") ? folder : folder + "/");
}
} // namespace

bool isLibraryFile (const juce::File& file)
{
    return file.hasFileExtension ("kvb;kvq;syx;f7a;f7b;f7p");
}

bool libraryFileLess (const juce::File& a, const juce::File& b)
{
    const int ka = kindOrder (a), kb = kindOrder (b);
    if (ka != kb)
        return ka < kb;
    return a.getFullPathName().compareNatural (b.getFullPathName(), false) < 0;
}

bool fileNameLess (const juce::File& a, const juce::File& b)
{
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

    std::map<juce::String, juce::File> byResolvedPath;
    for (const auto& file : found)
    {
        if (! isLibraryFile (file))
            continue;
        const auto resolved = resolvedPath (file);
        const bool skip = std::any_of (skippedFolders.begin(), skippedFolders.end(),
                                       [&file] (const juce::File& f) { return file.isAChildOf (f); })
                          || std::any_of (skippedResolved.begin(), skippedResolved.end(),
                                          [&resolved] (const juce::String& f) { return liesInside (resolved, f); });
        if (skip)
            continue;
        auto [at, inserted] = byResolvedPath.try_emplace (resolved, file);
        if (! inserted && file.getFullPathName().length() < at->second.getFullPathName().length())
            at->second = file;
    }

    juce::Array<juce::File> files;
    for (const auto& entry : byResolvedPath)
        files.add (entry.second);
    std::sort (files.begin(), files.end(), libraryFileLess);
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
        names.add (entryNames.isEmpty() ? file.getFileNameWithoutExtension() : entryNames[0]);
        categories.add (entryCategories[0]);
    }
}
} // namespace kvui
