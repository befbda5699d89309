/*
 * Runs each operator envelope as a small state machine: enterStage works out the target,
 * direction, increment and hold for a stage, and nextBlock consumes them until the stage ends and
 * the next is entered. Since enterStage compares the new target with the current level, the level
 * has to be final before it is called. With the key held, stage 3 is prepared but does not move;
 * setGate enters it again from the level reached by then.
 */
#include "EnvelopeGenerator.h"

#include "engine/base/FixedPoint.h"

#include <algorithm>

namespace
{
constexpr int32_t kLowLevelMap[20] = { 0, 5, 9, 13, 17, 20, 23, 25, 27, 29, 31, 33, 35, 37, 39, 41, 42, 43, 45, 46 };

// Hold length in samples at 44.1 kHz for rates 0..76 (above 76 it is 20 * (99 - rate)).
constexpr int32_t kEnvelopeHoldTable[77] = {
    1764000, 1764000, 1411200, 1411200, 1190700, 1014300, 992250, 882000, 705600, 705600, 584325,
    507150,  502740,  441000,  418950,  352800,  308700,  286650, 253575, 220500, 220500, 176400,
    145530,  145530,  125685,  110250,  110250,  88200,   88200,  74970,  61740,  61740,  55125,
    48510,   44100,   37485,   31311,   30870,   27562,   27562,  22050,  18522,  17640,  15435,
    14112,   13230,   11025,   9261,    9261,    7717,    6615,   6615,   5512,   5512,   4410,
    3969,    3969,    3439,    2866,    2690,    2249,    1984,   1896,   1808,   1411,   1367,
    1234,    1146,    926,     837,     837,     705,     573,    573,    529,    441,    441,
};

constexpr int32_t kJumpLevel = 1716 << 16;  // a rise from below starts here

int32_t clamp99 (int32_t v) noexcept { return fixed::clampInt (v, 0, 99); }
} // namespace

int32_t outputLevelToEnvLevel (int32_t level) noexcept
{
    const int32_t n = clamp99 (level);
    return n >= 20 ? n + 28 : kLowLevelMap[n];
}

void EnvelopeGenerator::copyArguments (const int32_t newRates[4], const int32_t newLevels[4], int32_t newOutLevel,
                                       int32_t newRateScaling, EngineRates::Envelope newTiming) noexcept
{
    for (int i = 0; i < 4; ++i)
    {
        rates[i] = clamp99 (newRates[i]);
        levels[i] = clamp99 (newLevels[i]);
    }
    // Together with a top envelope level of 127 this bounds the target at 4064 << 16, which keeps
    // the rise factor in nextBlock at 1 or more.
    outLevel = fixed::clampInt (newOutLevel, 0, 4288);
    rateScaling = fixed::clampInt (newRateScaling, 0, 27);
    timing = newTiming;
}

void EnvelopeGenerator::start (const int32_t newRates[4], const int32_t newLevels[4], int32_t newOutLevel,
                               int32_t newRateScaling, EngineRates::Envelope newTiming) noexcept
{
    copyArguments (newRates, newLevels, newOutLevel, newRateScaling, newTiming);
    started = true;
    level = 0;
    keyDown = true;
    currentStage = 0;
    enterStage (0);
}

void EnvelopeGenerator::refresh (const int32_t newRates[4], const int32_t newLevels[4], int32_t newOutLevel,
                                 int32_t newRateScaling, EngineRates::Envelope newTiming) noexcept
{
    copyArguments (newRates, newLevels, newOutLevel, newRateScaling, newTiming);
    if (keyDown)
    {
        // The attack and first decay are not replayed. A released envelope keeps its old increment
        // and target, because enterStage is not called for it.
        currentStage = 2;
        enterStage (2);
    }
}

void EnvelopeGenerator::setGate (bool down) noexcept
{
    if (keyDown == down)
        return;
    keyDown = down;
    currentStage = down ? 0 : 3;
    enterStage (currentStage);
}

void EnvelopeGenerator::enterStage (int32_t ix) noexcept
{
    // One level or output-level step is 32/256 of an octave (0.75 dB); level 99 at output
    // level 99, unscaled, is 15 * 2^24.
    const int32_t envLevel = outputLevelToEnvLevel (levels[ix]);
    // The floor of 16 keeps the target above 0, so a start from level 0 counts as rising.
    const int32_t t = std::max ((envLevel >> 1) * 64 + outLevel - 4256, 16);
    target = t << 16;
    rising = target > level;

    // Four steps of q double the speed. Rate 50 without scaling gives q = 2050 >> 6 = 32 and a
    // step of 4 << 16 = 262144, so at 44.1 kHz a fall by one doubling (2^24) takes 64 blocks,
    // about 93 ms.
    const int32_t q = std::min (((rates[ix] * 41) >> 6) + rateScaling, 63);
    const int64_t step = static_cast<int64_t> ((4 + (q & 3))) << (8 + (q >> 2));
    rateIncrement = fixed::saturate32 ((step * timing.rateUnit) >> 24);

    const bool attackToZero = ix == 0 && levels[0] == 0;
    if (target == level || attackToZero)
    {
        const int32_t r = rates[ix] + rateScaling;
        const int32_t rc = std::min (r, 99);
        // Rate 80 holds for 20 * 19 = 380 samples at 44.1 kHz. From 99 up the hold is 0 and the
        // stage passes in one block.
        int32_t base = r > 76 ? 20 * (99 - rc) : kEnvelopeHoldTable[rc];
        if (attackToZero)
            base /= 20;
        // Samples at 44.1 kHz to samples at the owner's rate, rounded.
        holdCount = fixed::saturate32 ((static_cast<int64_t> (base) * timing.holdUnit + (1 << 23)) >> 24);
    }
    else
    {
        holdCount = 0;
    }
}

int32_t EnvelopeGenerator::nextBlock() noexcept
{
    if (! started)
        return level;

    if (holdCount != 0)
    {
        // A hold of 380 samples returns the level for five blocks; the sixth brings the count to
        // -4 and already runs the next stage.
        holdCount -= fixed::kBlockSize;
        if (holdCount > 0)
            return level;
        holdCount = 0;
        if (++currentStage == 4)
            return level;
        enterStage (currentStage);
    }

    const bool moves = holdCount == 0 && (currentStage <= 2 || (currentStage == 3 && ! keyDown));
    if (! moves)
        return level;

    int64_t next;
    if (rising)
    {
        int64_t factor;
        // A target below the jump level is therefore reached within this one block.
        if (level < kJumpLevel)
        {
            level = kJumpLevel;
            factor = 10;
        }
        else
        {
            // The multiplier shrinks with height: 10 just above the jump level, 3 at 14 * 2^24.
            factor = ((int64_t { 17 } << 24) - level) >> 24;
        }
        next = level + factor * rateIncrement;
        if (next < target)
        {
            level = static_cast<int32_t> (next);
            return level;
        }
    }
    else
    {
        next = static_cast<int64_t> (level) - rateIncrement;
        if (next > target)
        {
            level = static_cast<int32_t> (next);
            return level;
        }
    }

    // Kept because enterStage replaces target with that of the next stage.
    const int32_t arrived = target;
    level = target;
    if (++currentStage < 4)
        enterStage (currentStage);
    return arrived;
}

bool EnvelopeGenerator::isActive() const noexcept
{
    if (! started)
        return false;
    // A finished envelope whose last level is above 0 goes on sounding.
    return currentStage <= 3 || levels[3] > 0;
}

void EnvelopeGenerator::copyFrom (const EnvelopeGenerator& other) noexcept
{
    const bool keepStarted = started;
    *this = other;
    started = keepStarted;
}
