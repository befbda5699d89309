#pragma once

#include <cstddef>
#include <string_view>

// Patch and program names: how long a patch's name may be, and the white space around names
// (the ASCII blanks, tabs and line breaks).
namespace xdsp
{
// The most characters a patch's name keeps; its first ten name the DX7 voice.
constexpr int kLongNameLength = 16;

constexpr bool isNameBlank (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

constexpr std::string_view trimmedEnd (std::string_view s) noexcept
{
    while (! s.empty() && isNameBlank (s.back()))
        s.remove_suffix (1);
    return s;
}

constexpr std::string_view trimmedName (std::string_view s) noexcept
{
    while (! s.empty() && isNameBlank (s.front()))
        s.remove_prefix (1);
    return trimmedEnd (s);
}

// The first `count` characters of well-formed UTF-8 text (all of it when shorter).
constexpr std::string_view firstCharacters (std::string_view s, int count) noexcept
{
    size_t end = 0;
    for (int i = 0; i < count && end < s.size(); ++i)
        for (++end; end < s.size() && (static_cast<unsigned char> (s[end]) & 0xC0) == 0x80;)
            ++end;
    return s.substr (0, end);
}

// The number of characters of well-formed UTF-8 text.
constexpr size_t characterCount (std::string_view s) noexcept
{
    size_t n = 0;
    for (const char c : s)
        n += (static_cast<unsigned char> (c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}
} // namespace xdsp
