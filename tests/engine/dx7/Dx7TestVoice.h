#pragma once

#include "engine/params/Dx7VoiceLayout.h"

#include <array>
#include <cstddef>
#include <cstdint>

// Voices for the engine tests, built from the layout alone (the engine tests do not link
// the patch library).
namespace testvoice
{
using Voice = std::array<uint8_t, dx7::kCurrentVoiceSize>;

inline uint8_t& opByte (Voice& v, int block, int offset) { return v[static_cast<std::size_t> (dx7::operatorOffset (block) + offset)]; }
inline uint8_t& globalByte (Voice& v, int offset) { return v[static_cast<std::size_t> (offset)]; }

// The DX7 initial voice: one sine carrier (OP1, block 5) at output level 99, algorithm 1.
inline Voice initVoice()
{
    Voice v {};
    for (int k = 0; k < 6; ++k)
    {
        for (int i = 0; i < 4; ++i)
        {
            opByte (v, k, dx7::op::kEgRate1 + i) = 99;
            opByte (v, k, dx7::op::kEgLevel1 + i) = i < 3 ? 99 : 0;
        }
        opByte (v, k, dx7::op::kCoarse) = 1;
        opByte (v, k, dx7::op::kDetune) = 7;
    }
    opByte (v, 5, dx7::op::kOutputLevel) = 99;
    for (int i = 0; i < 4; ++i)
    {
        globalByte (v, dx7::global::kPitchEgRate1 + i) = 99;
        globalByte (v, dx7::global::kPitchEgLevel1 + i) = 50;
    }
    globalByte (v, dx7::global::kOscillatorKeySync) = 1;
    globalByte (v, dx7::global::kLfoSpeed) = 35;
    globalByte (v, dx7::global::kLfoKeySync) = 1;
    globalByte (v, dx7::global::kPitchModSensitivity) = 3;
    globalByte (v, dx7::global::kTranspose) = 24;
    v[dx7::kOperatorMaskByte] = 63;
    return v;
}

// Six operators at output level 99 through the given algorithm (0..31).
inline Voice fullVoice (int algorithm)
{
    Voice v = initVoice();
    for (int k = 0; k < 6; ++k)
    {
        opByte (v, k, dx7::op::kOutputLevel) = 99;
        opByte (v, k, dx7::op::kCoarse) = static_cast<uint8_t> (1 + k % 3);
    }
    globalByte (v, dx7::global::kAlgorithm) = static_cast<uint8_t> (algorithm);
    globalByte (v, dx7::global::kFeedback) = 5;
    return v;
}
} // namespace testvoice
