#pragma once

#include "engine/params/ExtendedParameters.h"

#include <cstdint>

// The live extended values are plain int32 arrays that the voices read by row, written by
// the threads that set parameters and read by the audio thread. Every processor access goes
// through these relaxed atomic loads and stores of one word, so no access tears or races.
namespace xvalue
{
inline int32_t get (const int32_t* values, int row) noexcept
{
    return __atomic_load_n (values + row, __ATOMIC_RELAXED);
}

inline void set (int32_t* values, int row, int32_t value) noexcept
{
    __atomic_store_n (values + row, value, __ATOMIC_RELAXED);
}

// A patch's values into the live ones, the wheel rows excepted: a new sound never moves the
// wheels (and the audio thread, reading along, never sees the patch's wheels).
inline void setPatchRows (int32_t* live, const int32_t* values) noexcept
{
    for (int row = 0; row < xparam::kNumPatchRows; ++row)
        set (live, row, values[row]);
}
} // namespace xvalue
