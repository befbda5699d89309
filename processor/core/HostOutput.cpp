#include "HostOutput.h"

#include "engine/base/FixedPoint.h"

#include <algorithm>

namespace hostoutput
{
namespace
{
constexpr float kScale = 1.0f / 16777216.0f;

// Samples that lie before the scope ring's end, in loops without branches the compiler can
// turn into vector code. The scope's samples are relaxed stores: the editor reads the ring on
// the message thread while the audio thread writes it.
void writePiece (const int32_t* left, const int32_t* right, int32_t n, float* out0, float* out1, int16_t* scope) noexcept
{
    for (int32_t i = 0; i < n; ++i)
    {
        const int32_t l = fixed::clampInt (left[i], -kLimit, kLimit);
        const int32_t r = fixed::clampInt (right[i], -kLimit, kLimit);
        __atomic_store_n (scope + i, static_cast<int16_t> (fixed::clampInt ((l + r) >> 10, -32767, 32767)), __ATOMIC_RELAXED);
    }
    if (out1 != nullptr)
        for (int32_t i = 0; i < n; ++i)
        {
            out0[i] = static_cast<float> (fixed::clampInt (left[i], -kLimit, kLimit)) * kScale;
            out1[i] = static_cast<float> (fixed::clampInt (right[i], -kLimit, kLimit)) * kScale;
        }
    else
        for (int32_t i = 0; i < n; ++i)
        {
            const int32_t l = fixed::clampInt (left[i], -kLimit, kLimit);
            const int32_t r = fixed::clampInt (right[i], -kLimit, kLimit);
            out0[i] = static_cast<float> ((l >> 1) + (r >> 1)) * kScale;
        }
}
} // namespace

int32_t writeHostOutput (const int32_t* left, const int32_t* right, int32_t n, float* out0, float* out1,
                         int16_t* scope, int32_t scopeIndex) noexcept
{
    int32_t w = scopeIndex & (kScopeSize - 1);
    for (int32_t start = 0; start < n;)
    {
        const int32_t count = std::min (n - start, kScopeSize - w);
        writePiece (left + start, right + start, count, out0 + start, out1 != nullptr ? out1 + start : nullptr, scope + w);
        start += count;
        w = (w + count) & (kScopeSize - 1);
    }
    return w;
}
} // namespace hostoutput
