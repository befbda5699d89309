#include "engine/dsp/DspTables.h"
#include "engine/dsp/VoiceFilter.h"

#include <benchmark/benchmark.h>

#include <memory>

// Cost of one filter per sample in each mode, as a voice runs it: 64-sample blocks with the
// coefficients of the pair recomputed every 16 samples from a moving cutoff, the input a
// loud saw so the band-pass limit is exercised at high resonance. "per-sample" is the time
// of one filtered sample, the coefficient work shared out over its 16 samples (a voice's
// left/right pair shares one computation, so per filter it costs half of that).
static void voiceFilter (benchmark::State& state, int mode, int resonance, bool drive, bool sweep = true)
{
    auto tables = std::make_unique<xdsp::DspTables>();
    tables->buildDspTables (48000);
    xdsp::VoiceFilter filter;
    const int32_t damping = xdsp::VoiceFilter::dampingFromResonance (resonance);
    const int32_t gain = xdsp::filterDriveGain (60);
    alignas (16) int32_t block[64];
    uint32_t phase = 0;
    int position = 0;
    filter.setCoefficients (xdsp::VoiceFilter::computeCoefficients (tables->filterTanTable()[6000], damping));
    for (auto _ : state)
    {
        for (auto& x : block)
        {
            phase += 0x01000000u;
            x = static_cast<int32_t> (phase >> 7) - (1 << 24);
        }
        for (int q = 0; q < 4; ++q)
        {
            if (sweep)
            {
                position = (position + 97) & 8191;
                filter.setCoefficients (xdsp::VoiceFilter::computeCoefficients (tables->filterTanTable()[6000 + position], damping));
            }
            if (drive)
                filter.processDriven (block + 16 * q, 16, mode, gain);
            else
                filter.process (block + 16 * q, 16, mode);
        }
        benchmark::DoNotOptimize (block);
    }
    state.counters["per-sample"] = benchmark::Counter (static_cast<double> (state.iterations()) * 64,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE (voiceFilter, off, 0, 10, false);
BENCHMARK_CAPTURE (voiceFilter, lp24, 1, 10, false);
BENCHMARK_CAPTURE (voiceFilter, lp12, 2, 10, false);
BENCHMARK_CAPTURE (voiceFilter, bp12, 3, 10, false);
BENCHMARK_CAPTURE (voiceFilter, hp12, 4, 10, false);
BENCHMARK_CAPTURE (voiceFilter, notch, 5, 10, false);
BENCHMARK_CAPTURE (voiceFilter, hp24, 6, 10, false);
BENCHMARK_CAPTURE (voiceFilter, lp24_reso100, 1, 100, false);
BENCHMARK_CAPTURE (voiceFilter, bp12_reso100, 3, 100, false);
BENCHMARK_CAPTURE (voiceFilter, lp24_drive, 1, 10, true);
// The same loops with fixed coefficients: the filter step alone.
BENCHMARK_CAPTURE (voiceFilter, lp24_fixed, 1, 10, false, false);
BENCHMARK_CAPTURE (voiceFilter, lp12_fixed, 2, 10, false, false);
BENCHMARK_CAPTURE (voiceFilter, hp24_fixed, 6, 10, false, false);

// The mode switch per sample, as tick does it, beside the block loop above.
static void voiceFilterTickPerSample (benchmark::State& state)
{
    xdsp::VoiceFilter filter;
    filter.setCoefficients (xdsp::VoiceFilter::computeCoefficients (1 << 22, xdsp::VoiceFilter::dampingFromResonance (10)));
    alignas (16) int32_t block[64];
    uint32_t phase = 0;
    const int mode = static_cast<int> (state.range (0));
    for (auto _ : state)
    {
        for (auto& x : block)
        {
            phase += 0x01000000u;
            x = filter.tick (static_cast<int32_t> (phase >> 7) - (1 << 24), mode);
        }
        benchmark::DoNotOptimize (block);
    }
    state.counters["per-sample"] = benchmark::Counter (static_cast<double> (state.iterations()) * 64,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (voiceFilterTickPerSample)->DenseRange (1, 6);
