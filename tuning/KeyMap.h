#pragma once

#include <string>
#include <vector>

namespace Tunings
{
// A keyboard mapping: which key plays which scale degree, and which key sounds at which
// frequency. The default maps every key to one scale step with key 60 at 261.626 Hz.
struct KeyMap
{
    KeyMap();

    int mapSize = 0;      // entries in one mapping period; 0 = every key one scale step
    int firstKey = 0;     // read and kept; the tuning table does not use it
    int lastKey = 127;    // read and kept; the tuning table does not use it
    int middleNote = 60;  // the key on which entry 0 (the scale root) lies
    int referenceKey = 60;
    double referenceFrequency = 261.62556530059874; // Hz; 440 * 2^(-9/12)
    double referencePitch = 32.0;                   // referenceFrequency / frequency of key 0
    int octaveDegree = 0;                           // 0 = none given
    std::vector<int> entries;                       // scale degree per key of a period; -1 = unmapped
    std::string sourceText;                         // every line read, each followed by one line feed
    std::string name;
};

// Frequency of key 0 in 12-tone equal temperament with key 69 at 440 Hz: the base of every
// frequency of the tuning table.
inline constexpr double keyZeroFrequency = 8.17579891564371;
} // namespace Tunings
