/*
 * Measures MasterEffects::process on a fixed block of pseudo-random noise that is generated once
 * and copied into the working buffers before each call. Parameters are set up before the loop and
 * stay constant, so a run shows the steady cost of one configuration at one sample rate.
 */
#include "engine/effects/MasterEffects.h"
#include "engine/params/ExtendedParameters.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

// The master effects over host blocks of 512 stereo samples of noise, with the default
// settings (shelves, limiter) and with every effect on; reports the cost per stereo sample.
// With mono, both channels carry the same noise, as a centred note's do.
static void masterEffects (benchmark::State& state, int rate, bool everythingOn, bool mono = false)
{
    constexpr int kBlock = 512;
    auto tables = std::make_unique<xdsp::DspTables>();
    auto fx = std::make_unique<xdsp::MasterEffects>();
    fx->prepare (rate, *tables);

    int32_t ext[xparam::kNumRows];
    // The array starts uninitialised, so this has to run before the overrides below, which change
    // just the listed rows.
    resetExtendedParameters (ext);
    int cutoffMilli = 1000, resonanceMilli = 0;
    int32_t tremoloGain = 1 << 24;
    int panPosition = 512;
    if (everythingOn)
    {
        ext[xparam::CHMX] = 50;
        ext[xparam::DLMX] = 40;
        ext[xparam::DLSY] = 5;
        ext[xparam::RVMX] = 30;
        ext[xparam::CWID] = 150;
        ext[xparam::CDRV] = 50;
        ext[xparam::CTUB] = 60;
        cutoffMilli = 600;
        resonanceMilli = 400;
        // Three quarters of the 1 << 24 used in the default case.
        tremoloGain = 3 << 22;
        panPosition = 300;
    }

    std::vector<int32_t> sourceLeft (kBlock), sourceRight (kBlock), left (kBlock), right (kBlock);
    uint32_t seed = 1;
    for (int i = 0; i < kBlock; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        sourceLeft[static_cast<size_t> (i)] = static_cast<int32_t> (seed) >> 9;
        // Multiplying by 7 gives the right channel different noise from the same seed. The
        // arithmetic shift keeps samples within -4194304 to 4194303: the first pair is 1983532 and
        // -2892488, or 1983532 twice with mono.
        sourceRight[static_cast<size_t> (i)] = static_cast<int32_t> (mono ? seed : seed * 7u) >> 9;
    }
    for (auto _ : state)
    {
        // Restoring the input keeps each pass from processing the previous pass's output; the
        // copying is part of the measured time.
        std::memcpy (left.data(), sourceLeft.data(), sizeof (int32_t) * kBlock);
        std::memcpy (right.data(), sourceRight.data(), sizeof (int32_t) * kBlock);
        fx->process (left.data(), right.data(), kBlock, ext, 1200, cutoffMilli, resonanceMilli, 1 << 24,
                     tremoloGain, panPosition);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
    }
    // Inverting the rate yields seconds per stereo sample. Real time allows about 22.7
    // microseconds at 44100 Hz but only 5.2 at 192000 Hz, so equal figures weigh more at higher
    // rates.
    state.counters["per-stereo-sample"] = benchmark::Counter (static_cast<double> (state.iterations()) * kBlock,
                                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE (masterEffects, defaults_44k1, 44100, false);
BENCHMARK_CAPTURE (masterEffects, defaults_mono_48k, 48000, false, true);
BENCHMARK_CAPTURE (masterEffects, defaults_96k, 96000, false);
BENCHMARK_CAPTURE (masterEffects, defaults_192k, 192000, false);
BENCHMARK_CAPTURE (masterEffects, everything_44k1, 44100, true);
BENCHMARK_CAPTURE (masterEffects, everything_96k, 96000, true);
BENCHMARK_CAPTURE (masterEffects, everything_192k, 192000, true);
