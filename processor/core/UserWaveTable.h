#pragma once

#include <cstdint>

// Operator wave 26 plays a cycle the user draws as 128 points. The engine reads it as a
// 2048-sample Q24 table like the built-in waves; each point becomes 16 samples by a
// Catmull-Rom cubic through its neighbours (the cycle wraps).
namespace userwave
{
constexpr int kPoints = 128;
constexpr int kTableSize = 2048;
constexpr int kTablePoints = kTableSize + 1;  // sample 2048 repeats sample 0
constexpr int kPhases = kTableSize / kPoints;

// Q15 Catmull-Rom weights of the four neighbours p(i-1), p(i), p(i+1), p(i+2) at t = k/16.
// Exact integers: times 32768 the polynomials of t = k/16 have integer coefficients in k.
struct CubicWeights
{
    int32_t w[kPhases][4];
};

constexpr CubicWeights makeCubicWeights() noexcept
{
    CubicWeights table {};
    for (int32_t k = 0; k < kPhases; ++k)
    {
        const int32_t k2 = k * k;
        const int32_t k3 = k2 * k;
        table.w[k][0] = -4 * k3 + 128 * k2 - 1024 * k;
        table.w[k][1] = 12 * k3 - 320 * k2 + 32768;
        table.w[k][2] = -12 * k3 + 256 * k2 + 1024 * k;
        table.w[k][3] = 4 * k3 - 64 * k2;
    }
    return table;
}

// Built at compile time, so every instance shares it without a guard.
inline constexpr CubicWeights cubicWeights = makeCubicWeights();

// Fills target (kTablePoints samples) from the 128 points (full scale +-32767): the cubic
// samples clamped to +-2^24, then the mean of the 2048 removed, then the guard sample.
void buildUserWaveTable (const int16_t* points, int32_t* target) noexcept;
} // namespace userwave

namespace userwave
{
// One sine cycle as 128 points: every eighth entry of lfoSineTable (amplitude 2^24 - 1)
// shifted right by 9, so the peak is 32767.
void fillSineUserWave (int16_t points[kPoints]) noexcept;

// The points into the live wave, which the audio thread reads along point by point.
inline void storePoints (int16_t* live, const int16_t* points) noexcept
{
    for (int i = 0; i < kPoints; ++i)
        __atomic_store_n (live + i, points[i], __ATOMIC_RELAXED);
}

// The live wave's points, read as its writers store them: point by point.
inline void loadPoints (const int16_t* live, int16_t* points) noexcept
{
    for (int i = 0; i < kPoints; ++i)
        points[i] = __atomic_load_n (live + i, __ATOMIC_RELAXED);
}
} // namespace userwave
