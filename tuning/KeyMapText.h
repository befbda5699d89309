#pragma once

#include "KeyMap.h"

#include <istream>
#include <string>

namespace Tunings
{
// Reads Scala keyboard-mapping text (.kbm). Throws TuningError with a message for the user
// when the text is not a mapping.
KeyMap keyMapFromStream (std::istream& in);

// Reads mapping text and names the mapping "Mapping from patch".
KeyMap keyMapFromText (const std::string& text);
} // namespace Tunings
