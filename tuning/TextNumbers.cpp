/*
 * Reads numbers from the start of a text without ever failing: integers through one saturating
 * template for both widths, floating-point values through a string stream.
 */
#include "TextNumbers.h"

#include <limits>
#include <locale>
#include <sstream>

namespace Tunings
{
namespace
{
bool isCSpace (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

template <typename Int>
Int leadingInteger (const std::string& text) noexcept
{
    const size_t n = text.size();
    size_t i = 0;
    while (i < n && isCSpace (text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';

    // The magnitude is gathered unsigned and held at the limit once it gets there.
    const uint64_t limit = static_cast<uint64_t> (std::numeric_limits<Int>::max()) + (negative ? 1u : 0u);
    uint64_t magnitude = 0;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i)
    {
        const auto digit = static_cast<uint64_t> (text[i] - '0');
        // Tests before multiplying, so the magnitude cannot pass the limit. For int, 2147483648
        // arrives at its last digit with 214748364, which exceeds (2147483647 - 8) / 10 =
        // 214748363, and is held at 2147483647. Once held, it stays there for any further digits.
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }
    if (! negative)
        return static_cast<Int> (magnitude);
    // The lowest value's magnitude is one above the largest positive value, so it cannot be cast
    // and then negated.
    if (magnitude > static_cast<uint64_t> (std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::min();
    return static_cast<Int> (-static_cast<Int> (magnitude));
}

} // namespace

int leadingInt (const std::string& text) noexcept { return leadingInteger<int> (text); }

int64_t leadingInt64 (const std::string& text) noexcept { return leadingInteger<int64_t> (text); }

double leadingDouble (const std::string& text)
{
    std::istringstream in (text);
    // Keeps the full stop as the decimal sign even where the global locale uses a comma.
    in.imbue (std::locale::classic());
    double value = 0.0;
    in >> value; // leaves 0 when nothing can be read, the largest magnitude on overflow
    return value;
}
} // namespace Tunings
