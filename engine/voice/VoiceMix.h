#pragma once

#include <cstdint>

// The voice's block sums over one 64-sample block, in two builds that give the same results
// bit for bit: plain C++ and AVX2 (see kernelchoice). No branches per sample in either.
struct VoiceMix
{
    // sumLeft[j] += clamp (left[j] >> 4, -2^26, 2^26) * leftGain >> 15 (64-bit product,
    // wrapping sum), and the same for the right; left and right may be the same block. An FM
    // note's output, brought down by 16 and limited to four times full scale, then panned.
    using AddNoteOutput = void (*) (int32_t* sumLeft, int32_t* sumRight, const int32_t* left, const int32_t* right,
                                    int32_t leftGain, int32_t rightGain) noexcept;
    // sum[j] = saturate (sum[j] + x[j]) on both sides.
    using AddSaturating = void (*) (int32_t* sumLeft, int32_t* sumRight, const int32_t* left, const int32_t* right) noexcept;
    // sum[j] = saturate (sum[j] + (x[j] * gain >> 15)) on both sides, gains 0..32768.
    using AddScaledSaturating = void (*) (int32_t* sumLeft, int32_t* sumRight, const int32_t* left, const int32_t* right,
                                          int32_t leftGain, int32_t rightGain) noexcept;
    // The largest |x[j]|, at most INT32_MAX.
    using Peak = int32_t (*) (const int32_t* x) noexcept;
    // x[j] = 0 (a few stores, not a string instruction with its start-up cost).
    using Clear = void (*) (int32_t* x) noexcept;

    AddNoteOutput addNoteOutput;
    AddSaturating addSaturating;
    AddScaledSaturating addScaledSaturating;
    Peak peak;
    Clear clear;

    static const VoiceMix& scalar() noexcept;
    // Null when the processor lacks AVX2.
    static const VoiceMix* avx2() noexcept;
    // The set kernelchoice picks.
    static const VoiceMix& active() noexcept;
};
