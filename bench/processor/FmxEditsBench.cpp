#include "BenchSetUp.h"
#include "processor/VantuAudioProcessor.h"

#include <benchmark/benchmark.h>

// One edit of an FMX view as a slider drag makes it tens of times a second: the change under
// the slot lock, then the commit that serializes, parses and publishes the program.
namespace
{
void BM_CommitFmxEdits (benchmark::State& state)
{
    setUpOnce();
    VantuAudioProcessor p;
    p.initFmxProgram();
    int step = 0;
    for (auto _ : state)
    {
        {
            const auto lock = p.lockSlotsForWriting();
            p.editFmxProgram.ratio[0] = 1.0f + static_cast<float> (++step % 8);
        }
        p.commitFmxEdits();
    }
    p.serviceMessageThreadRequests();
}
BENCHMARK (BM_CommitFmxEdits);
} // namespace
