/*
 * Gives each engine identical operator levels, increments and feedback, so differences in the
 * result come from the engines. The template holds the shared loop, and thin wrappers bind it to
 * each engine type for registration.
 */
#include "engine/variants/EngineMkI.h"
#include "engine/variants/EngineOpl.h"
#include "engine/dx7/FmCore.h"

#include <benchmark/benchmark.h>

// The three engine variants side by side: six sine operators at full level through one
// algorithm with feedback 5; reports operator-samples per second.
template <class Engine>
static void renderVariant (benchmark::State& state, int algorithm)
{
    // Any type works here that can be default constructed and has a renderBlock taking these
    // arguments.
    Engine engine;
    OperatorParams ops[6] {};
    for (int i = 0; i < 6; ++i)
    {
        ops[i].logLevel = fixed::kLogUnity - (i * (1 << 22));
        // Increments run from 100000 to 139595 in steps of 7919, so no two operators share a
        // frequency.
        ops[i].increment = 100000 + 7919 * i;
    }
    // Kept across iterations, because the feedback of one block depends on the samples before it.
    int32_t feedback[2] {};
    alignas (16) int32_t out[64] {};
    for (auto _ : state)
    {
        engine.renderBlock (out, ops, algorithm, feedback, 3);
        benchmark::DoNotOptimize (out);
    }
    state.counters["operator-samples/s"] =
        benchmark::Counter (static_cast<double> (state.iterations()) * 6 * 64, benchmark::Counter::kIsRate);
}

// BENCHMARK_CAPTURE builds an identifier from the function name, so it needs a plain name and
// cannot take renderVariant<FmCore> directly.
static void fmCore (benchmark::State& s, int a) { renderVariant<FmCore> (s, a); }
static void engineMkI (benchmark::State& s, int a) { renderVariant<EngineMkI> (s, a); }
static void engineOpl (benchmark::State& s, int a) { renderVariant<EngineOpl> (s, a); }

BENCHMARK_CAPTURE (fmCore, algorithm1, 0);
BENCHMARK_CAPTURE (engineMkI, algorithm1, 0);
BENCHMARK_CAPTURE (engineOpl, algorithm1, 0);
BENCHMARK_CAPTURE (fmCore, algorithm4, 3);
BENCHMARK_CAPTURE (engineMkI, algorithm4_loop, 3);
BENCHMARK_CAPTURE (engineOpl, algorithm4, 3);
BENCHMARK_CAPTURE (fmCore, algorithm32, 31);
BENCHMARK_CAPTURE (engineMkI, algorithm32, 31);
BENCHMARK_CAPTURE (engineOpl, algorithm32, 31);
