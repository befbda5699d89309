#include "NativeFileAccess.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <limits>

#if JUCE_WINDOWS
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #define WIN32_LEAN_AND_MEAN
 #include <windows.h>
#else
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace nativefiles
{
#if JUCE_WINDOWS

RegularFileReader::RegularFileReader (const juce::File& file)
{
    // A Win32 handle reads bytes as they are (no text mode). Opening a pipe or a device name
    // does not wait for it; the type check below refuses it before a byte is read.
    HANDLE h = CreateFileW (file.getFullPathName().toWideCharPointer(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return;
    handle = h;
    BY_HANDLE_FILE_INFORMATION info {};
    if (GetFileType (h) == FILE_TYPE_DISK && GetFileInformationByHandle (h, &info)
        && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    {
        length = (static_cast<uint64_t> (info.nFileSizeHigh) << 32) | info.nFileSizeLow;
        open = true;
    }
}

RegularFileReader::~RegularFileReader()
{
    if (handle != nullptr)
        CloseHandle (static_cast<HANDLE> (handle));
}

int64_t RegularFileReader::read (void* dest, size_t n)
{
    if (! open)
        return -1;
    DWORD got = 0;
    const auto want = static_cast<DWORD> (std::min<size_t> (n, std::numeric_limits<DWORD>::max()));
    if (! ReadFile (static_cast<HANDLE> (handle), dest, want, &got, nullptr))
        return -1;
    return got;
}

juce::String resolvedPath (const juce::File& file)
{
    // Backup semantics open folders too; nothing is read or written through the handle.
    HANDLE h = CreateFileW (file.getFullPathName().toWideCharPointer(), 0,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return file.getFullPathName();
    juce::HeapBlock<wchar_t> path;
    DWORD length = GetFinalPathNameByHandleW (h, nullptr, 0, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length > 0)
    {
        path.calloc (length + 1);
        length = GetFinalPathNameByHandleW (h, path.get(), length + 1, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    }
    CloseHandle (h);
    if (length == 0)
        return file.getFullPathName();
    // The answer comes in the long form: "\\?\C:\..." or "\\?\UNC\server\...".
    juce::String resolved (path.get());
    if (resolved.startsWith ("\\\\?\\UNC\\"))
        return "\\\\" + resolved.substring (8);
    if (resolved.startsWith ("\\\\?\\"))
        return resolved.substring (4);
    return resolved;
}

#else

RegularFileReader::RegularFileReader (const juce::File& file)
{
    // O_NONBLOCK: opening a FIFO with no writer would wait for one.
    fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return;
    struct stat info {};
    if (::fstat (fd, &info) == 0 && S_ISREG (info.st_mode))
    {
        length = static_cast<uint64_t> (info.st_size);
        open = true;
    }
}

RegularFileReader::~RegularFileReader()
{
    if (fd >= 0)
        ::close (fd);
}

int64_t RegularFileReader::read (void* dest, size_t n)
{
    if (! open)
        return -1;
    for (;;)
    {
        const ssize_t got = ::read (fd, dest, n);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

juce::String resolvedPath (const juce::File& file)
{
    char resolved[PATH_MAX];
    if (::realpath (file.getFullPathName().toRawUTF8(), resolved) != nullptr)
        return juce::String::fromUTF8 (resolved);
    return file.getFullPathName();
}

#endif
} // namespace nativefiles
