#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Strict UTF-8: overlong forms, surrogates, code points above U+10FFFF and cut-off
// sequences are not well formed. Shared by the Scala readers' messages and the patch
// readers' names.
namespace Tunings
{
// Length of the well-formed UTF-8 sequence that starts at byte `at`, or 0 when none does.
size_t utf8SequenceLength (std::string_view text, size_t at) noexcept;

// The text with every byte that is not part of a well-formed UTF-8 sequence replaced by
// U+FFFD, so a message quoting outside text stays valid UTF-8.
std::string validUtf8 (std::string_view text);

inline constexpr char replacementCharacter[] = "\xEF\xBF\xBD"; // U+FFFD in UTF-8
} // namespace Tunings
