// Programs from mutated images, played: every byte a file controls (loop points, waves,
// globals, matrix and modulation amounts, point counts) must keep the layer's reads inside
// its tables, and no envelope may loop without consuming samples.
#include "FmxFuzzImages.h"
#include "engine/fmx/FmxLayer.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const xdsp::DspTables tables;
    const std::vector<uint8_t> image = overlayOnSeed (data, size);
    auto program = std::make_shared<xdsp::FmxProgram> (xdsp::FmxProgram::blank());
    if (parseFmxProgram (image.data(), image.size(), false, *program) == 0)
        return 0;

    const int note = size > 4 ? static_cast<int> (data[4]) - 64 : 60;   // keys beyond 0..127 too
    const int velocity = size > 5 ? data[5] : 100;
    FmxRenderContext context;
    context.modWheel = size > 6 ? data[6] : 0;
    context.pitchBend = size > 7 ? (static_cast<int> (data[7]) - 128) * 64 : 0;
    context.engineType = size > 8 ? data[8] % 3 : 0;
    context.tempoBpm10 = size > 9 ? data[9] * 10 : 1200;
    static int32_t userWave[2049] {};
    context.userWaveTable = size > 10 && (data[10] & 1) != 0 ? userWave : nullptr;

    FmxLayer layer;
    layer.setDspTables (&tables);
    layer.start (program, note, velocity, false, nullptr);
    int32_t left[64] {}, right[64] {};
    for (int block = 0; block < 6; ++block)
        layer.render (left, right, 64, &context);
    layer.release();
    for (int block = 0; block < 6; ++block)
        layer.render (left, right, 64, &context);
    (void) layer.amplitude();
    return 0;
}
