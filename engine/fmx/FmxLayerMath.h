#pragma once

#include "engine/base/CoreTables.h"
#include "engine/base/FixedPoint.h"

#include <cstdint>

// Small integer helpers of the FMX layer. Products are formed in 64 bits; results that go
// back into 32 bits are limited first, so no sum of hot signals can wrap.
namespace fmxmath
{
constexpr int64_t kQ24 = int64_t { 1 } << 24;

constexpr int64_t clamp64 (int64_t v, int64_t lo, int64_t hi) noexcept
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// 2^24 * 2^(x / 2^24) for any exponent; at most 2147483559 (just under 128.0).
inline int32_t pow2 (int64_t x) noexcept
{
    return pow2Lookup (static_cast<int32_t> (clamp64 (x, -25 * kQ24, 7 * kQ24 - 1)));
}

// The magnitude of a signed program byte, limited to 100 (so -128 reads as 100).
constexpr int magnitude (int8_t v) noexcept
{
    return v < -100 || v > 100 ? 100 : (v < 0 ? -v : v);
}

constexpr int limit100 (int v) noexcept
{
    return v < 0 ? 0 : (v > 100 ? 100 : v);
}
} // namespace fmxmath
