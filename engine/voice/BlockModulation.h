#pragma once

#include <cstdint>

// What the block loop hands to every voice for one host block. Built on the audio
// thread's stack and read only there.
struct BlockModulation
{
    const int32_t* extendedParameters = nullptr;  // the live extended values
    int32_t vibrato = 0;          // vibrato offset of the sub-block, 1/16 cent, depth applied
    int32_t lfo2 = 0;             // second LFO, Q24 -1.0..1.0
    int32_t pitchBendCents = 0;
    int32_t colorLfo = 0;         // Q24 -1.0..1.0
    int32_t pitchBendOffset = 0;  // pitch wheel - 8192
    int32_t modWheel = 0;         // the four controller values, in this order
    int32_t aftertouch = 0;
    int32_t breath = 0;
    int32_t foot = 0;
    int32_t tempoBpm10 = 1200;    // host tempo * 10
    int32_t engineType = 0;       // 1 MkI, 2 OPL, else 0
    const int32_t* userWaveTable = nullptr;
};

// The engine type the voices see for an engine selection: 1 and 2 as they are, any other
// selection (the plain engine) 0.
constexpr int32_t blockEngineType (int32_t selection) noexcept
{
    return selection == 1 || selection == 2 ? selection : 0;
}
