/*
 * Toggles the live sound in and out of the favorites and copies library file entries there. No
 * list of favorites is kept in memory: each query or change turns a name into a path through
 * getFavoriteFile and asks the disk, so names that give the same path share one favorite.
 */
#include "LibraryFavorites.h"

#include "UserFolders.h"
#include "VantuAudioProcessor.h"

#include "patches/Dx7VoiceName.h"
#include "patches/PatchFile.h"

namespace
{
// File systems hold names of at most 255 bytes.
constexpr size_t kMaxFileNameBytes = 255;
const juce::String kExtension = ".kvq";
} // namespace

juce::File getFavoritesFolder()
{
    return userfolders::libraryFolder().getChildFile ("Favorites");
}

juce::File getFavoriteFile (const juce::String& name)
{
    juce::String legal = juce::File::createLegalFileName (name.trim());
    if (legal.isEmpty())
        legal = "Untitled";
    // Dropping whole characters never splits a UTF-8 sequence: 100 characters of three bytes are
    // cut to 83, as 249 + 4 bytes fit and 252 + 4 do not.
    while (legal.getNumBytesAsUTF8() + kExtension.getNumBytesAsUTF8() > kMaxFileNameBytes)
        legal = legal.dropLastCharacters (1);
    return getFavoritesFolder().getChildFile (legal + kExtension);
}

juce::String VantuAudioProcessor::getCurrentPatchName()
{
    {
        const auto lock = lockSlotsForWriting();
        if (loadedPatchName.isNotEmpty())
            return loadedPatchName;
    }
    return getProgramName (currentProgram).trim();
}

bool VantuAudioProcessor::isFavorite (const juce::String& name) const
{
    return getFavoriteFile (name).existsAsFile();
}

// Returns whether the favorite exists afterwards, so a failed delete gives true and a failed write
// false.
bool VantuAudioProcessor::toggleFavorite()
{
    const auto file = getFavoriteFile (getCurrentPatchName());
    if (file.existsAsFile())
    {
        if (file.deleteFile() && ! file.exists())
        {
            statusText = "REMOVED FROM FAVORITES";
            return false;
        }
        statusText = "FAVORITES: WRITE ERROR";
        return true;
    }
    juce::String category;
    {
        // Copied under the lock, which exportCurrentPatch takes again itself; it also stores the
        // category back as the live one, here unchanged.
        const auto lock = lockSlotsForWriting();
        category = liveCategoryLocked();
    }
    getFavoritesFolder().createDirectory();
    const bool written = exportCurrentPatch (file, category);
    statusText = written ? "ADDED TO FAVORITES" : "FAVORITES: WRITE ERROR";
    return written;
}

bool VantuAudioProcessor::addFileEntryToFavorites (const juce::File& file, int entry)
{
    xdsp::PatchRecord record;
    if (! readFileEntry (file, entry, record))
        return false;
    // If the voice's own name is blank too, getFavoriteFile falls back to "Untitled".
    if (record.name.empty())
        record.name = juce::String (voiceNameText (record.voice.data() + dx7::global::kName)).trim().toStdString();
    getFavoritesFolder().createDirectory();
    const auto bytes = xdsp::writePatchFile (record);
    // Unlike toggleFavorite, this replaces an existing favorite of that name.
    const bool written = writeFileSafely (getFavoriteFile (textFromUtf8 (record.name)), bytes.data(), bytes.size());
    statusText = written ? "ADDED TO FAVORITES" : "FAVORITES: WRITE ERROR";
    return written;
}
