#pragma once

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
} // namespace xvalue
