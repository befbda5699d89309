/*
 * Parses the text forms found in stored state and settings: numbers, controller assignments and
 * JUCE-style base64 blocks, and checks XML text for nesting depth, a closing tag and valid UTF-8.
 * The number readers share one integer scanner that reports how much it used, which lets a list of
 * fields be read one after another. Malformed input yields a fallback, a zero or false. No state
 * is kept between calls.
 */
#include "StateText.h"

#include "tuning/Utf8Text.h"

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
    // One above the int32 maximum, so that -2147483648 is still reached exactly. Once v is at or
    // past this limit further digits are consumed but not added, which keeps v far inside int64:
    // "99999999999" stops at 9999999999 and saturates to 2147483647.
    constexpr int64_t limit = int64_t { std::numeric_limits<int32_t>::max() } + 1;
    while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9')
    {
        if (v < limit)
            v = v * 10 + (rest[i] - '0');
        ++i;
    }
    // A lone sign or no digits at all leaves value as the caller set it.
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

// Values of the base64 characters in JUCE's alphabet ".A-Za-z0-9+", -1 for a character
// JUCE skips. JUCE maps the codes between those of the alphabet to 0, so they count as 0.
struct Base64Values
{
    int8_t value[256];
};

constexpr Base64Values makeBase64Values() noexcept
{
    Base64Values t {};
    for (int c = 0; c < 256; ++c)
    {
        int v = -1;
        // The whole span from '+' to 'z' starts at 0, and the tests below overwrite the real
        // characters. The '.' keeps this 0, which is its proper value.
        if (c >= 43 && c < 43 + 80)
            v = 0;
        if (c == '+')
            v = 63;
        if (c >= '0' && c <= '9')
            v = 53 + (c - '0');
        if (c >= 'A' && c <= 'Z')
            v = 1 + (c - 'A');
        if (c >= 'a' && c <= 'z')
            v = 27 + (c - 'a');
        t.value[c] = static_cast<int8_t> (v);
    }
    return t;
}

constexpr Base64Values base64Values = makeBase64Values();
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
    // The sign was taken off by hand because from_chars accepts no leading plus. A second sign is
    // refused here, since from_chars would take a minus and read "+-5" as -5.
    if (rest.empty() || rest[0] == '+' || rest[0] == '-')
        return fallback;
    double value = 0.0;
    const auto result = std::from_chars (rest.data(), rest.data() + rest.size(), value, std::chars_format::general);
    // In this case from_chars leaves value unchanged, so the sign of the exponent decides:
    // "1e-999" gives 0 and "1e999" gives infinity.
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
    // Reading stops at the first field that is missing, and the remaining ones stay 0. "64 1 0 1"
    // gives range 64 with pitch and egBias on and amp off.
    for (int32_t& field : fields)
    {
        const size_t used = readInt (text, field);
        if (used == 0)
            break;
        text.remove_prefix (used);
    }
    ControllerAssignmentValues a;
    // A range outside 0..127 becomes 0 rather than the nearest bound.
    a.range = fields[0] >= 0 && fields[0] <= 127 ? fields[0] : 0;
    a.pitch = fields[1] != 0;
    a.amp = fields[2] != 0;
    a.egBias = fields[3] != 0;
    return a;
}

// Scans the text once without recursion, so deep nesting cannot exhaust the stack here. It does
// not check that tags match.
bool elementDepthWithin (std::string_view xml, int limit) noexcept
{
    const size_t n = xml.size();
    // An unterminated construct runs to the end of the text, which ends the scan.
    auto skipPast = [&xml, n] (size_t from, std::string_view end) {
        const size_t at = xml.find (end, from);
        return at == std::string_view::npos ? n : at + end.size();
    };
    int depth = 0;
    size_t i = 0;
    while (i < n)
    {
        if (xml[i] != '<')
        {
            ++i;
            continue;
        }
        const std::string_view rest = xml.substr (i);
        // Comments and CDATA are tested before the general "<!" case because their content may
        // hold a '>' that does not end them.
        if (rest.substr (0, 4) == "<!--")
            i = skipPast (i + 4, "-->");
        else if (rest.substr (0, 9) == "<![CDATA[")
            i = skipPast (i + 9, "]]>");
        else if (rest.size() > 1 && (rest[1] == '?' || rest[1] == '!'))
            i = skipPast (i + 2, ">");
        else if (rest.size() > 1 && rest[1] == '/')
        {
            --depth;
            i = skipPast (i + 2, ">");
        }
        else
        {
            // A self-closing element counts until its end is seen, so "<a><b/></a>" needs a limit
            // of at least 2.
            if (++depth > limit)
                return false;
            // A '>' inside a quoted attribute value does not end the tag.
            char quote = 0;
            for (++i; i < n; ++i)
            {
                const char c = xml[i];
                if (quote != 0)
                {
                    if (c == quote)
                        quote = 0;
                }
                else if (c == '"' || c == '\'')
                {
                    quote = c;
                }
                else if (c == '>')
                {
                    if (xml[i - 1] == '/')
                        --depth;
                    break;
                }
            }
            ++i;
        }
    }
    return true;
}

bool endsWithTag (std::string_view xml) noexcept
{
    size_t n = xml.size();
    while (n > 0 && (xml[n - 1] == '\0' || isBlank (xml[n - 1])))
        --n;
    return n > 0 && xml[n - 1] == '>';
}

bool isWellFormedUtf8 (std::string_view text) noexcept
{
    // Only the text before the first NUL is checked.
    for (size_t at = 0; at < text.size() && text[at] != '\0';)
    {
        const size_t n = Tunings::utf8SequenceLength (text, at);
        if (n == 0)
            return false;
        at += n;
    }
    return true;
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
        if (base64Values.value[static_cast<unsigned char> (c)] >= 0)
            bits += 6;
    // The declared size is compared with the bits present before anything is allocated, so a false
    // size cannot request a huge block. Three bytes need 24 bits, that is four characters.
    const uint64_t size = static_cast<uint64_t> (declared);
    if (size > bits / 8)
        return false;

    // Six bits per character, the lowest bit of each byte first.
    std::vector<uint8_t> block (static_cast<size_t> (size), 0);
    uint32_t pending = 0;
    int pendingBits = 0;
    size_t written = 0;
    for (const char c : characters)
    {
        if (written == block.size())
            break;
        const int v = base64Values.value[static_cast<unsigned char> (c)];
        if (v < 0)
            continue;
        // At most 7 bits are left over before a character is added, so one character completes at
        // most one byte. "AB" has the values 1 and 2: 1 | 2 << 6 is 129, which is stored, and four
        // zero bits remain.
        pending |= static_cast<uint32_t> (v) << pendingBits;
        pendingBits += 6;
        if (pendingBits >= 8)
        {
            block[written++] = static_cast<uint8_t> (pending & 0xFF);
            pending >>= 8;
            pendingBits -= 8;
        }
    }
    // The output is replaced only on success; every failure above leaves it as it was.
    out = std::move (block);
    return true;
}
} // namespace statetext
