/*
 * Parses scale text line by line through four states: description, note count, tones and trailing
 * lines. Comment lines are collected in any state and never advance it. Each tone line becomes a
 * ScaleStep that holds its pitch both in cents and as one plus octaves, the form the tuning table
 * adds up. Reading moves to the trailing state once the declared count is reached, so surplus
 * lines stay in the source text but add no steps.
 */
#include "ScaleText.h"

#include "TextLine.h"
#include "TextNumbers.h"
#include "TuningError.h"
#include "Utf8Text.h"

#include <cmath>
#include <sstream>

namespace Tunings
{
namespace
{
std::string trimSpacesAndTabs (const std::string& s)
{
    const auto first = s.find_first_not_of (" \t");
    // Without this return, an all-blank string would make substr throw for a start beyond the end.
    if (first == std::string::npos)
        return {};
    return s.substr (first, s.find_last_not_of (" \t") - first + 1);
}

enum class ScaleReadState { header, count, tones, trailing };
} // namespace

ScaleStep scaleStepFromLine (const std::string& line, int lineNumber)
{
    ScaleStep step;
    step.text = line;
    step.lineNumber = lineNumber;

    // Cutting the comment off first keeps a full stop inside it from turning a ratio into cents:
    // 3/2 ! 1.5 stays a ratio.
    const std::string tone = line.substr (0, line.find ('!'));
    if (tone.find ('.') != std::string::npos)
    {
        step.kind = 0;
        step.cents = leadingDouble (tone);
    }
    else
    {
        step.kind = 1;
        const auto slash = tone.find ('/');
        if (slash != std::string::npos)
        {
            step.ratioNumerator = leadingInt64 (tone.substr (0, slash));
            step.ratioDenominator = leadingInt64 (tone.substr (slash + 1));
        }
        else
        {
            step.ratioNumerator = leadingInt64 (tone);
            step.ratioDenominator = 1;
        }
        // This catches more than a written zero: a tone of blanks alone reads as numerator 0, and
        // 3/ has denominator 0.
        if (step.ratioNumerator == 0 || step.ratioDenominator == 0)
            throw TuningError ("Invalid tone in SCL file.Line " + std::to_string (lineNumber)
                               + ". Line is '" + validUtf8 (tone) + "'.");
        // Terms of opposite sign give NaN cents; the tuning state answers those keys safely.
        const double ratio = static_cast<double> (step.ratioNumerator) / static_cast<double> (step.ratioDenominator);
        // Dividing by ln 2 turns the natural logarithm into octaves: 3/2 gives about 701.955
        // cents, and value becomes about 1.58496.
        step.cents = std::log (ratio) * 1200.0 / 0.6931471805599453;
    }
    step.value = step.cents / 1200.0 + 1.0;
    return step;
}

ScaleDefinition scaleFromStream (std::istream& in)
{
    ScaleDefinition scale;
    std::string source;
    std::string line;
    int lineCount = 0;
    bool nameSeen = false;
    auto state = ScaleReadState::header;

    while (readTextLine (in, line))
    {
        source += line;
        source += '\n';
        ++lineCount;

        if (! line.empty() && line[0] == '!')
        {
            scale.comments.push_back (line);
            // Only the first comment line can name the scale. If it is blank after the mark, the
            // name stays empty and later comments are not tried.
            if (! nameSeen)
            {
                nameSeen = true;
                if (auto name = trimSpacesAndTabs (line.substr (1)); ! name.empty())
                    scale.name = std::move (name);
            }
            continue;
        }
        // Among the tones an empty line uses up no step. In the header state it becomes an empty
        // description, and in place of the count it reads as 0 and throws.
        if (line.empty() && state == ScaleReadState::tones)
        {
            scale.comments.emplace_back();
            continue;
        }

        switch (state)
        {
            case ScaleReadState::header:
                scale.description = line;
                state = ScaleReadState::count;
                break;
            case ScaleReadState::count:
                scale.noteCount = leadingInt (line);
                if (scale.noteCount < 1)
                    throw TuningError ("Invalid SCL note count.");
                state = ScaleReadState::tones;
                break;
            case ScaleReadState::tones:
                // Steps grow with the lines actually read, never by the count the text claims.
                scale.steps.push_back (scaleStepFromLine (line, lineCount));
                if (scale.steps.size() == static_cast<size_t> (scale.noteCount))
                    state = ScaleReadState::trailing;
                break;
            case ScaleReadState::trailing:
                break;
        }
    }

    if (state == ScaleReadState::header || state == ScaleReadState::count)
        throw TuningError ("Incomplete SCL content. Only able to read " + std::to_string (lineCount)
                           + " lines of data. Found content up to "
                           + (state == ScaleReadState::header ? "reading header." : "reading scale count."));
    // True only when the text ended among the tones, since the trailing state begins at the exact
    // count.
    if (scale.steps.size() < static_cast<size_t> (scale.noteCount))
        throw TuningError ("Read fewer notes than count in file. Count = " + std::to_string (scale.noteCount)
                           + " notes. Array size = " + std::to_string (scale.steps.size()));

    scale.sourceText = std::move (source);
    return scale;
}

ScaleDefinition scaleFromText (const std::string& text)
{
    std::istringstream in (text);
    ScaleDefinition scale = scaleFromStream (in);
    // Replaces any name taken from the first comment line.
    scale.name = "Scale from patch";
    return scale;
}
} // namespace Tunings
