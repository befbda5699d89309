/*
 * Checks the DX7 low-frequency oscillator: the phase step taken from the speed byte, the wave
 * shapes, key sync, and the delay ramp that fades modulation in. Some cases build a DxLfo through
 * configured, which turns voice bytes and a sample rate into increments; the wave cases set the
 * fields directly. nextValue and delayRamp are called once per block of 64 samples and advance
 * separate state, so the tests count calls to measure time.
 */
#include "engine/base/CoreTables.h"
#include "engine/dx7/DxLfo.h"
#include "engine/dx7/EngineRates.h"

#include <gtest/gtest.h>

namespace
{
// speed, delay, pitch depth, amplitude depth, key sync, wave
DxLfo configured (uint8_t speed, uint8_t delay, uint8_t sync, uint8_t wave, double sampleRate = 44100.0)
{
    EngineRates rates;
    rates.prepare (sampleRate);
    const uint8_t bytes[6] = { speed, delay, 0, 0, sync, wave };
    DxLfo lfo;
    lfo.configure (bytes, rates);
    return lfo;
}
} // namespace

TEST (DxLfo, SpeedIncrementAtEachRate)
{
    EXPECT_EQ (configured (0, 0, 0, 0).phaseIncrement, 402758u);  // trunc(6439909 * 0.062541)
    for (double sr : { 44100.0, 48000.0, 96000.0 })
    {
        EngineRates rates;
        rates.prepare (sr);
        EXPECT_EQ (configured (99, 0, 0, 0, sr).phaseIncrement,
                   static_cast<uint32_t> (static_cast<uint64_t> (rates.lfoSpeedUnit * 49.261084)));
        // Blocks per LFO cycle times the block length: the same frequency at every rate.
        const double hz = configured (50, 0, 0, 0, sr).phaseIncrement / 4294967296.0 * sr / 64.0;
        // The factor 1.0332 is 2.84e11 / (2^32 * 64). The sample rate cancels out of the product,
        // so one expected frequency serves the three rates.
        EXPECT_NEAR (hz, 7.993605 * 1.0332, 0.001) << sr;
    }
}

TEST (DxLfo, DamagedSpeedAndDelayCountAs99)
{
    const auto a = configured (99, 99, 0, 0), b = configured (200, 180, 0, 0);
    EXPECT_EQ (a.phaseIncrement, b.phaseIncrement);
    EXPECT_EQ (a.delayIncrement, b.delayIncrement);
    EXPECT_EQ (a.delayIncrement2, b.delayIncrement2);
}

TEST (DxLfo, Waveforms)
{
    struct Case
    {
        uint8_t wave;
        uint32_t phase;
        int32_t value;
    };
    // The phase step stays at its initial value, so the results belong to the phases as given.
    // Triangle: 0x40000000 >> 7 is 0x800000 on the way up; 0xC0000000 gives the same 24 bits, and
    // 0xFFFFFF less that is 0x7FFFFF.
    const Case cases[] = {
        { 0, 0x40000000u, 0x800000 },  { 0, 0xC0000000u, 0x7FFFFF },  // triangle up, then down
        { 1, 0x00000000u, 0x7FFFFF },  { 1, 0x80000000u, 0xFFFFFF },  // saw down
        { 2, 0x00000000u, 0x800000 },  { 2, 0x80000000u, 0 },         // saw up
        { 3, 0x10000000u, 1 << 24 },   { 3, 0x90000000u, 0 },         // square
        { 4, 0x40000000u, (1 << 23) + (1 << 23) },                    // sine at a quarter cycle
        { 6, 0x12345678u, 1 << 23 },   { 255, 0u, 1 << 23 },          // constant
    };
    for (const auto& c : cases)
    {
        DxLfo lfo;
        lfo.waveform = c.wave;
        lfo.phase = c.phase;
        EXPECT_EQ (lfo.nextValue(), c.value) << int (c.wave) << " " << c.phase;
    }
}

TEST (DxLfo, KeySyncRestartsAtTheTop)
{
    auto tri = configured (20, 0, 1, 0);
    tri.phase = 12345;
    tri.restartForNote();
    EXPECT_EQ (tri.phase, 0x7FFFFFFFu);
    const uint32_t next = 0x7FFFFFFFu + tri.phaseIncrement;  // just past half a cycle
    EXPECT_EQ (tri.nextValue(), static_cast<int32_t> (0xFFFFFFu - ((next >> 7) & 0xFFFFFFu)));
    auto square = configured (20, 0, 1, 3);
    square.restartForNote();
    // The restart phase is one below half a cycle, so the first step lands in the second half,
    // where the square is 0.
    EXPECT_EQ (square.nextValue(), 0);

    auto free = configured (20, 0, 0, 0);
    free.phase = 12345;
    free.restartForNote();
    EXPECT_EQ (free.phase, 12345u);
}

TEST (DxLfo, SampleAndHoldSteps)
{
    DxLfo lfo;
    lfo.waveform = 5;
    lfo.phaseIncrement = 0x40000000u;  // a wrap every fourth block
    const int32_t expected[] = { 9568256, 7667712, 3014656, 8978432 };
    for (int32_t value : expected)
    {
        for (int i = 0; i < 3; ++i)
            lfo.nextValue();
        EXPECT_EQ (lfo.nextValue(), value);
    }
}

TEST (DxLfo, DelayRamp)
{
    // Delay 99 at 44.1 kHz: 1835 blocks of silence (about 2.66 s), then the fade-in.
    auto slow = configured (20, 99, 0, 0);
    // The step is 1169856: 1835 steps stay below 2^31 and the 1836th passes it, which gives the
    // 1835 zeros counted below.
    EXPECT_EQ (slow.delayIncrement, 32u * 36558u);
    int zeros = 0;
    while (slow.delayRamp() == 0)
        ++zeros;
    EXPECT_EQ (zeros, 1835);
    int32_t last = 0;
    for (int i = 0; i < 100000; ++i)
    {
        const int32_t v = slow.delayRamp();
        ASSERT_GE (v, last);
        last = v;
    }
    EXPECT_EQ (last, 1 << 24);

    auto none = configured (20, 0, 0, 0);
    EXPECT_EQ (none.delayRamp(), 0xFFFFFF);
    EXPECT_EQ (none.delayRamp(), 1 << 24);
    EXPECT_EQ (none.delayRamp(), 1 << 24);

    // The delay lasts as long at 96 kHz.
    auto fast = configured (20, 99, 0, 0, 96000.0);
    int zeros96 = 0;
    while (fast.delayRamp() == 0)
        ++zeros96;
    EXPECT_NEAR (zeros96 * 64 / 96000.0, zeros * 64 / 44100.0, 0.002);

    // Key sync is 0 here, yet the restart silences the ramp again: sync governs the phase, not the
    // delay.
    slow.restartForNote();
    EXPECT_EQ (slow.delayRamp(), 0);
}
