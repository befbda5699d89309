/*
 * Checks the per-sample-rate constants that the envelopes, LFO and glides work from. prepare fills
 * an EngineRates record for one rate, and the tests compare its units and tables with values
 * worked out by hand at 44.1, 48 and 96 kHz. The record must also be usable before prepare,
 * independent of other instances, and finite for absurd rates.
 */
#include "engine/dx7/EngineRates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
struct RateCase
{
    double sampleRate;
    // 1398101 is 2^24 / 12, a semitone in log frequency, so glide entry 0 is 2100 semitones per
    // second expressed per block of 64 samples: about 3.05 semitones at 44.1 kHz.
    int32_t envRateUnit, holdUnit, pitchEnvelopeUnit, lfoSpeedUnit, lfoDelayUnit, glide0, glissando0;
};

// envRateUnit = trunc(44100 / sr * 2^24), holdUnit = round(sr / 44100 * 2^24),
// pitch unit = round(2^30 / (sr * 21.3)), LFO units trunc(2.84e11 / sr) and
// round(1612187136 / sr), glide entry 0 = round(2100 (1300) / sr * 64 * 1398101).
constexpr RateCase kCases[] = {
    { 44100.0, 16777216, 16777216, 1143, 6439909, 36558, 4260879, 2637687 },
    { 48000.0, 15414067, 18260915, 1050, 5916666, 33587, 3914683, 2423375 },
    { 96000.0, 7707033, 36521831, 525, 2958333, 16794, 1957341, 1211688 },
};
} // namespace

TEST (EngineRates, UnitsAndGlideTablesAtThreeRates)
{
    for (const auto& c : kCases)
    {
        EngineRates r;
        r.prepare (c.sampleRate);
        SCOPED_TRACE (c.sampleRate);
        EXPECT_EQ (r.envelope.rateUnit, c.envRateUnit);
        EXPECT_EQ (r.envelope.holdUnit, c.holdUnit);
        EXPECT_EQ (r.pitchEnvelopeUnit, c.pitchEnvelopeUnit);
        EXPECT_EQ (r.lfoSpeedUnit, c.lfoSpeedUnit);
        EXPECT_EQ (r.lfoDelayUnit, c.lfoDelayUnit);
        EXPECT_EQ (r.glideRateTable[0], c.glide0);
        EXPECT_EQ (r.glissandoRateTable[0], c.glissando0);
        // Halving every 16.1 steps.
        EXPECT_NEAR (static_cast<double> (r.glideRateTable[127]) / r.glideRateTable[0], std::pow (2.0, -0.062 * 127), 1e-5);
    }
}

TEST (EngineRates, NewRecordHoldsTheValuesOf44100)
{
    EngineRates fresh, prepared;
    prepared.prepare (44100.0);
    EXPECT_EQ (fresh.envelope.rateUnit, 1 << 24);
    EXPECT_EQ (fresh.pitchEnvelopeUnit, prepared.pitchEnvelopeUnit);
    EXPECT_EQ (fresh.pitchIncrements.entry (0), 398915783);
    for (int i = 0; i < 128; ++i)
        ASSERT_EQ (fresh.glideRateTable[i], prepared.glideRateTable[i]);
}

TEST (EngineRates, EachInstanceKeepsItsOwnRate)
{
    // Two processors in one host: preparing the second must not retime the first.
    EngineRates first, second;
    first.prepare (44100.0);
    second.prepare (96000.0);
    EXPECT_EQ (first.envelope.rateUnit, 16777216);
    EXPECT_EQ (first.pitchEnvelopeUnit, 1143);
    // A cycle is 2^24 phase units, so 167391 * 44100 / 2^24 is 440 Hz. A table shared between
    // instances would give the 96 kHz step here.
    EXPECT_EQ (first.pitchIncrements.logFrequencyToIncrement (147326768), 167391);
    EXPECT_EQ (second.pitchEnvelopeUnit, 525);
}

TEST (EngineRates, HostileRatesStayUsable)
{
    for (double sr : { 0.0, -48000.0, 1.0e12, std::nan (""), std::numeric_limits<double>::infinity() })
    {
        EngineRates r;
        r.prepare (sr);
        // Both comparisons are false for NaN, so a NaN that got through would fail here. The upper
        // bound keeps the integer units above 0: at 1e6 the pitch unit is still about 50.
        EXPECT_TRUE (r.sampleRate >= 1000.0 && r.sampleRate <= 1.0e6) << sr;
        EXPECT_GT (r.envelope.rateUnit, 0);
        EXPECT_GT (r.pitchEnvelopeUnit, 0);
    }
}
