#pragma once

#include "engine/dsp/DspTables.h"

#include <cstdint>

// Where one of n unison copies (FM notes or FMX layers) sits: its stereo position, its
// pitch offset and its pan gains. Copy 0 sits furthest left and lowest.
struct UnisonPlacement
{
    int32_t position = xdsp::kPanCentre; // 0 (left) .. 1024 (right)
    int32_t offset = 0;                  // pitch offset in 1/16 cent, vibrato included
    int32_t leftGain = 32768;            // Q15, pan law times the unison gain
    int32_t rightGain = 32768;
};

// Q15 gain of n copies, round(32768 / sqrt(n)), so the sum keeps its loudness.
inline constexpr int32_t unisonGain[9] = { 32768, 32768, 23170, 18919, 16384, 14654, 13377, 12385, 11585 };

// Copy i of n (1..8, clamped) at unison width 0..100 and detune 0..100 cents (both clamped
// by the caller's parameter reads), plus the block's vibrato offset vib (1/16 cent).
inline UnisonPlacement placeUnisonCopy (int32_t i, int32_t n, int32_t width, int32_t detune, int32_t vibrato) noexcept
{
    n = n < 1 ? 1 : (n > 8 ? 8 : n);
    UnisonPlacement p;
    if (n == 1)
    {
        p.offset = vibrato;
    }
    else
    {
        const int32_t spread = 2 * i - n + 1;
        const int32_t w = (width << 9) / 100;
        int32_t position = (spread * w) / (n - 1) + xdsp::kPanCentre;
        p.position = position < 0 ? 0 : (position > 1024 ? 1024 : position);
        p.offset = (spread * 8 * detune) / (n - 1) + vibrato;
    }
    p.leftGain = static_cast<int32_t> ((static_cast<int64_t> (xdsp::panLawTable[1024 - p.position]) * unisonGain[n]) >> 15);
    p.rightGain = static_cast<int32_t> ((static_cast<int64_t> (xdsp::panLawTable[p.position]) * unisonGain[n]) >> 15);
    return p;
}
