#include "tests/support/TuningTexts.h"
#include "tuning/SCLAndKBMTuningState.h"
#include "tuning/StandardTuning.h"
#include "tuning/TuningBuilders.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
// A 158-note scale of ratios with comments, the size of the largest scales in use.
std::string largeScaleText()
{
    std::string text = "! large.scl\n!\nLarge ratio scale\n 158\n!\n";
    for (int i = 1; i <= 158; ++i)
        text += " " + std::to_string (158 + i) + "/158 ! degree " + std::to_string (i) + "\n";
    return text;
}

// Parse and build, as a dropped file or a restored state does on the message thread.
void buildScaleTuning (benchmark::State& state)
{
    const std::string text = largeScaleText();
    for (auto _ : state)
        benchmark::DoNotOptimize (makeScaleTuning (text));
}

void buildScaleAndMappingTuning (benchmark::State& state)
{
    const std::string text = largeScaleText();
    for (auto _ : state)
        benchmark::DoNotOptimize (makeScaleAndMappingTuning (text, audiotest::twelveKeysAtA));
}

// The audio thread's question, once per key; the standard tuning is the baseline.
template <bool scala>
void noteToLogFrequency (benchmark::State& state)
{
    const std::shared_ptr<TuningState> tuning = scala ? makeScaleTuning (largeScaleText()) : makeStandardTuning();
    int32_t sum = 0;
    for (auto _ : state)
    {
        for (int key = 0; key < 128; ++key)
            sum += tuning->noteToLogFrequency (key);
        benchmark::DoNotOptimize (sum);
    }
    state.counters["keys/s"] = benchmark::Counter (static_cast<double> (state.iterations()) * 128, benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK (buildScaleTuning)->Unit (benchmark::kMicrosecond);
BENCHMARK (buildScaleAndMappingTuning)->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (noteToLogFrequency, false)->Name ("noteToLogFrequency/standard");
BENCHMARK_TEMPLATE (noteToLogFrequency, true)->Name ("noteToLogFrequency/scala");
