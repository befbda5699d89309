#include "engine/effects/FxLimiter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// A fresh limiter passes a signal below its ceiling unchanged from the first sample on, 32
// samples late; it does not fade the first notes of a new instance in over its release time.
TEST (FxLimiter, AFreshLimiterPassesQuietSoundAtUnity)
{
    const xdsp::FxLimiter::Settings settings { 1 << 24,                          // no pre-gain
                                               11877704,                         // -3 dB
                                               (1 << 30) / (48000 * 80 / 1000) }; // 80 ms
    xdsp::FxLimiter limiter;
    constexpr int n = 256;
    std::vector<int32_t> left (n, 1 << 22), right (n, -(1 << 22));  // 0.25, well below -3 dB
    limiter.process (left.data(), right.data(), n, settings, true);
    for (int i = 0; i < xdsp::FxLimiter::kLookAhead; ++i)
        ASSERT_EQ (left[static_cast<size_t> (i)], 0) << i;
    for (int i = xdsp::FxLimiter::kLookAhead; i < n; ++i)
    {
        ASSERT_EQ (left[static_cast<size_t> (i)], 1 << 22) << i;
        ASSERT_EQ (right[static_cast<size_t> (i)], -(1 << 22)) << i;
    }
}
