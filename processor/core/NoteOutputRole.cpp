/*
 * Answers from the matrix output level or the algorithm routing, whichever mode is on.
 */
#include "NoteOutputRole.h"

#include "ExtendedValues.h"
#include "engine/dx7/Algorithms.h"

bool reachesNoteOutput (int algorithm, const int32_t* ext, int n) noexcept
{
    if (n < 1 || n > algo::kNumOperators)
        return false;
    if (xvalue::get (ext, xparam::MXON) != 0)
        return xvalue::get (ext, xparam::MO1 + n - 1) != 0;
    // Operators count backwards here: n = 6 passes 0, n = 1 passes 5.
    return writesNoteOutput (algorithm & 31, algo::kNumOperators - n);
}
