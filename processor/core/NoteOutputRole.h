#pragma once

#include <cstdint>

// Whether operator n (1..6) of the live sound plays into the note output, the one question
// the EASY macros, the block controls and the editor ask: in matrix mode (MXON) when its
// matrix output MOn is not 0, otherwise when the DX7 algorithm (0..31, masked) routes it
// there. Any thread: the extended values are read one word each. Out-of-range n is not.
bool reachesNoteOutput (int algorithm, const int32_t* extendedParameters, int n) noexcept;
