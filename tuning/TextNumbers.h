#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Number and text helpers shared by the scale and mapping readers.
namespace Tunings
{
// The integer at the start of the text as atoi and atoll read it (leading white space and one
// sign allowed, reading stops at the first non-digit, 0 when there is no number), except that
// a number beyond the type's range saturates instead of being undefined.
int leadingInt (const std::string& text) noexcept;
int64_t leadingInt64 (const std::string& text) noexcept;

// The first floating-point number an input string stream in the classic "C" locale reads
// from the text, whatever the process locale is; 0 when none can be read.
double leadingDouble (const std::string& text);
} // namespace Tunings
