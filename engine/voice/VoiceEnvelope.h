#pragma once

#include "engine/dsp/DspTables.h"

#include <cstdint>

// The ADSR of a voice: the voice filter's cutoff envelope and the analog layer's own
// envelope. Levels and positions are Q24 (1 << 24 is 1.0 and the end of a segment); it
// advances once per 64, 16 or 8 samples along the shared envelope curves.
struct VoiceEnvelope
{
    static constexpr int32_t kOff = 0;
    static constexpr int32_t kAttack = 1;
    static constexpr int32_t kDecay = 2;
    static constexpr int32_t kSustain = 3;
    static constexpr int32_t kRelease = 4;

    int32_t stage = kOff;
    int32_t level = 0;      // Q24, 0..1
    int32_t startLevel = 0; // Q24 level the current attack or release starts from
    int32_t position = 0;   // Q24 progress through the current segment
    int32_t rate = 0;       // position increase per sample; 0 ends the segment at the next advance

    // The segment shapes of one advance: curve numbers -10..10 (clamped), and the decay time
    // and sustain level the attack hands over to.
    struct Shape
    {
        int32_t decayRate = 0;    // segmentRate of the decay time
        int32_t sustainLevel = 0; // sustainLevel of the sustain parameter
        int32_t attackCurve = 0;
        int32_t decayCurve = 5;
        int32_t releaseCurve = 5;
    };

    // Starts the attack from the current level; an attack of no samples goes straight to
    // the decay at full level.
    void startAttack (int32_t attackRate, bool attackHasLength, int32_t decayRate) noexcept
    {
        startLevel = level;
        position = 0;
        if (attackHasLength)
        {
            stage = kAttack;
            rate = attackRate;
        }
        else
        {
            stage = kDecay;
            level = 1 << 24;
            rate = decayRate;
        }
    }

    // Key-up: an envelope that is off stays off.
    void startRelease (int32_t releaseRate) noexcept
    {
        if (stage == kOff)
            return;
        stage = kRelease;
        startLevel = level;
        position = 0;
        rate = releaseRate;
    }

    // Position increase per sample of a segment of n samples; 0 for a segment of none.
    static constexpr int32_t rateForSamples (int32_t n) noexcept { return n > 0 ? (1 << 24) / n + 1 : 0; }

    // Q24 level of a sustain parameter 0..100 (clamped): 30 gives 5033164.
    static constexpr int32_t sustainLevel (int32_t sustain) noexcept
    {
        const int64_t s = sustain < 0 ? 0 : (sustain > 100 ? 100 : sustain);
        return static_cast<int32_t> (s * (1 << 24) / 100);
    }

    // Q24 value of curve c (-10..10, clamped) at a Q24 position (clamped to 0..1),
    // interpolated between the 1025 points of the curve.
    static int32_t curve (int32_t c, int32_t position) noexcept
    {
        const int32_t* table = xdsp::envCurve (c);
        const int32_t p = position < 0 ? 0 : (position > (1 << 24) ? (1 << 24) : position);
        const int32_t i = p >> 14;
        if (i >= xdsp::kEnvCurveSize - 1)
            return table[xdsp::kEnvCurveSize - 1];
        const int64_t f = p & 0x3FFF;
        return table[i] + static_cast<int32_t> (((static_cast<int64_t> (table[i + 1]) - table[i]) * f) >> 14);
    }

    // Moves the position on, stopping at the end of the segment.
    void step (int32_t samples) noexcept
    {
        const int64_t p = static_cast<int64_t> (position) + static_cast<int64_t> (rate) * samples;
        position = static_cast<int32_t> (p > (1 << 24) ? (1 << 24) : p);
    }

    // Advances by `samples` (64, 16 or 8). A stage that ends hands over to the next one,
    // whose first step comes with the next advance.
    void advance (int32_t samples, const Shape& shape) noexcept
    {
        constexpr int64_t kOne = 1 << 24;
        switch (stage)
        {
            case kAttack:
                step (samples);
                if (rate == 0 || position >= kOne)
                {
                    position = 0;
                    stage = kDecay;
                    level = 1 << 24;
                    rate = shape.decayRate;
                }
                else
                {
                    level = startLevel
                            + static_cast<int32_t> ((curve (shape.attackCurve, position) * (kOne - startLevel)) >> 24);
                }
                break;
            case kDecay:
                step (samples);
                if (rate != 0 && position < kOne)
                {
                    const int64_t s = shape.sustainLevel;
                    level = static_cast<int32_t> (s + (((kOne - curve (shape.decayCurve, position)) * (kOne - s)) >> 24));
                }
                else
                {
                    level = shape.sustainLevel;
                    stage = kSustain;
                }
                break;
            case kSustain:
                level = shape.sustainLevel;
                break;
            case kRelease:
                step (samples);
                if (rate == 0 || position >= kOne)
                {
                    stage = kOff;
                    level = 0;
                }
                else
                {
                    level = static_cast<int32_t> (((kOne - curve (shape.releaseCurve, position)) * startLevel) >> 24);
                }
                break;
            default:
                stage = kOff;
                level = 0;
                break;
        }
    }
};
