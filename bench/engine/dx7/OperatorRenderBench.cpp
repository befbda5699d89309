/*
 * Times FmCore::renderBlock alone, with operator parameters set directly instead of coming from a
 * voice and its envelopes. Algorithm, wave tables and kernel set vary between registrations, so a
 * plain case can be read against its namesake without the suffix.
 */
#include "engine/dx7/FmCore.h"
#include "engine/dx7/OperatorWaves.h"

#include <benchmark/benchmark.h>

// Six operators at full level through one algorithm, with the kernels kernelchoice picks or
// the plain ones; reports operator-samples per second.
static void renderSixOperators (benchmark::State& state, int algorithm, bool waveTables, bool plain = false)
{
    FmCore core;
    if (plain)
        core.useKernels (OperatorKernels::scalar());
    OperatorParams ops[6] {};
    for (int i = 0; i < 6; ++i)
    {
        // Levels step down from kLogUnity by 1 << 22 per operator, which puts the last one
        // 20971520 below the first.
        ops[i].logLevel = fixed::kLogUnity - (i * (1 << 22));
        ops[i].increment = 100000 + 7919 * i;
        ops[i].waveTable = waveTables ? getOperatorWaveTable (1 + 4 * i) : nullptr;
    }
    // Declared outside the loop so the feedback state carries over from block to block.
    int32_t feedback[2] {};
    alignas (16) int32_t out[64] {};
    for (auto _ : state)
    {
        core.renderBlock (out, ops, algorithm, feedback, 3);
        benchmark::DoNotOptimize (out);
    }
    // One iteration counts as 6 * 64 = 384 operator-samples.
    state.counters["operator-samples/s"] =
        benchmark::Counter (static_cast<double> (state.iterations()) * 6 * 64, benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE (renderSixOperators, algorithm1_sine, 0, false);
BENCHMARK_CAPTURE (renderSixOperators, algorithm32_sine, 31, false);
BENCHMARK_CAPTURE (renderSixOperators, algorithm1_waves, 0, true);
BENCHMARK_CAPTURE (renderSixOperators, algorithm32_waves, 31, true);
BENCHMARK_CAPTURE (renderSixOperators, algorithm22_sine, 21, false);
BENCHMARK_CAPTURE (renderSixOperators, algorithm22_sine_plain, 21, false, true);
BENCHMARK_CAPTURE (renderSixOperators, algorithm32_sine_plain, 31, false, true);
BENCHMARK_CAPTURE (renderSixOperators, algorithm32_waves_plain, 31, true, true);
