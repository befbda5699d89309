#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tunings
{
// One tone of a scale, as read from one line of scale text.
struct ScaleStep
{
    int kind = 1;                 // 0 = given in cents, 1 = given as a ratio
    double cents = 0.0;           // above the scale root
    int64_t ratioDenominator = 1; // 1 and 1 for a tone given in cents
    int64_t ratioNumerator = 1;
    std::string text = "1/1";     // the whole line, its comment included
    double value = 1.0;           // cents / 1200 + 1: one plus the distance from the root in octaves
    int lineNumber = 0;           // counting from 1
};

// A parsed scale. The root (0 cents) is implicit; the last step is the period at whose
// distance the scale repeats.
struct ScaleDefinition
{
    std::string name;
    std::string description;
    std::string sourceText;           // every line read, each followed by one line feed
    int noteCount = 0;                // at least 1 in every scale read from text
    std::vector<ScaleStep> steps;     // exactly noteCount of them after a successful read
    std::vector<std::string> comments; // comment lines whole, "" for each empty line among the tones
};
} // namespace Tunings
