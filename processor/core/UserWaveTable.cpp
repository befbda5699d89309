/*
 * Turns 128 drawn points into the zero-mean table the engine plays, and supplies a sine as the
 * starting cycle.
 */
#include "UserWaveTable.h"

#include "engine/dsp/DspTables.h"
#include "engine/base/FixedPoint.h"

namespace userwave
{
void buildUserWaveTable (const int16_t* points, int32_t* target) noexcept
{
    // Adding kPoints keeps the index positive: i = -1 reads point 127, and 128 reads point 0.
    auto p = [points] (int i) { return static_cast<int64_t> (points[(i + kPoints) % kPoints]); };
    int64_t sum = 0;
    for (int i = 0; i < kPoints; ++i)
    {
        const int64_t a = p (i - 1), b = p (i), c = p (i + 1), d = p (i + 2);
        for (int k = 0; k < kPhases; ++k)
        {
            const auto& w = cubicWeights.w[k];
            // A Q15 weight times a 16-bit point, shifted right by 6, is Q24: 32767 becomes 32767 *
            // 512 = 16776704.
            const int64_t v = (w[0] * a + w[1] * b + w[2] * c + w[3] * d) >> 6;
            const int32_t s = static_cast<int32_t> (v < -fixed::kUnity ? -fixed::kUnity : (v > fixed::kUnity ? fixed::kUnity : v));
            target[kPhases * i + k] = s;
            sum += s;
        }
    }
    const auto mean = static_cast<int32_t> (sum / kTableSize);
    for (int i = 0; i < kTableSize; ++i)
        target[i] -= mean;
    // Copied after the mean is removed, or the wrap would jump.
    target[kTableSize] = target[0];
}

void fillSineUserWave (int16_t points[kPoints]) noexcept
{
    for (int i = 0; i < kPoints; ++i)
        points[i] = static_cast<int16_t> (xdsp::lfoSineTable[8 * i] >> 9);
}
} // namespace userwave
