#include "ShapeRowsSeen.h"

#include "ExtendedValues.h"

// Every row is compared, so no change can pass unseen (as one could through a fingerprint of
// them), and the differences gather into one word with no branch per row.
bool ShapeRowsSeen::changed (const int32_t* ext, int32_t activeUserWaveTable) noexcept
{
    uint32_t difference = static_cast<uint32_t> (activeUserWaveTable ^ userWaveTable);
    // Written out whole: three instructions a row, where the loop's counting doubled them.
#pragma GCC unroll 74
    for (int k = 0; k < kRows; ++k)
        difference |= static_cast<uint32_t> (xvalue::get (ext, xparam::W1 + k) ^ rows[k]);
    if (difference == 0 && seen)
        return false;
    for (int k = 0; k < kRows; ++k)
        rows[k] = xvalue::get (ext, xparam::W1 + k);
    userWaveTable = activeUserWaveTable;
    seen = true;
    return true;
}
