/*
 * Turns mapping text into a KeyMap with a small state machine: seven header lines in fixed order,
 * then one line per entry, then trailing text that is kept but not parsed. Before the trailing
 * part, a line is checked for foreign characters, converted to a number and stored in the field
 * the state names. The tests after the loop decide whether the text ended too early or gave the
 * wrong number of entries.
 */
#include "KeyMapText.h"

#include "TextLine.h"
#include "TextNumbers.h"
#include "TuningError.h"
#include "Utf8Text.h"

#include <sstream>

namespace Tunings
{
namespace
{
enum class MapReadState
{
    mapSize, firstKey, lastKey, middleNote, referenceKey, referenceFrequency, octaveDegree, entries, trailing
};

// Names the field still awaited when the text ends. Only header states reach it, because the
// caller throws for those alone, so the default case stands for octaveDegree.
const char* stateText (MapReadState s) noexcept
{
    switch (s)
    {
        case MapReadState::mapSize: return "map size.";
        case MapReadState::firstKey: return "first midi note.";
        case MapReadState::lastKey: return "last midi note.";
        case MapReadState::middleNote: return "scale zero note.";
        case MapReadState::referenceKey: return "scale reference note.";
        case MapReadState::referenceFrequency: return "scale reference frequency.";
        default: return "scale degree.";
    }
}

bool isAllowed (char c) noexcept
{
    return (c >= '0' && c <= '9') || c == ' ' || c == '.' || c == '\r' || c == '\n';
}

// Throws for an empty line or the first character outside digits, space and '.'. Testing
// stops at a NUL inside the line; an empty line reports NUL as its bad character.
void checkLine (const std::string& line, int lineNumber)
{
    size_t bad = std::string::npos;
    if (line.empty())
        bad = 0;
    else
        for (size_t i = 0; i < line.size() && line[i] != '\0'; ++i)
            if (! isAllowed (line[i]))
            {
                bad = i;
                break;
            }
    if (bad == std::string::npos)
        return;

    const char c = bad < line.size() ? line[bad] : '\0';
    std::string shown (1, c);
    if (static_cast<unsigned char> (c) >= 0x80)
    {
        // Quote the whole character a lead byte starts, so the message stays valid UTF-8.
        const size_t length = utf8SequenceLength (line, bad);
        shown = length > 0 ? line.substr (bad, length) : std::string (replacementCharacter);
    }
    // The code is shown as a signed byte, so byte 0xE9 appears as -23.
    throw TuningError ("Invalid line " + std::to_string (lineNumber) + ". line='" + validUtf8 (line)
                       + "'. Bad character is '" + shown + "/"
                       + std::to_string (static_cast<int> (static_cast<signed char> (c))) + "'");
}
} // namespace

KeyMap keyMapFromStream (std::istream& in)
{
    KeyMap map;
    std::string source;
    std::string line;
    int lineCount = 0;
    auto state = MapReadState::mapSize;

    while (readTextLine (in, line))
    {
        source += line;
        source += '\n';
        // Comment lines count too, so the number in an error message is the line's place in the
        // text.
        ++lineCount;

        if (! line.empty() && line[0] == '!')
            continue;
        // A lone x marks an unmapped key. It is replaced before the check, which would reject both
        // the letter and the minus sign; a typed -1 therefore throws.
        if (line == "x")
            line = "-1";
        else if (state != MapReadState::trailing)
            checkLine (line, lineCount);
        if (state == MapReadState::trailing)
            continue;

        // A line of spaces passes the check and reads as 0, while an empty line has already
        // thrown.
        const int asInt = leadingInt (line);
        switch (state)
        {
            case MapReadState::mapSize: map.mapSize = asInt; state = MapReadState::firstKey; break;
            case MapReadState::firstKey: map.firstKey = asInt; state = MapReadState::lastKey; break;
            case MapReadState::lastKey: map.lastKey = asInt; state = MapReadState::middleNote; break;
            case MapReadState::middleNote: map.middleNote = asInt; state = MapReadState::referenceKey; break;
            case MapReadState::referenceKey: map.referenceKey = asInt; state = MapReadState::referenceFrequency; break;
            case MapReadState::referenceFrequency:
                map.referenceFrequency = leadingDouble (line);
                // Keeps the ratio in step with the frequency just read: 440 Hz gives about 53.817,
                // whose base-2 logarithm is 69/12 = 5.75.
                map.referencePitch = map.referenceFrequency / keyZeroFrequency;
                state = MapReadState::octaveDegree;
                break;
            case MapReadState::octaveDegree:
                map.octaveDegree = asInt;
                // Size 0 has no entries, so all later lines are trailing text. A size of -1, from
                // x, goes on to the entries and is rejected after the loop.
                state = map.mapSize == 0 ? MapReadState::trailing : MapReadState::entries;
                break;
            case MapReadState::entries:
                // Entries grow with the lines actually read, never by the size the text claims.
                map.entries.push_back (asInt);
                if (map.entries.size() == static_cast<size_t> (map.mapSize) && map.mapSize > 0)
                    state = MapReadState::trailing;
                break;
            case MapReadState::trailing:
                break;
        }
    }

    // Ending among the entries is let through here, so that the count test below can report both
    // numbers.
    if (state != MapReadState::entries && state != MapReadState::trailing)
        throw TuningError ("Incomplete KBM stream. Only able to read " + std::to_string (lineCount)
                           + " lines. Read up to " + stateText (state));
    // The sign is tested first because the cast would turn a negative size into a huge count.
    if (map.mapSize < 0 || map.entries.size() != static_cast<size_t> (map.mapSize))
        throw TuningError ("Different number of keys than mapping file indicates. Count is "
                           + std::to_string (map.mapSize) + " and we parsed "
                           + std::to_string (map.entries.size()) + " keys.");

    map.sourceText = std::move (source);
    return map;
}

KeyMap keyMapFromText (const std::string& text)
{
    std::istringstream in (text);
    KeyMap map = keyMapFromStream (in);
    map.name = "Mapping from patch";
    return map;
}
} // namespace Tunings
