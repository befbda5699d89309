#pragma once

#include "PitchIncrementTable.h"

#include <cstdint>

// Everything of the FM engine that depends on the sample rate, for one processor instance:
// the processor owns one, prepares it for the host's rate before it creates its voices,
// and every FM note and the DX7 LFO of that instance read it. Two instances at different
// rates in one host therefore keep their own timing. A new record holds the 44.1 kHz values.
struct EngineRates
{
    // Operator envelope increments scale by envRateUnit = 44100 / rate (Q24); hold times,
    // counted in samples, scale the other way by holdUnit = rate / 44100 (Q24), so a hold
    // lasts as long at every rate.
    struct Envelope
    {
        int32_t rateUnit = 1 << 24;
        int32_t holdUnit = 1 << 24;
    };

    double sampleRate = 44100.0;
    Envelope envelope {};
    int32_t pitchEnvelopeUnit = 1143;  // 2^30 / (rate * 21.3), rounded
    int32_t lfoSpeedUnit = 6439909;    // 2.84e11 / rate, truncated
    int32_t lfoDelayUnit = 36558;      // 1612187136 / rate, rounded

    // Glide speeds in log-frequency units per block for portamento time 0..127.
    int32_t glideRateTable[128] {};
    int32_t glissandoRateTable[128] {};

    PitchIncrementTable pitchIncrements;

    EngineRates() noexcept { prepare (44100.0); }

    // Message thread, while the owner does not render (preparation). Rates outside
    // 1 kHz..1 MHz, or not finite, are brought into that range.
    void prepare (double sampleRate) noexcept;
};
