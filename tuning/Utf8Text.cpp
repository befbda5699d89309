/*
 * Steps through UTF-8 text one sequence at a time. validUtf8 asks utf8SequenceLength at each
 * position, where the lead byte sets the length and narrows the range of the second byte.
 */
#include "Utf8Text.h"

namespace Tunings
{
namespace
{
bool isContinuation (unsigned char c) noexcept { return (c & 0xC0) == 0x80; }
} // namespace

size_t utf8SequenceLength (std::string_view text, size_t at) noexcept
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

    // The subtraction cannot wrap, because at < n was checked above. This test also keeps the
    // reads of the later bytes inside the text.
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

std::string validUtf8 (std::string_view text)
{
    std::string out;
    out.reserve (text.size());
    for (size_t i = 0; i < text.size();)
    {
        const size_t length = utf8SequenceLength (text, i);
        if (length == 0)
        {
            // A bad byte costs a single step, so reading resumes at the very next byte: in E2 82
            // 41 the E2 and the 82 each give a replacement and the 41 is kept.
            out += replacementCharacter;
            ++i;
        }
        else
        {
            out.append (text.data() + i, length);
            i += length;
        }
    }
    return out;
}
} // namespace Tunings
