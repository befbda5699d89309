#pragma once

#include <cstdint>

// What a voice hands to FmxLayer::render once per block (the voice fills it; the layer only
// reads it). The five controller fields are copied as one run from the block's modulation
// record, in its order.
struct FmxRenderContext
{
    int32_t pitchBend = 0;    // -8192..8191
    int32_t modWheel = 0;     // 0..127
    int32_t aftertouch = 0;   // 0..127
    int32_t breath = 0;       // 0..127
    int32_t foot = 0;         // 0..127
    int32_t detune = 0;       // this layer's pitch offset, hundredths of a cent
    int32_t engineType = 0;   // 1 MkI, 2 OPL, 0 otherwise
    int32_t reserved0 = 0;
    const int32_t* userWaveTable = nullptr;  // 2049 Q24 points (the last repeats the first) or null
    const int32_t* analogInput = nullptr;    // `count` Q24 samples for layer 0, or null
    int32_t tempoBpm10 = 0;   // host tempo in tenths of a beat per minute
    int32_t brightness = 0;   // live MBRT
    int32_t feedbackOffset = 0;  // live MFB
    int32_t harmonic = 0;     // live MHRM
    int32_t sampleRate = 0;   // the voice's dspSampleRate
    int32_t reserved1 = 0;
};
