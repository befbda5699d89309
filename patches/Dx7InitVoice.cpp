#include "Dx7InitVoice.h"

#include "engine/params/Dx7VoiceLayout.h"

void writeInitVoice (uint8_t* voice) noexcept
{
    using namespace dx7;
    constexpr uint8_t block[kOperatorBlockSize] = {
        99, 99, 99, 99,           // EG rates
        99, 99, 99, 0,            // EG levels
        0,  0,  0,  0, 0, 0, 0, 0, 0,  // scaling, sensitivities, output level
        0,  1,  0,  7,            // ratio mode, coarse 1, fine 0, detune 7
    };
    for (int k = 0; k < kNumOperators; ++k)
        for (int i = 0; i < kOperatorBlockSize; ++i)
            voice[operatorOffset (k) + i] = block[i];
    voice[operatorOffset (5) + op::kOutputLevel] = 99;

    constexpr uint8_t globals[global::kName - global::kPitchEgRate1] = {
        99, 99, 99, 99, 50, 50, 50, 50,  // pitch EG
        0,  0,  1,                       // algorithm 1, feedback 0, oscillator key sync on
        35, 0,  0,  0,  1,  0,           // LFO speed, delay, depths, key sync, triangle
        3,  24,                          // pitch modulation sensitivity, no transpose
    };
    for (int i = 0; i < global::kName - global::kPitchEgRate1; ++i)
        voice[global::kPitchEgRate1 + i] = globals[i];
    constexpr char name[] = "INIT VOICE";
    for (int i = 0; i < kNameLength; ++i)
        voice[global::kName + i] = static_cast<uint8_t> (name[i]);
}
