/*
 * Converts between the operator mask and its text; mask 1 gives "100000", which reads back as 1.
 */
#include "Dx7OperatorSwitches.h"

uint8_t operatorMaskFromSwitches (const char* switches) noexcept
{
    unsigned mask = 0;
    for (int k = 0; k < 6 && switches[k] != 0; ++k)  // a short text leaves the rest off
        if (switches[k] == '1')
            mask |= 1u << k;
    return static_cast<uint8_t> (mask);
}

void operatorSwitchesFromMask (int mask, char* switches) noexcept
{
    // Bits above 5 are dropped, so mask 64 writes six zeros.
    for (int k = 0; k < 6; ++k)
        switches[k] = static_cast<char> ('0' + ((static_cast<unsigned> (mask) >> k) & 1u));
    switches[6] = 0;
}
