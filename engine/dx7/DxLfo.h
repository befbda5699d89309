#pragma once

#include "EngineRates.h"

#include <cstdint>

// Frequency in Hz of each DX7 LFO speed 0..99.
extern const double lfoSpeedTable[100];

// The DX7 low-frequency oscillator of the current voice: one per processor, shared by all
// voices, stepped once per 64-sample block. It gives a value and an onset-delay gain; the
// depths and sensitivities are applied by each note. Audio thread only.
struct DxLfo
{
    uint32_t phase = 0;          // 2^32 per cycle
    uint32_t phaseIncrement = 0; // per block
    uint8_t waveform = 0;        // 0 triangle, 1 saw down, 2 saw up, 3 square, 4 sine,
                                 // 5 sample and hold; any other value is a constant
    uint8_t sampleHoldValue = 0;
    bool keySync = false;
    uint32_t delayState = 0;
    uint32_t delayIncrement = 0;  // while waiting (first half)
    uint32_t delayIncrement2 = 0; // while fading in (second half)

    // The six LFO bytes of a voice (speed, delay, pitch depth, amplitude depth, key sync,
    // wave); uses speed, delay, key sync and wave. Speed and delay above 99 count as 99.
    // Leaves the phase, the held value and the delay progress as they are.
    void configure (const uint8_t lfoBytes[6], const EngineRates& rates) noexcept;

    // Advances one block; 0..2^24 with 2^23 as the centre.
    int32_t nextValue() noexcept;

    // Advances the onset delay one block; 0 while waiting, then rising to 2^24.
    int32_t delayRamp() noexcept;

    // Note-on: restarts the delay and, with key sync, the phase.
    void restartForNote() noexcept;
};
