#pragma once

#include <cmath>
#include <cstdint>

// The host's tempo as the engine counts it: tenths of a beat per minute. A host may report
// anything (NaN, infinity, 0, absurd values); none of it reaches the integer conversion
// unclamped. NaN and infinities keep the previous value, 0 and below give 0 (no tempo: the
// users fall back to their own default), and tempos are limited to 1000 BPM.
inline int32_t tempoToBpm10 (double bpm, int32_t previous) noexcept
{
    constexpr double maxBpm = 1000.0;
    if (! std::isfinite (bpm))
        return previous;
    if (bpm <= 0.0)
        return 0;
    return static_cast<int32_t> ((bpm < maxBpm ? bpm : maxBpm) * 10.0);
}
