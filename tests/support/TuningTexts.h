#pragma once

#include <string>

// Scale and key-mapping texts that the tuning, processor and plug-in tests and the tuning
// benchmark all read.
namespace audiotest
{
// Five notes in cents and ratios, and the cents of its degrees 0..5.
inline const std::string mixedScale = "! mixed.scl\n!\nCents and ratios\n 5\n!\n 150.0\n 5/4\n 498.5\n 3/2\n 2/1\n";
inline const double mixedCents[] = { 0.0, 150.0, 386.3137138648348, 498.5, 701.9550008653874, 1200.0 };

// Mappings of keys 0..127 around middle note 60 with key 69 at 440 Hz: twelve degrees a
// period, five degrees a period, and twelve entries whose period is degree 13 (no tuning can
// be built from it with a twelve-note scale).
inline const std::string twelveKeysAtA = "12\n0\n127\n60\n69\n440.0\n12\n0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n";
inline const std::string fiveKeysAtA = "5\n0\n127\n60\n69\n440.0\n5\n0\n1\n2\n3\n4\n";
inline const std::string octaveThirteen = "12\n0\n127\n60\n69\n440.0\n13\n0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n";
} // namespace audiotest
