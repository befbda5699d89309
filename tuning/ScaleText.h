#pragma once

#include "ScaleDefinition.h"

#include <istream>
#include <string>

namespace Tunings
{
// Reads Scala scale text (.scl). Throws TuningError with a message for the user when the
// text is not a scale.
ScaleDefinition scaleFromStream (std::istream& in);

// Reads scale text and names the scale "Scale from patch".
ScaleDefinition scaleFromText (const std::string& text);

// Reads one tone line: cents when the tone text (the line before its first '!') holds a '.',
// otherwise a ratio "n/d" or a whole number "n". Throws TuningError for a zero ratio term.
ScaleStep scaleStepFromLine (const std::string& line, int lineNumber);

// 12-tone equal temperament as scale text: 17 lines ended by LF, 248 characters.
inline constexpr char twelveToneEqualScaleText[] =
    "! 12 Tone Equal Temperament.scl\n"
    "!\n"
    "12 Tone Equal Temperament | ED2-12 - Equal division of harmonic 2 into 12 parts\n"
    " 12\n"
    "!\n"
    " 100.00000\n"
    " 200.00000\n"
    " 300.00000\n"
    " 400.00000\n"
    " 500.00000\n"
    " 600.00000\n"
    " 700.00000\n"
    " 800.00000\n"
    " 900.00000\n"
    " 1000.00000\n"
    " 1100.00000\n"
    " 2/1\n";
} // namespace Tunings
