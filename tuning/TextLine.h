#pragma once

#include <istream>
#include <string>

namespace Tunings
{
// Reads one line of scale or mapping text into `line`. LF, CR and CR LF each end one line;
// every other byte, NUL included, belongs to the line; a last line without an end is still
// read. The stream fails when no line was left.
std::istream& readTextLine (std::istream& in, std::string& line);
} // namespace Tunings
