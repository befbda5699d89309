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
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }
    if (! negative)
        return static_cast<Int> (magnitude);
    if (magnitude > static_cast<uint64_t> (std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::min();
    return static_cast<Int> (-static_cast<Int> (magnitude));
}

bool isContinuation (unsigned char c) noexcept { return (c & 0xC0) == 0x80; }
} // namespace

int leadingInt (const std::string& text) noexcept { return leadingInteger<int> (text); }

int64_t leadingInt64 (const std::string& text) noexcept { return leadingInteger<int64_t> (text); }

double leadingDouble (const std::string& text)
{
    std::istringstream in (text);
    in.imbue (std::locale::classic());
    double value = 0.0;
    in >> value; // leaves 0 when nothing can be read, the largest magnitude on overflow
    return value;
}

size_t utf8SequenceLength (const std::string& text, size_t at) noexcept
{
    const size_t n = text.size();
    if (at >= n)
        return 0;
    const auto b0 = static_cast<unsigned char> (text[at]);
    if (b0 < 0x80)
        return 1;

    size_t length = 0;
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF)
        length = 2;
    else if (b0 >= 0xE0 && b0 <= 0xEF)
    {
        length = 3;
        if (b0 == 0xE0) lo = 0xA0;      // no overlong forms
        if (b0 == 0xED) hi = 0x9F;      // no surrogates
    }
    else if (b0 >= 0xF0 && b0 <= 0xF4)
    {
        length = 4;
        if (b0 == 0xF0) lo = 0x90;      // no overlong forms
        if (b0 == 0xF4) hi = 0x8F;      // nothing above U+10FFFF
    }
    else
        return 0;

    if (n - at < length)
        return 0;
    const auto b1 = static_cast<unsigned char> (text[at + 1]);
    if (b1 < lo || b1 > hi)
        return 0;
    for (size_t k = 2; k < length; ++k)
        if (! isContinuation (static_cast<unsigned char> (text[at + k])))
            return 0;
    return length;
}

std::string validUtf8 (const std::string& text)
{
    std::string out;
    out.reserve (text.size());
    for (size_t i = 0; i < text.size();)
    {
        const size_t length = utf8SequenceLength (text, i);
        if (length == 0)
        {
            out += replacementCharacter;
            ++i;
        }
        else
        {
            out.append (text, i, length);
            i += length;
        }
    }
    return out;
}
} // namespace Tunings
