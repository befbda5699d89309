/*
 * Derives the engine's rate-dependent constants from one sample rate, so that envelopes, LFO and
 * glides keep their speed in seconds at whatever rate the host runs.
 */
#include "EngineRates.h"

#include <algorithm>
#include <cmath>

void EngineRates::prepare (double rate) noexcept
{
    // Below about 132 Hz lfoSpeedUnit would pass the int32_t range; the lower bound keeps every
    // conversion here representable.
    const double sr = std::isfinite (rate) ? std::clamp (rate, 1000.0, 1.0e6) : 44100.0;
    sampleRate = sr;

    envelope.rateUnit = static_cast<int32_t> (44100.0 / sr * 16777216.0);
    envelope.holdUnit = static_cast<int32_t> (sr / 44100.0 * 16777216.0 + 0.5);
    pitchEnvelopeUnit = static_cast<int32_t> (1073741824.0 / (sr * 21.3) + 0.5);
    lfoSpeedUnit = static_cast<int32_t> (2.84e11 / sr);
    lfoDelayUnit = static_cast<int32_t> (1612187136.0 / sr + 0.5);

    for (int i = 0; i < 128; ++i)
    {
        // 2100 and 1300 semitones per second at time 0, halving every 16.1 steps.
        const double halving = std::pow (2.0, i * -0.062);
        glideRateTable[i] = static_cast<int32_t> (halving * 2100.0 / sr * 64.0 * 1398101.0 + 0.5);
        glissandoRateTable[i] = static_cast<int32_t> (halving * 1300.0 / sr * 64.0 * 1398101.0 + 0.5);
    }

    pitchIncrements.buildPitchIncrementTable (sr);
}
