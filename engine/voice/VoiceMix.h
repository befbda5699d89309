#pragma once

#include "engine/base/FixedPoint.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

    AddNoteOutput addNoteOutput;
    AddSaturating addSaturating;
    AddScaledSaturating addScaledSaturating;
    Peak peak;

    static const VoiceMix& scalar() noexcept;
    // Null when the processor lacks AVX2.
    static const VoiceMix* avx2() noexcept;
    // The set kernelchoice picks.
    static const VoiceMix& active() noexcept;
};

// Clears one 64-sample block (any alignment) with sixteen 16-byte stores (every x86-64 has
// SSE2), written out: the compiler turns a loop of them back into a string instruction,
// whose start-up cost showed in the profile.
inline void clearVoiceBlock (int32_t* block) noexcept
{
#if defined(__SSE2__)
    static_assert (fixed::kBlockSize == 64, "sixteen stores of four samples");
    auto* b = reinterpret_cast<__m128i*> (block);
    const __m128i z = _mm_setzero_si128();
    _mm_storeu_si128 (b + 0, z);
    _mm_storeu_si128 (b + 1, z);
    _mm_storeu_si128 (b + 2, z);
    _mm_storeu_si128 (b + 3, z);
    _mm_storeu_si128 (b + 4, z);
    _mm_storeu_si128 (b + 5, z);
    _mm_storeu_si128 (b + 6, z);
    _mm_storeu_si128 (b + 7, z);
    _mm_storeu_si128 (b + 8, z);
    _mm_storeu_si128 (b + 9, z);
    _mm_storeu_si128 (b + 10, z);
    _mm_storeu_si128 (b + 11, z);
    _mm_storeu_si128 (b + 12, z);
    _mm_storeu_si128 (b + 13, z);
    _mm_storeu_si128 (b + 14, z);
    _mm_storeu_si128 (b + 15, z);
#else
    for (int j = 0; j < fixed::kBlockSize; ++j)
        block[j] = 0;
#endif
}
