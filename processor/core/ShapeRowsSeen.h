#pragma once

#include "engine/params/ExtendedParameters.h"

#include <cstdint>

// The extended rows that shape notes (W1 through MFB) and the active user-wave table as the
// audio thread last saw them, to tell at a block start whether the voice data must follow.
// Audio thread only.
class ShapeRowsSeen
{
public:
    static constexpr int kRows = xparam::MFB - xparam::W1 + 1;

    // True when any row or the table differs from what was seen last (always, the first
    // time); what is read now becomes what was seen. The rows are read with relaxed loads.
    bool changed (const int32_t* extendedParameters, int32_t activeUserWaveTable) noexcept;

private:
    int32_t rows[kRows] {};
    int32_t userWaveTable = 0;
    bool seen = false;
};
