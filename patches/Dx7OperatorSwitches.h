#pragma once

#include <cstdint>

// The operator on/off mask of the DX7 (bit k = operator block k, so bit 0 is OP6 and bit 5
// is OP1; 63 = all on) and its text form, six '1'/'0' characters, OP6 first.

// Bit k is set when character k is '1'; any other character, or the end of a shorter text,
// counts as off.
uint8_t operatorMaskFromSwitches (const char* switches) noexcept;

// Character k = '0' + bit k of the mask, k = 0..5; `switches` must hold seven characters
// and is zero-terminated.
void operatorSwitchesFromMask (int mask, char* switches) noexcept;
