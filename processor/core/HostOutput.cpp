#include "HostOutput.h"

#include "engine/base/FixedPoint.h"

namespace hostoutput
{
int32_t writeHostOutput (const int32_t* left, const int32_t* right, int32_t n, float* out0, float* out1,
                         int16_t* scope, int32_t scopeIndex) noexcept
{
    constexpr float scale = 1.0f / 16777216.0f;
    int32_t w = scopeIndex & (kScopeSize - 1);
    for (int32_t i = 0; i < n; ++i)
    {
        const int32_t l = fixed::clampInt (left[i], -kLimit, kLimit);
        const int32_t r = fixed::clampInt (right[i], -kLimit, kLimit);
        if (out1 != nullptr)
        {
            out0[i] = static_cast<float> (l) * scale;
            out1[i] = static_cast<float> (r) * scale;
        }
        else
        {
            out0[i] = static_cast<float> ((l >> 1) + (r >> 1)) * scale;
        }
        __atomic_store_n (scope + w, static_cast<int16_t> (fixed::clampInt ((l + r) >> 10, -32767, 32767)), __ATOMIC_RELAXED);
        w = (w + 1) & (kScopeSize - 1);
    }
    return w;
}
} // namespace hostoutput
