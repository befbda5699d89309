/*
 * Installs the embedded factory banks as files in the library, recognises those files later and
 * can rewrite them from the embedded bytes. Marker files in the "Factory" folder record the two
 * one-time steps, moving old content aside and comparing installed banks with the embedded ones;
 * missing banks are written on every run. A changed bank is overwritten only after backUp has
 * succeeded. The default bank is read from its installed file, with the embedded bytes as the
 * fallback.
 */
#include "FactoryContent.h"

#include "LibraryFiles.h"
#include "UserFolders.h"
#include "VantuAudioProcessor.h"

#include "FactoryBanksData.h"

namespace
{
// Resource identifiers, not file names; installing and recognising banks both walk this list, so a
// bank missing here is neither installed nor restorable.
const char* const kFactoryBanks[] = { "Kovra_Bank_A_kvb", "Kovra_Bank_B_kvb", "Kovra_Bank_C_kvb", "Kovra_Bank_D_kvb" };

// Files and folders of older factory content, moved aside once.
const char* const kOldBankFiles[] = { "Kovra Factory.kvb", "Arps.kvb", "Bass.kvb", "Bells.kvb", "Brass.kvb",
                                      "FX.kvb", "Guitar.kvb", "Lead.kvb", "Mallet.kvb", "Organ.kvb",
                                      "Pads.kvb", "Plucked.kvb", "Piano.kvb", "Strings.kvb" };
const char* const kOldFolders[] = { "DX7 Library", "DX7 Factory ROM" };

// Only the presence of a marker counts, not its content. Renaming one makes its step run once more
// for every user.
const char* const kMigratedMarker = ".kovra-factory-2";
const char* const kComparedMarker = ".kovra-factory-content-3";

juce::File factoryFolder()
{
    return userfolders::libraryFolder().getChildFile ("Factory");
}

// "Kovra_Bank_A.kvb" is installed as "Kovra Bank A.kvb".
juce::String installedName (const char* identifier)
{
    return juce::String (getEmbeddedResourceFileName (identifier)).replaceCharacter ('_', ' ');
}

bool sameBytes (const std::vector<uint8_t>& bytes, const void* data, size_t size)
{
    // The size test must come first: std::equal reads as many bytes from data as the vector holds.
    return bytes.size() == size && std::equal (bytes.begin(), bytes.end(), static_cast<const uint8_t*> (data));
}

bool holds (const juce::File& file, const void* data, size_t size)
{
    // A file that is missing or can't be read counts as not holding the bytes.
    std::vector<uint8_t> bytes;
    return readRegularFile (file, xdsp::kMaxLibraryFileBytes, bytes) && sameBytes (bytes, data, size);
}

bool createMarker (const juce::File& marker)
{
    // The marker is an empty file, and one that exists is not written again.
    return marker.existsAsFile() || writeFileSafely (marker, nullptr, 0);
}

// Moves an old file or folder into the backup folder, beside anything of the same name that
// is already there.
void moveAside (const juce::File& item, const juce::File& oldFactory)
{
    oldFactory.createDirectory();
    item.moveFileTo (oldFactory.getChildFile (item.getFileName()).getNonexistentSibling (true));
}

// A copy of the user's bytes in the day's backup folder, read back to be sure. A file of that
// name with other bytes stays; the copy goes beside it.
bool backUp (const juce::File& target, const std::vector<uint8_t>& bytes, const juce::String& today)
{
    const auto folder = userfolders::libraryFolder().getChildFile ("Backup").getChildFile ("Factory " + today);
    if (! folder.createDirectory())
        return false;
    auto backup = folder.getChildFile (target.getFileName());
    // An identical copy from earlier the same day is enough, so repeated attempts don't pile up
    // backups.
    if (holds (backup, bytes.data(), bytes.size()))
        return true;
    if (backup.exists())
        backup = backup.getNonexistentSibling (true);
    // The copy is read back because the caller overwrites the user's file on the strength of this
    // result.
    return writeFileSafely (backup, bytes.data(), bytes.size()) && holds (backup, bytes.data(), bytes.size());
}
} // namespace

const void* getEmbeddedResource (const char* identifier, int& size)
{
    // Zeroed before any return, so a null result comes with size 0.
    size = 0;
    if (identifier == nullptr)
        return nullptr;
    const char* data = FactoryBanksData::getNamedResource (identifier, size);
    if (data == nullptr)
        size = 0;
    return data;
}

const char* getEmbeddedResourceFileName (const char* identifier)
{
    return identifier == nullptr ? nullptr : FactoryBanksData::getNamedResourceOriginalFilename (identifier);
}

void installFactoryContent()
{
    installFactoryContent (juce::Time::getCurrentTime().formatted ("%Y-%m-%d"));
}

