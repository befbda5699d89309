#include "engine/fmx/FmxLayer.h"
#include "engine/fmx/FmxWaves.h"
#include "tests/engine/fmx/PreparedFmxProgram.h"

#include <benchmark/benchmark.h>

#include <memory>

// FMX layer render cost at 48 kHz, reported as layers rendered in real time on one core.
namespace
{
constexpr double kRate = 48000.0;

// All six operators in a modulation ring with feedback, each heard and panned, the
// saturator with noise and both Z filters in parallel, LFOs on every level and the cutoff.
std::shared_ptr<xdsp::FmxProgram> everyUnit()
{
    auto p = std::make_shared<xdsp::FmxProgram>();
    for (int u = 0; u < 8; ++u)
    {
        p->unitOn[u] = 1;
        p->unitWave[u] = static_cast<uint8_t> (1 + 4 * u);
        p->ratio[u] = 1.0f + 0.5f * static_cast<float> (u);
        p->matrix[u][(u + 1) % 6] = 60;
        p->matrix[u][u % 6] = 30;
        p->matrix[u][6] = 50;
        p->matrix[u][7] = 50;
        p->matrix[u][8] = 70;
        p->matrix[u][9] = static_cast<int8_t> (u * 25 - 100);
        p->modTable[8][u] = 30;
        p->modTable[14][u] = 20;
    }
    p->globals[xdsp::FmxGlobal::noiseLevel] = 40;
    p->globals[xdsp::FmxGlobal::filterSerial] = 0;
    p->globals[xdsp::FmxGlobal::filterMode2] = 100;
    p->globals[xdsp::FmxGlobal::filterMix] = 50;
    p->globals[xdsp::FmxGlobal::filterEnvAmount] = 40;
    p->prepareFixedPoint();
    return p;
}

void renderLayer (benchmark::State& state, std::shared_ptr<xdsp::FmxProgram> (*make)())
{
    xdsp::DspTables tables;
    tables.buildDspTables (48000);
    FmxLayer layer;
    layer.setDspTables (&tables);
    layer.start (make(), 60, 100, false, nullptr);
    FmxRenderContext context;
    context.tempoBpm10 = 1200;
    context.sampleRate = 48000;
    alignas (16) int32_t left[64] {}, right[64] {};
    for (auto _ : state)
    {
        layer.render (left, right, 64, &context);
        benchmark::DoNotOptimize (left);
        benchmark::DoNotOptimize (right);
    }
    if (! layer.active)
        state.SkipWithError ("the layer stopped");
    state.counters["layers_realtime"] = benchmark::Counter (static_cast<double> (state.iterations()) * 64 / kRate,
                                                            benchmark::Counter::kIsRate);
}

// Baseline: six interpolated wave-table reads per sample and nothing else.
void bareWaveReads (benchmark::State& state)
{
    uint32_t phase[6] {};
    const uint32_t inc[6] = { 23456789, 34567891, 45678912, 56789123, 67891234, 78912345 };
    alignas (16) int32_t out[64] {};
    for (auto _ : state)
    {
        for (int i = 0; i < 64; ++i)
        {
            int32_t sum = 0;
            for (int k = 0; k < 6; ++k)
            {
                sum += fmxWaveSample (getFmxWaveTable (1 + 5 * k), phase[k]) >> 3;
                phase[k] += inc[k];
            }
            out[i] = sum;
        }
        benchmark::DoNotOptimize (out);
    }
    state.counters["layers_realtime"] = benchmark::Counter (static_cast<double> (state.iterations()) * 64 / kRate,
                                                            benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK (bareWaveReads);
BENCHMARK_CAPTURE (renderLayer, init_fmx, initFmx);
BENCHMARK_CAPTURE (renderLayer, every_unit, everyUnit);
