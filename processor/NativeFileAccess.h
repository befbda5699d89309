#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

// The two things the library asks of the operating system's files that JUCE does not offer:
// a file opened for reading only when it is a regular file, and a file's real path. POSIX and
// Windows each have their form here, so that no caller needs to know which it runs on. Any
// thread.
namespace nativefiles
{
// A regular file open for reading from its start. Opening never blocks and never takes
// anything but a regular file (on POSIX a FIFO, a device or a folder; on Windows a folder, a
// pipe, a console or a device): isOpen() is then false. Names are passed to the system in full,
// so names outside any one code page open too.
class RegularFileReader
{
public:
    explicit RegularFileReader (const juce::File& file);
    ~RegularFileReader();
    RegularFileReader (const RegularFileReader&) = delete;
    RegularFileReader& operator= (const RegularFileReader&) = delete;

    bool isOpen() const noexcept { return open; }
    // The size when it was opened.
    uint64_t size() const noexcept { return length; }
    // Reads up to n bytes into dest: the count read, 0 at the end, -1 on an error.
    int64_t read (void* dest, size_t n);

private:
    bool open = false;
    uint64_t length = 0;
#if JUCE_WINDOWS
    void* handle = nullptr;
#else
    int fd = -1;
#endif
};

// The path with every link resolved, by which two paths to one file are known as one; the
// path itself when it cannot be resolved (a file gone since, a missing folder).
juce::String resolvedPath (const juce::File& file);
} // namespace nativefiles
