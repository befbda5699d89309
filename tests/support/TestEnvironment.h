#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#ifdef _WIN32
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>
#endif

// What a test program needs of its process's surroundings, in one form for POSIX and Windows.
namespace testenv
{
// A new, empty folder of the process's own below the system's temporary folder, or an empty
// path. Made in one step, as mkdtemp makes it: test processes run side by side, and a name
// merely unused a moment ago could be picked by two of them, each then deleting the other's
// files.
inline std::filesystem::path makeUniqueTempFolder (const std::string& prefix)
{
    std::error_code error;
    const auto base = std::filesystem::temp_directory_path (error);
    if (error)
        return {};
    std::random_device seed;
    std::mt19937_64 random ((static_cast<uint64_t> (seed()) << 32) ^ seed());
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const auto path = base / (prefix + "-" + std::to_string (random() % 1000000000000ull));
        if (std::filesystem::create_directory (path, error))
        {
            std::filesystem::permissions (path, std::filesystem::perms::owner_all, error);
            return path;
        }
        if (error)
            return {};
    }
    return {};
}

inline void setEnvironmentVariable (const char* name, const std::string& value)
{
#ifdef _WIN32
    _putenv_s (name, value.c_str());
#else
    setenv (name, value.c_str(), 1);
#endif
}

// Windows' known folders (documents, application data) cannot be moved for one process, as
// HOME moves them on Linux: a test that needs the real ones writes into the user's profile.
// It may only where the profile is a throwaway one, as the Wine prefix of the Windows build
// is (tools/run-under-wine.sh says so with KOVRA_TEST_DISPOSABLE_PROFILE=1). On Linux every test
// program runs with a HOME of its own, which is always disposable.
inline bool userProfileIsDisposable()
{
#ifdef _WIN32
    const char* flag = std::getenv ("KOVRA_TEST_DISPOSABLE_PROFILE");
    return flag != nullptr && std::string (flag) == "1";
#else
    return true;
#endif
}

// Whether this Windows program runs under Wine, whose ntdll names its own version.
inline bool runsUnderWine()
{
#ifdef _WIN32
    const HMODULE ntdll = GetModuleHandleA ("ntdll.dll");
    return ntdll != nullptr && GetProcAddress (ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}
} // namespace testenv
