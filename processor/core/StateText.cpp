#include "StateText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace statetext
{
namespace
{
bool isBlank (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view skipBlanks (std::string_view text) noexcept
{
    size_t i = 0;
    while (i < text.size() && isBlank (text[i]))
        ++i;
    return text.substr (i);
}

// Reads one integer as "%d" does from the start of text; returns the characters used (0
// when there is no number). Values beyond int32 saturate.
size_t readInt (std::string_view text, int32_t& value) noexcept
{
    const std::string_view rest = skipBlanks (text);
    const size_t skipped = text.size() - rest.size();
    size_t i = 0;
    bool negative = false;
    if (i < rest.size() && (rest[i] == '-' || rest[i] == '+'))
        negative = rest[i++] == '-';
    const size_t digitsStart = i;
    int64_t v = 0;
    constexpr int64_t limit = int64_t { std::numeric_limits<int32_t>::max() } + 1;
    while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9')
    {
        if (v < limit)
            v = v * 10 + (rest[i] - '0');
        ++i;
    }
    if (i == digitsStart)
        return 0;
    if (negative)
        v = -v;
    if (v > std::numeric_limits<int32_t>::max())
        v = std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min())
        v = std::numeric_limits<int32_t>::min();
    value = static_cast<int32_t> (v);
    return skipped + i;
}

// Value of a base64 character in JUCE's alphabet ".A-Za-z0-9+", or -1 for a character JUCE
// skips. JUCE maps the characters between those of the alphabet to 0, so they count as 0.
int base64Value (unsigned char c) noexcept
{
    if (c < 43 || c >= 43 + 80)
        return -1;
    if (c == '+')
        return 63;
    if (c == '.')
        return 0;
    if (c >= '0' && c <= '9')
        return 53 + (c - '0');
    if (c >= 'A' && c <= 'Z')
        return 1 + (c - 'A');
    if (c >= 'a' && c <= 'z')
        return 27 + (c - 'a');
    return 0;
}
} // namespace

int32_t parseInt (std::string_view text) noexcept
{
    int32_t value = 0;
    readInt (text, value);
    return value;
}

double parseDouble (std::string_view text, double fallback) noexcept
{
    std::string_view rest = skipBlanks (text);
    bool negative = false;
    if (! rest.empty() && (rest[0] == '+' || rest[0] == '-'))
    {
        negative = rest[0] == '-';
        rest.remove_prefix (1);
    }
    if (rest.empty() || rest[0] == '+' || rest[0] == '-')
        return fallback;
    double value = 0.0;
    const auto result = std::from_chars (rest.data(), rest.data() + rest.size(), value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range)
    {
        // Too large or too small for a double: what it means is still plain.
        size_t e = 0;
        while (e < rest.size() && rest[e] != 'e' && rest[e] != 'E')
            ++e;
        const bool tiny = e + 1 < rest.size() && rest[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    else if (result.ec != std::errc())
    {
        return fallback;
    }
    return negative ? -value : value;
}

ControllerAssignmentValues parseControllerAssignment (std::string_view text) noexcept
{
    int32_t fields[4] {};
    for (int32_t& field : fields)
    {
        const size_t used = readInt (text, field);
        if (used == 0)
            break;
        text.remove_prefix (used);
    }
    ControllerAssignmentValues a;
    a.range = fields[0] >= 0 && fields[0] <= 127 ? fields[0] : 0;
    a.pitch = fields[1] != 0;
    a.amp = fields[2] != 0;
    a.egBias = fields[3] != 0;
    return a;
}

bool decodeBase64Block (std::string_view text, std::vector<uint8_t>& out)
{
    const size_t dot = text.find ('.');
    if (dot == std::string_view::npos)
        return false;
    // JUCE reads the size as its integer prefix: "12abc" is 12, no digits is 0.
    const int32_t declared = parseInt (text.substr (0, dot));
    if (declared < 0)
        return false;

    const std::string_view characters = text.substr (dot + 1);
    uint64_t bits = 0;
    for (const char c : characters)
        if (base64Value (static_cast<unsigned char> (c)) >= 0)
            bits += 6;
    const uint64_t size = static_cast<uint64_t> (declared);
    if (size > bits / 8)
        return false;

    std::vector<uint8_t> block (static_cast<size_t> (size), 0);
    uint64_t position = 0;  // bit position, lowest bit of each byte first
    for (const char c : characters)
    {
        const int v = base64Value (static_cast<unsigned char> (c));
        if (v < 0)
            continue;
        for (int k = 0; k < 6; ++k)
        {
            const uint64_t bit = position + static_cast<uint64_t> (k);
            if ((bit >> 3) < size && ((v >> k) & 1) != 0)
                block[static_cast<size_t> (bit >> 3)] = static_cast<uint8_t> (block[static_cast<size_t> (bit >> 3)] | (1u << (bit & 7)));
        }
        position += 6;
        if ((position >> 3) >= size)
            break;
    }
    out = std::move (block);
    return true;
}
} // namespace statetext
