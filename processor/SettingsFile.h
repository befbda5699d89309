#pragma once

#include "processor/core/SettingsValues.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

// The per-user settings file "Kovra.xml" in the settings folder, which every instance of every
// process reads and writes: a JUCE properties file stored as XML. Each write is whole and
// replaces the file at once, so the instance that writes last decides every key. Message
// thread (the functions keep no state: tests call them on threads of their own).
namespace settingsfile
{
// Anything larger is no settings file.
constexpr size_t kMaxFileBytes = 64 * 1024;
// The document, a value and an XML value inside it; deeper nesting is no settings file (a
// parser that reads nested elements by recursion runs out of stack on it).
constexpr int kMaxDepth = 4;
// Far more elements than a settings file holds; the parser can nest no deeper than this,
// whatever the text.
constexpr int kMaxElements = 256;

// settingsFolder() / "Kovra.xml".
juce::File location();

// The entries of a properties document as JUCE writes it (a value stored as XML reads as that
// XML's text); none when the bytes are no such document: larger than 64 KiB, not XML text, or
// XML that JUCE's parser or writer, here or in the next save, would not get through: over
// 256 elements, nested deeper than four (an XML value stored in a "val" text counting from
// where a save puts it), with a document type, with a processing instruction past the
// declaration, or with an XML value that has an element after text. A file that reads, once
// saved, reads the same.
std::optional<settings::Entries> parse (const void* data, size_t size);

// The file's entries: empty when there is no file, none when it exists but is unreadable.
std::optional<settings::Entries> read (const juce::File& file);

// Writes every key of the values, in table order, keeping the other keys of a readable file;
// an unreadable one is replaced by a file of the values alone. The new file is written whole
// beside the old one, read back, and only then renamed over it, so a reader, even after a
// crash, finds the old file or the new one, never a part, and a save that fails (a full disk)
// leaves the old file as it was. The ports are written as the values name them ("" for none).
// False when the file could not be written.
bool write (const juce::File& file, const settings::Values& values);
} // namespace settingsfile
