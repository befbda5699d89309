#pragma once

#include <cstdint>

// Units shared by every part of the FM engine.
//  - audio sample: int32 Q24 (1 << 24 is 1.0)
//  - log frequency: log2(Hz) * 2^24, 0 = 1 Hz, 1398101 per equal-tempered semitone
//  - phase: uint32 that wraps freely, 2^24 per cycle (only the low 24 bits matter)
//  - log level: log2(gain) * 2^24 offset so that 14 * 2^24 is unity gain
//  - pan gain: Q15 (32768 is 1.0)
namespace fixed
{
constexpr int kBlockSize = 64;
constexpr int kBlockShift = 6;

constexpr int32_t kUnity = 1 << 24;
constexpr int32_t kLogUnity = 14 * (1 << 24);
constexpr int32_t kSemitone = 1398101;
constexpr int32_t kCent = 13981;
constexpr int32_t kMidiNoteZero = 50857777;  // log frequency of MIDI note 0 (8.18 Hz)
constexpr int32_t kPanUnity = 32768;

// Saturating narrowing from 64 to 32 bits, for sums that may leave the int32 range.
constexpr int32_t saturate32 (int64_t v) noexcept
{
    return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<int32_t> (v));
}

// A percentage as a Q24 fraction (100 % is kUnity), truncated towards zero.
constexpr int32_t percentQ24 (int32_t percent) noexcept
{
    return static_cast<int32_t> (static_cast<int64_t> (percent) * kUnity / 100);
}

// Sums that may leave the int32 range wrap (unsigned arithmetic) rather than overflow.
constexpr int32_t wrappingAdd (int32_t a, int32_t b) noexcept
{
    return static_cast<int32_t> (static_cast<uint32_t> (a) + static_cast<uint32_t> (b));
}

// v / 2^kShift rounded towards zero (v >> kShift rounds towards minus infinity). A decaying
// loop that rounds its products down settles a little below 0 for ever instead of at 0.
template <int kShift>
constexpr int64_t shiftTowardZero (int64_t v) noexcept
{
    return v < 0 ? -((-v) >> kShift) : v >> kShift;
}

// One step of a one-pole smoother: state moves towards target by coefficient / 2^kShift of
// the distance (coefficient within 0 .. 2^kShift), the step rounded towards the target. A
// step rounded down stops short of a target above the state, so the state would settle a
// little below a steady target for ever (below 0 in silence); rounded towards the target it
// arrives exactly and never passes it.
template <int kShift>
constexpr int64_t onePoleStep (int64_t state, int64_t target, int64_t coefficient) noexcept
{
    const int64_t distance = target - state;
    const int64_t product = coefficient * distance;
    return state + (distance > 0 ? -((-product) >> kShift) : product >> kShift);
}

constexpr int32_t clampInt (int32_t v, int32_t lo, int32_t hi) noexcept
{
    return v < lo ? lo : (v > hi ? hi : v);
}
} // namespace fixed
