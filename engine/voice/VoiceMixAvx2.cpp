#include "VoiceMix.h"

#include "engine/base/FixedPoint.h"
#include "engine/base/KernelChoice.h"

// The AVX2 build of the voice's block sums; only the functions marked for AVX2 use it, and
// only when the processor has it.
#if defined(__x86_64__) || defined(__i386__)

#include "engine/base/Avx2Lanes.h"

#define KOVRA_AVX2_TARGET __attribute__ ((target ("avx2")))
#define KOVRA_AVX2 KOVRA_AVX2_TARGET __attribute__ ((always_inline)) inline

namespace
{
constexpr int kBlock = fixed::kBlockSize;

KOVRA_AVX2 __m256i load (const int32_t* p) noexcept
{
    return _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (p));
}

KOVRA_AVX2 void store (int32_t* p, __m256i v) noexcept
{
    _mm256_storeu_si256 (reinterpret_cast<__m256i*> (p), v);
}

// a + b held to the int32 range: where both have one sign and the wrapped sum the other, the
// sum is the limit of a's sign.
KOVRA_AVX2 __m256i addSaturate (__m256i a, __m256i b) noexcept
{
    const __m256i sum = _mm256_add_epi32 (a, b);
    const __m256i overflow = _mm256_andnot_si256 (_mm256_xor_si256 (a, b), _mm256_xor_si256 (a, sum));
    const __m256i limit = _mm256_xor_si256 (_mm256_srai_epi32 (a, 31), _mm256_set1_epi32 (INT32_MAX));
    return _mm256_blendv_epi8 (sum, limit, _mm256_srai_epi32 (overflow, 31));
}

KOVRA_AVX2 __m256i noteSample (__m256i x) noexcept
{
    const __m256i s = _mm256_srai_epi32 (x, 4);
    return _mm256_min_epi32 (_mm256_max_epi32 (s, _mm256_set1_epi32 (-(1 << 26))), _mm256_set1_epi32 (1 << 26));
}

KOVRA_AVX2_TARGET void addNoteOutput (int32_t* sumLeft, int32_t* sumRight, const int32_t* left, const int32_t* right,
                                      int32_t leftGain, int32_t rightGain) noexcept
{
    const __m256i gl = _mm256_set1_epi32 (leftGain);
    const __m256i gr = _mm256_set1_epi32 (rightGain);
    for (int j = 0; j < kBlock; j += 8)
    {
        store (sumLeft + j, _mm256_add_epi32 (load (sumLeft + j), avx2lanes::mulShift<15> (noteSample (load (left + j)), gl)));
        store (sumRight + j, _mm256_add_epi32 (load (sumRight + j), avx2lanes::mulShift<15> (noteSample (load (right + j)), gr)));
    }
}

KOVRA_AVX2_TARGET void addSaturating (int32_t* sumLeft, int32_t* sumRight, const int32_t* left, const int32_t* right) noexcept
{
    for (int j = 0; j < kBlock; j += 8)
    {
        store (sumLeft + j, addSaturate (load (sumLeft + j), load (left + j)));
        store (sumRight + j, addSaturate (load (sumRight + j), load (right + j)));
    }
}

// With gains of at most 32768 the scaled term fits 32 bits, so the 64-bit sum of the plain
// build saturates as a 32-bit one does.
KOVRA_AVX2_TARGET void addScaledSaturating (int32_t* sumLeft, int32_t* sumRight, const int32_t* left, const int32_t* right,
                                            int32_t leftGain, int32_t rightGain) noexcept
{
    const __m256i gl = _mm256_set1_epi32 (leftGain);
    const __m256i gr = _mm256_set1_epi32 (rightGain);
    for (int j = 0; j < kBlock; j += 8)
    {
        store (sumLeft + j, addSaturate (load (sumLeft + j), avx2lanes::mulShift<15> (load (left + j), gl)));
        store (sumRight + j, addSaturate (load (sumRight + j), avx2lanes::mulShift<15> (load (right + j), gr)));
    }
}

// |x| as an unsigned word is exact for every int32, INT32_MIN included (2^31).
KOVRA_AVX2_TARGET int32_t peak (const int32_t* x) noexcept
{
    __m256i m = _mm256_setzero_si256();
    for (int j = 0; j < kBlock; j += 8)
        m = _mm256_max_epu32 (m, _mm256_abs_epi32 (load (x + j)));
    m = _mm256_max_epu32 (m, _mm256_permute2x128_si256 (m, m, 1));
    m = _mm256_max_epu32 (m, _mm256_shuffle_epi32 (m, 0x4E));
    m = _mm256_max_epu32 (m, _mm256_shuffle_epi32 (m, 0xB1));
    const auto p = static_cast<uint32_t> (_mm256_cvtsi256_si32 (m));
    return static_cast<int32_t> (p > INT32_MAX ? INT32_MAX : p);
}

constexpr VoiceMix kAvx2 { addNoteOutput, addSaturating, addScaledSaturating, peak };
} // namespace

const VoiceMix* VoiceMix::avx2() noexcept
{
    return kernelchoice::cpuHasAvx2() ? &kAvx2 : nullptr;
}

#else

const VoiceMix* VoiceMix::avx2() noexcept
{
    return nullptr;
}

#endif
