/*
 * Takes bytes straight from the stream buffer to recognise every line end in one pass, and sets
 * the stream state itself for callers that loop on the result.
 */
#include "TextLine.h"

namespace Tunings
{
std::istream& readTextLine (std::istream& in, std::string& line)
{
    using Traits = std::istream::traits_type;
    line.clear();
    // The true argument keeps leading white space in the line.
    const std::istream::sentry ready (in, true); // sets failbit when the stream is not good
    if (! ready)
        return in;

    std::streambuf& buffer = *in.rdbuf();
    bool tookAny = false;
    for (;;)
    {
        const Traits::int_type c = buffer.sbumpc();
        if (Traits::eq_int_type (c, Traits::eof()))
        {
            // An unended last line sets eofbit alone, so the caller still gets it; the next call
            // fails in the sentry.
            in.setstate (tookAny ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit);
            break;
        }
        tookAny = true;
        if (c == '\n')
            break;
        if (c == '\r')
        {
            // Peeks first, so that a lone CR does not swallow the next line's first byte.
            if (buffer.sgetc() == '\n')
                buffer.sbumpc();
            break;
        }
        line.push_back (Traits::to_char_type (c));
    }
    return in;
}
} // namespace Tunings
