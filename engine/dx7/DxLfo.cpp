/*
 * Turns the speed and delay bytes into per-block increments, then steps a 32-bit phase whose
 * overflow marks the end of a cycle. configure has to run first, because increments of 0 leave
 * both the value and the onset gain standing still. The two have separate state, so each is
 * stepped by its own call once per block.
 */
#include "DxLfo.h"

#include "engine/base/CoreTables.h"

const double lfoSpeedTable[100] = {
    0.062541,  0.125031,  0.312393,  0.43712,   0.62461,   0.750694,  0.93633,   1.125302,  1.249609,
    1.436782,  1.560915,  1.752081,  1.875117,  2.062494,  2.247191,  2.374451,  2.560492,  2.686728,
    2.873976,  2.99895,   3.188013,  3.36984,   3.500175,  3.682224,  3.812065,  4.0008,    4.186202,
    4.310716,  4.50126,   4.623209,  4.814636,  4.93048,   5.121901,  5.315191,  5.434783,  5.617346,
    5.750431,  5.946717,  6.062811,  6.248438,  6.431695,  6.564264,  6.74946,   6.868132,  7.052186,
    7.25058,   7.375719,  7.556294,  7.687577,  7.877738,  7.993605,  8.181967,  8.372405,  8.504848,
    8.685079,  8.810573,  8.986341,  9.122423,  9.300595,  9.500285,  9.607994,  9.798158,  9.950249,
    10.117361, 11.251125, 11.384335, 12.562814, 13.676149, 13.904338, 15.092062, 16.366612, 16.638935,
    17.869907, 19.193858, 19.425019, 20.833333, 21.034918, 22.50225,  24.003841, 24.260068, 25.746653,
    27.173913, 27.578599, 29.052876, 30.693677, 31.191516, 32.658393, 34.31709,  34.674064, 36.416606,
    38.197097, 38.550501, 40.387722, 40.749796, 42.625746, 44.326241, 44.883303, 46.772685, 48.590865,
    49.261084,
};

void DxLfo::configure (const uint8_t lfoBytes[6], const EngineRates& rates) noexcept
{
    const int speed = lfoBytes[0] > 99 ? 99 : lfoBytes[0];
    const int delay = lfoBytes[1] > 99 ? 99 : lfoBytes[1];

    // Stored as 32 bits: at very low rates the product passes 2^32 and wraps.
    phaseIncrement = static_cast<uint32_t> (static_cast<uint64_t> (rates.lfoSpeedUnit * lfoSpeedTable[speed]));

    const int a = 99 - delay;
    if (a == 99)
    {
        // Delay 0: the first delayRamp call lands on 0xFFFFFFFF and gives 2^24 - 1, the next
        // overflows and gives 2^24.
        delayIncrement = 0xFFFFFFFFu;
        delayIncrement2 = 0xFFFFFFFFu;
    }
    else
    {
        // A 4-bit mantissa with an exponent: delay 99 gives a = 0 and d = 16 << 1 = 32, delay 50
        // gives a = 49 and d = 17 << 4 = 272. At 44.1 kHz delay 99 waits 2^31 / (32 * 36558),
        // about 1836 blocks or 2.7 s.
        const uint32_t d = static_cast<uint32_t> ((a & 15) + 16) << ((a >> 4) + 1);
        const auto unit = static_cast<uint32_t> (rates.lfoDelayUnit);
        delayIncrement = d * unit;
        const uint32_t d2 = (d & 0xFF80u) > 0x80u ? (d & 0xFF80u) : 0x80u;
        delayIncrement2 = d2 * unit;
    }

    waveform = lfoBytes[5];
    keySync = lfoBytes[4] != 0;
}

int32_t DxLfo::nextValue() noexcept
{
    const uint32_t before = phase;
    phase += phaseIncrement;
    const bool wrapped = phase < before;
    const bool secondHalf = (phase & 0x80000000u) != 0;

    switch (waveform)
    {
        case 0: return static_cast<int32_t> (((phase >> 7) ^ (secondHalf ? 0xFFFFFFFFu : 0u)) & 0xFFFFFFu);
        case 1: return static_cast<int32_t> ((phase ^ 0x7FFFFFFFu) >> 8);
        case 2: return static_cast<int32_t> ((phase ^ 0x80000000u) >> 8);
        case 3: return secondHalf ? 0 : 1 << 24;
        case 4: return (sineLookup (phase >> 8) >> 1) + (1 << 23);
        case 5:
            // A new value is drawn only on a phase wrap: 0 becomes 17, returned as (145 + 1) <<
            // 16.
            if (wrapped)
                sampleHoldValue = static_cast<uint8_t> ((sampleHoldValue * 179 + 17) & 0xFF);
            return ((sampleHoldValue ^ 0x80) + 1) << 16;
        default: return 1 << 23;
    }
}

int32_t DxLfo::delayRamp() noexcept
{
    const uint32_t increment = delayState < 0x80000000u ? delayIncrement : delayIncrement2;
    const uint64_t s = static_cast<uint64_t> (delayState) + increment;
    // The overflowing sum is not stored, so with the same increments later calls overflow again
    // and the gain stays full until a restart.
    if (s > 0xFFFFFFFFu)
        return 1 << 24;
    delayState = static_cast<uint32_t> (s);
    return delayState < 0x80000000u ? 0 : static_cast<int32_t> ((delayState >> 7) & 0xFFFFFFu);
}

void DxLfo::restartForNote() noexcept
{
    // The next step crosses into the second half, so a synced triangle starts falling from its
    // top.
    if (keySync)
        phase = 0x7FFFFFFFu;
    delayState = 0;
}
