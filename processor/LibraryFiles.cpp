#include "LibraryFiles.h"

#include "NativeFileAccess.h"
#include "patches/Dx7Sysex.h"

#include <algorithm>

namespace
{
// A chain of symbolic links longer than this is taken for a loop.
constexpr int kMaxLinkHops = 40;

// Reads from a regular file: up to limit bytes, or, when refuseLonger, fails for a file longer
// than limit. Opening does not block on a FIFO or a device, and what was opened is checked to
// be a regular file before a byte is read.
bool readRegular (const juce::File& file, size_t limit, bool refuseLonger, std::vector<uint8_t>& bytes)
{
    nativefiles::RegularFileReader reader (file);
    if (! reader.isOpen() || (refuseLonger && reader.size() > limit))
        return false;
    // One byte more than allowed shows a file that grew past the limit while being read.
    const size_t want = refuseLonger ? limit + 1 : limit;
    std::vector<uint8_t> data (static_cast<size_t> (std::min<uint64_t> (want, reader.size() + 1)));
    size_t got = 0;
    for (;;)
    {
        if (got == data.size())
        {
            if (data.size() >= want)
                break;
            data.resize (std::min (want, data.size() * 2 + 4096));
        }
        const int64_t n = reader.read (data.data() + got, data.size() - got);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        got += static_cast<size_t> (n);
    }
    if (refuseLonger && got > limit)
        return false;
    data.resize (got);
    bytes = std::move (data);
    return true;
}

// The file a chain of symbolic links ends at, or none for a loop.
juce::File followLinks (juce::File file)
{
    for (int hop = 0; hop < kMaxLinkHops; ++hop)
    {
        if (! file.isSymbolicLink())
            return file;
        file = file.getLinkedTarget();
    }
    return {};
}
} // namespace

bool readRegularFile (const juce::File& file, size_t maxBytes, std::vector<uint8_t>& bytes)
{
    return readRegular (file, maxBytes, true, bytes);
}

bool readRegularFilePrefix (const juce::File& file, size_t maxBytes, std::vector<uint8_t>& bytes)
{
    return readRegular (file, maxBytes, false, bytes);
}

bool writeFileSafely (const juce::File& file, const void* data, size_t size)
{
    const juce::File target = followLinks (file);
    if (target == juce::File() || target.isDirectory() || ! target.hasWriteAccess())
        return false;

    // A short name of its own beside the target: a temporary named after a long target
    // would pass the file system's limit of 255 bytes.
    const auto tempFile = target.getSiblingFile (".kovra-" + juce::String::toHexString (juce::Random().nextInt64()) + ".tmp");
    juce::TemporaryFile temp (target, tempFile);
    {
        juce::FileOutputStream out (temp.getFile());
        if (! out.openedOk() || (size > 0 && ! out.write (data, size)))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    if (temp.getFile().getSize() != static_cast<juce::int64> (size))
        return false;
    return temp.overwriteTargetFileWithTemporary();
}

xdsp::LibraryFileKind libraryFileKind (const juce::File& file)
{
    if (file.hasFileExtension ("f7p;f7a;f7b"))
        return xdsp::LibraryFileKind::fmxPrograms;
    if (file.hasFileExtension ("kvb"))
        return xdsp::LibraryFileKind::bank;
    if (file.hasFileExtension ("kvq"))
        return xdsp::LibraryFileKind::patch;
    return xdsp::LibraryFileKind::sysex;
}

namespace
{
// The bytes the library reads of a file of that kind: a SysEx file's first 65535 bytes, any
// other file whole up to its limit.
bool readLibraryFile (const juce::File& file, xdsp::LibraryFileKind kind, std::vector<uint8_t>& bytes)
{
    if (kind == xdsp::LibraryFileKind::sysex)
        return readRegularFilePrefix (file, dx7sysex::kMaxScannedBytes, bytes);
    return readRegularFile (file, xdsp::kMaxLibraryFileBytes, bytes);
}
} // namespace

bool listFileContents (const juce::File& file, juce::StringArray& names, juce::StringArray& categories)
{
    names.clear();
    categories.clear();
    const auto kind = libraryFileKind (file);
    std::vector<uint8_t> bytes;
    std::vector<xdsp::LibraryEntryName> entries;
    if (! readLibraryFile (file, kind, bytes) || ! xdsp::listLibraryEntries (kind, bytes.data(), bytes.size(), entries))
        return false;
    for (const auto& entry : entries)
    {
        names.add (textFromUtf8 (entry.name));
        categories.add (textFromUtf8 (entry.category));
    }
    return true;
}

bool readFileEntry (const juce::File& file, int entry, xdsp::PatchRecord& record)
{
    const auto kind = libraryFileKind (file);
    std::vector<uint8_t> bytes;
    return readLibraryFile (file, kind, bytes) && xdsp::readLibraryEntry (kind, bytes.data(), bytes.size(), entry, record);
}

namespace
{
// FNV-1a over the bytes; the size is compared beside it.
uint64_t hashBytes (const void* data, size_t size) noexcept
{
    uint64_t h = 14695981039346656037ull;
    const auto* p = static_cast<const uint8_t*> (data);
    for (size_t i = 0; i < size; ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}
} // namespace

BankFingerprint BankFingerprint::of (const juce::File& file, const void* data, size_t size)
{
    return { file, hashBytes (data, size), size };
}

bool BankFingerprint::stillHeldBy (const juce::File& other) const
{
    if (file == juce::File() || other != file)
        return false;
    std::vector<uint8_t> bytes;
    return readRegularFile (file, xdsp::kMaxLibraryFileBytes, bytes) && bytes.size() == size
        && hashBytes (bytes.data(), bytes.size()) == hash;
}

juce::String textFromUtf8 (const std::string& text)
{
    return juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
}
