#pragma once

#include "patches/LibraryEntries.h"
#include "patches/PatchRecord.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// The library's file reads and writes. Reads take regular files only (opening a FIFO or a
// device would block the caller) and never more bytes than the caller allows; every write goes
// through writeFileSafely. Message thread, or whichever thread owns the files at hand.

// The whole file, when it is a regular file of at most maxBytes bytes; false for anything else.
bool readRegularFile (const juce::File& file, size_t maxBytes, std::vector<uint8_t>& bytes);

// At most maxBytes from the start of a regular file (the rest is not read); false when it is
// no regular file or cannot be read. An empty file gives true and no bytes.
bool readRegularFilePrefix (const juce::File& file, size_t maxBytes, std::vector<uint8_t>& bytes);

// Replaces the file (the file a chain of symbolic links ends at, for a link) with the bytes,
// or writes it new. Refuses a target without write access, writes a temporary file beside it,
// checks that all of it arrived, and only then moves it over the target, so a failure leaves
// the target as it was. True when the file holds the bytes.
bool writeFileSafely (const juce::File& file, const void* data, size_t size);

// The kind of a library file, by its extension (in any case).
xdsp::LibraryFileKind libraryFileKind (const juce::File& file);

// The names and categories of a file's entries for the library's list (any kind of file).
bool listFileContents (const juce::File& file, juce::StringArray& names, juce::StringArray& categories);

// Entry number `entry` of any library file into a record the caller prepared as a default
// record. False when the file cannot be read or holds no such entry.
bool readFileEntry (const juce::File& file, int entry, xdsp::PatchRecord& record);

// What a bank file held when an instance last read or wrote it, so that the instance rewrites
// the file only while nobody else has changed it.
struct BankFingerprint
{
    juce::File file;
    uint64_t hash = 0;
    size_t size = 0;

    static BankFingerprint of (const juce::File& file, const void* data, size_t size);
    // Whether file is the file read or written and still holds those bytes.
    bool stillHeldBy (const juce::File& file) const;
};

// Text from UTF-8 bytes.
juce::String textFromUtf8 (const std::string& text);
