/*
 * Renders the header defaults as mapping text, using the classic locale so that no decimal comma
 * or digit grouping can enter sourceText.
 */
#include "KeyMap.h"

#include <locale>
#include <sstream>

namespace Tunings
{
KeyMap::KeyMap()
{
    std::ostringstream text;
    text.imbue (std::locale::classic());
    text << "! Default KBM file\n"
         << mapSize << '\n' << firstKey << '\n' << lastKey << '\n' << middleNote << '\n'
         << referenceKey << '\n' << referenceFrequency << '\n' << octaveDegree << '\n';
    sourceText = text.str();
}
} // namespace Tunings
