#pragma once

#include <juce_core/juce_core.h>

// What the BANKS page lists: the files of the library folder and the favorite patches, in
// their orders. Files are told apart by extension, in any letter case. Message thread (they
// read the disk when asked; nothing is cached).
namespace kvui
{
// A bank, patch, SysEx or FMX file the library lists: ".kvb", ".kvq", ".syx", ".f7a", ".f7b"
// or ".f7p".
bool isLibraryFile (const juce::File& file);

// The favorites' order: by file name, numbers by value and letters in either case alike.
bool fileNameLess (const juce::File& a, const juce::File& b);

// Every library file anywhere below the folder, in the library's order (banks ".kvb", then
// single patches ".kvq", then the rest; within a kind by path, compared as file names are),
// each once however many links lead to it (under its shortest path), except those inside the
// folders to skip (the favorites and the backups), also when reached through a link. Links
// are followed, a link back into a folder already searched is not.
juce::Array<juce::File> scanLibrary (const juce::File& folder, const juce::Array<juce::File>& skippedFolders);

// The favorite patches (".kvq" in any case) directly inside the folder, in the favorites' order.
juce::Array<juce::File> listFavoriteFiles (const juce::File& favoritesFolder);

// One row per favorite file: the patch name and category it holds, or for a file that cannot
// be read its file name without extension and no category.
void listFavoriteContents (const juce::Array<juce::File>& favorites, juce::StringArray& names,
                           juce::StringArray& categories);
} // namespace kvui
