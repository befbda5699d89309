/*
 * Moves a pitch offset in straight lines through four target levels, one step per nextBlock call.
 * start must come first, since it clamps the rates and levels that later index the tables. Stages
 * 0 to 2 follow one another unaided, stage 3 waits for setGate to report key up, and stage 4
 * holds.
 */
#include "PitchEnvelope.h"

#include "engine/base/FixedPoint.h"

namespace
{
// Offset of level n is entry n * 2^19: 2^24 is one octave, 127 just under four.
constexpr int8_t kLevelTable[100] = {
    -128, -116, -104, -95, -85, -76, -68, -61, -56, -52, -49, -46, -43, -41, -39, -37, -35,
    -33,  -32,  -31,  -30, -29, -28, -27, -26, -25, -24, -23, -22, -21, -20, -19, -18, -17,
    -16,  -15,  -14,  -13, -12, -11, -10, -9,  -8,  -7,  -6,  -5,  -4,  -3,  -2,  -1,  0,
    1,    2,    3,    4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16,  17,
    18,   19,   20,   21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  32,  33,  34,
    35,   38,   40,   43,  46,  49,  53,  58,  65,  73,  82,  92,  103, 115, 127,
};

// Step per block of rate r is entry r * the per-rate unit.
constexpr uint8_t kRateTable[100] = {
    1,   2,   3,   3,   4,   4,   5,   5,   6,   6,   7,   7,   8,   8,   9,   9,   10,
    10,  11,  11,  12,  12,  13,  13,  14,  14,  15,  16,  16,  17,  18,  18,  19,  20,
    21,  22,  23,  24,  25,  26,  27,  28,  30,  31,  33,  34,  36,  37,  38,  39,  41,
    42,  44,  46,  47,  49,  51,  53,  54,  56,  58,  60,  62,  64,  66,  68,  70,  72,
    74,  76,  79,  82,  85,  88,  91,  94,  98,  102, 106, 110, 115, 120, 125, 130, 135,
    141, 147, 153, 159, 165, 171, 178, 185, 193, 202, 211, 232, 243, 254, 255,
};

int32_t clamp99 (int32_t v) noexcept { return fixed::clampInt (v, 0, 99); }
} // namespace

int32_t pitchEnvelopeOffset (int32_t level) noexcept
{
    // Level 99 gives 127 * 2^19 = 66584576, about 3.97 octaves; level 0 gives exactly -4.
    return kLevelTable[clamp99 (level)] * (1 << 19);
}

void PitchEnvelope::start (const int32_t newRates[4], const int32_t newLevels[4], int32_t pitchEnvelopeUnit) noexcept
{
    for (int i = 0; i < 4; ++i)
    {
        rates[i] = clamp99 (newRates[i]);
        levels[i] = clamp99 (newLevels[i]);
    }
    unit = pitchEnvelopeUnit;
    keyDown = true;
    currentStage = 0;
    // Must be set before enterStage, which compares it with the new target to choose the
    // direction.
    level = pitchEnvelopeOffset (levels[3]);
    enterStage (0);
}

void PitchEnvelope::enterStage (int32_t s) noexcept
{
    target = pitchEnvelopeOffset (levels[s]);
    rising = target > level;
    // With unit 1143, rate 99 steps 255 * 1143 = 291465 per block, so level 50 to 99 takes 229
    // blocks.
    rateIncrement = fixed::saturate32 (static_cast<int64_t> (kRateTable[rates[s]]) * unit);
}

int32_t PitchEnvelope::nextBlock() noexcept
{
    // While the key is down, stage 3 holds the offset reached at the third level.
    if (! (currentStage < 3 || (currentStage == 3 && ! keyDown)))
        return level;

    // 64 bits keep a saturated step from overflowing before the comparison.
    const int64_t next = rising ? static_cast<int64_t> (level) + rateIncrement
                                : static_cast<int64_t> (level) - rateIncrement;
    if (rising ? next < target : next > target)
    {
        level = static_cast<int32_t> (next);
        return level;
    }
    // A step that would reach or pass the target lands exactly on it.
    level = target;
    // Stage 4 has no rate or level, so it must not be entered.
    if (++currentStage < 4)
        enterStage (currentStage);
    return level;
}

void PitchEnvelope::setGate (bool down) noexcept
{
    if (keyDown == down)
        return;
    keyDown = down;
    // The offset itself is untouched, so the new stage starts without a jump.
    currentStage = down ? 0 : 3;
    enterStage (currentStage);
}
