// Cost of writing and reading a full bank image (32 patches with FMX programs), as a
// state save or a bank load does it on the message thread. Baseline: one single patch.
#include "patches/PatchFile.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
std::vector<xdsp::PatchRecord> makeBank()
{
    std::vector<xdsp::PatchRecord> records (32);
    for (size_t i = 0; i < records.size(); ++i)
    {
        records[i].name = "Patch " + std::to_string (i);
        records[i].category = "Pad";
        records[i].fmxBytes.assign (2048, static_cast<uint8_t> (i));
    }
    return records;
}

void patchWriteRead (benchmark::State& state)
{
    const xdsp::PatchRecord record = makeBank()[0];
    for (auto _ : state)
    {
        const auto image = xdsp::writePatchFile (record);
        xdsp::PatchRecord back;
        benchmark::DoNotOptimize (xdsp::readPatchFile (image.data(), image.size(), back));
    }
}

void bankWrite (benchmark::State& state)
{
    const auto records = makeBank();
    for (auto _ : state)
        benchmark::DoNotOptimize (xdsp::writeBankFile (records.data(), 32, "Bench"));
}

void bankRead (benchmark::State& state)
{
    const auto image = xdsp::writeBankFile (makeBank().data(), 32, "Bench");
    std::vector<xdsp::PatchRecord> records (32);
    std::string name;
    for (auto _ : state)
        benchmark::DoNotOptimize (xdsp::readBankFile (image.data(), image.size(), records.data(), 32, name));
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations() * image.size()));
}
} // namespace

BENCHMARK (patchWriteRead);
BENCHMARK (bankWrite);
BENCHMARK (bankRead);