void installFactoryContent (const juce::String& today)
{
    const auto library = userfolders::libraryFolder();
    const auto factory = factoryFolder();
    factory.createDirectory();

    // Once the marker exists, a bank the user saves under one of the old names is left where it
    // is.
    if (! factory.getChildFile (kMigratedMarker).existsAsFile())
    {
        const auto oldFactory = library.getChildFile ("Backup").getChildFile ("Old Factory");
        for (const char* name : kOldBankFiles)
            if (factory.getChildFile (name).existsAsFile())
                moveAside (factory.getChildFile (name), oldFactory);
        for (const char* name : kOldFolders)
            if (library.getChildFile (name).isDirectory())
                moveAside (library.getChildFile (name), oldFactory);
        createMarker (factory.getChildFile (kMigratedMarker));
    }

    const auto compared = factory.getChildFile (kComparedMarker);
    const bool compare = ! compared.existsAsFile();
    // Turns false when a changed bank can't be backed up or replaced; the marker is then not
    // written and the next run compares again. In the expression below it stands last, so that one
    // bank's failure doesn't keep && from handling the banks after it.
    bool allInPlace = true;
    for (const char* identifier : kFactoryBanks)
    {
        int size = 0;
        const void* data = getEmbeddedResource (identifier, size);
        if (data == nullptr || ! juce::String (getEmbeddedResourceFileName (identifier)).endsWith (".kvb"))
            continue;
        const auto target = factory.getChildFile (installedName (identifier));
        // Done with or without the marker, so a deleted factory bank is back after the next run. A
        // bank just written needs no comparison.
        if (! target.existsAsFile())
        {
            writeFileSafely (target, data, static_cast<size_t> (size));
            continue;
        }
        if (! compare)
            continue;
        std::vector<uint8_t> installed;
        if (! readRegularFile (target, xdsp::kMaxLibraryFileBytes, installed)
            || sameBytes (installed, data, static_cast<size_t> (size)))
            continue;
        // The user changed a factory bank: it is replaced only once its copy is safe.
        allInPlace = backUp (target, installed, today) && writeFileSafely (target, data, static_cast<size_t> (size)) && allInPlace;
    }
    if (compare && allInPlace)
        createMarker (compared);
}

const void* findFactoryBank (const juce::File& file, int& size)
{
    size = 0;
    // A file of the same name in another folder is not a factory bank.
    if (file.getParentDirectory() != factoryFolder())
        return nullptr;
    for (const char* identifier : kFactoryBanks)
        if (getEmbeddedResourceFileName (identifier) != nullptr && file.getFileName() == installedName (identifier))
            return getEmbeddedResource (identifier, size);
    return nullptr;
}

bool isFactoryBankFile (const juce::File& file)
{
    int size = 0;
    return findFactoryBank (file, size) != nullptr;
}

bool restoreFactoryBankFile (const juce::File& file)
{
    int size = 0;
    const void* data = findFactoryBank (file, size);
    // The size test keeps an empty resource from replacing the file with nothing.
    return data != nullptr && size > 0 && writeFileSafely (file, data, static_cast<size_t> (size));
}

//==============================================================================
// The processor's part: the folders at construction and the default bank.

// Message thread, construction.
void VantuAudioProcessor::createUserFolders()
{
    // The folders come first, since installing puts "Factory" inside the library folder.
    userfolders::settingsFolder().createDirectory();
    userfolders::libraryFolder().createDirectory();
    installFactoryContent();
}

// Message thread, construction: factory bank A as installed, else as embedded.
void VantuAudioProcessor::loadDefaultBank()
{
    const auto file = factoryFolder().getChildFile ("Kovra Bank A.kvb");
    std::vector<uint8_t> bytes;
    // The file must be readable and also accepted by loadBankData; if either fails, the embedded
    // bank is loaded below.
    if (readRegularFile (file, xdsp::kMaxLibraryFileBytes, bytes) && loadBankData (bytes.data(), bytes.size(), "Kovra Bank A", false))
    {
        // loadBankData gets bytes and a name but no path, so the file is recorded here, after the
        // load. The fingerprint is taken from the very bytes that were loaded, not from a second
        // read of the file.
        const auto lock = lockSlotsForWriting();
        activeBankFile = file;
        activeBankFingerprint = BankFingerprint::of (file, bytes.data(), bytes.size());
        return;
    }
    int size = 0;
    const void* embedded = getEmbeddedResource ("Kovra_Bank_A_kvb", size);
    // No file is recorded in this case, as the slots come from memory.
    loadBankData (embedded, static_cast<size_t> (size), "Kovra Bank A", false);
}
