#include "BenchSetUp.h"
#include "processor/FactoryContent.h"
#include "processor/VantuAudioProcessor.h"

#include <benchmark/benchmark.h>

// The library's message-thread operations: a factory bank into the slots (bank C: an FMX
// program in every slot, parsed for the audio thread), and a store that rewrites the bank
// file it came from (reading the file back first to see that nobody else changed it). The
// baseline of the rewrite is the same store with no bank file to keep.
namespace
{
void loadFactoryBank (benchmark::State& state)
{
    setUpOnce();
    VantuAudioProcessor p;
    int size = 0;
    const void* data = getEmbeddedResource ("Kovra_Bank_C_kvb", size);
    for (auto _ : state)
        benchmark::DoNotOptimize (p.loadBankData (data, static_cast<size_t> (size), "C", false));
}

void storeIntoMemory (benchmark::State& state)
{
    setUpOnce();
    VantuAudioProcessor p;
    int size = 0;
    const void* data = getEmbeddedResource ("Kovra_Bank_A_kvb", size);
    p.loadBankData (data, static_cast<size_t> (size), "A", false);
    for (auto _ : state)
        p.storeCurrentPatch (5, "Bench Store", "Keys");
}

void storeIntoBankFile (benchmark::State& state)
{
    setUpOnce();
    const juce::TemporaryFile file (".kvb");
    int size = 0;
    const void* data = getEmbeddedResource ("Kovra_Bank_A_kvb", size);
    file.getFile().replaceWithData (data, static_cast<size_t> (size));
    VantuAudioProcessor p;
    p.loadBankFile (file.getFile());
    for (auto _ : state)
        p.storeCurrentPatch (5, "Bench Store", "Keys");
    state.SetLabel (p.statusText.toStdString());
}

void constructInstance (benchmark::State& state)
{
    setUpOnce();
    for (auto _ : state)
        VantuAudioProcessor p;
}
} // namespace

BENCHMARK (loadFactoryBank)->Unit (benchmark::kMicrosecond);
BENCHMARK (storeIntoMemory)->Unit (benchmark::kMicrosecond);
BENCHMARK (storeIntoBankFile)->Unit (benchmark::kMicrosecond);
BENCHMARK (constructInstance)->Unit (benchmark::kMillisecond);
