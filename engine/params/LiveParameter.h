#pragma once

#include "ExtendedParameters.h"

#include <cstdint>

// One read of a live extended value: other threads write the values while the audio thread
// renders, so each is read as one relaxed atomic word, and it is clamped to its row's range
// so that whatever a state, a file or a host left there never indexes outside a table.
// A null value array reads the row's default.
inline int32_t readLiveParameter (const int32_t* values, int row) noexcept
{
    const ExtendedParameterInfo& info = extendedParameterTable[row];
    if (values == nullptr)
        return info.defaultValue;
    const int32_t v = __atomic_load_n (values + row, __ATOMIC_RELAXED);
    return v < info.minValue ? info.minValue : (v > info.maxValue ? info.maxValue : v);
}

// A live value that selects a mode (a wave, a filter type): read unclamped, so that a value
// outside the row falls back to the mode's own default instead of becoming the last mode.
inline int32_t readLiveSelector (const int32_t* values, int row) noexcept
{
    if (values == nullptr)
        return extendedParameterTable[row].defaultValue;
    return __atomic_load_n (values + row, __ATOMIC_RELAXED);
}
