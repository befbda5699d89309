#pragma once

#include "patches/Dx7InitVoice.h"
#include "engine/params/Dx7VoiceLayout.h"

#include <cstdint>

// The load the golden processor render and the whole-plug-in benchmark play: a brass-like
// six-operator voice on algorithm 22 with feedback 7, every operator sounding and held at a
// high sustain level. Every operator is at ratio 1 without detune: 1:1 pairs that drift
// apart in phase would put a slowly moving offset into the mix. Writes bytes 0..154.
inline void writeBrassLikeVoice (uint8_t* voice) noexcept
{
    writeInitVoice (voice);
    // OP6 (block 0, feedback) and OP2 (block 4) modulate; OP5, OP4, OP3 and OP1 sound.
    constexpr uint8_t outputLevel[6] = { 82, 93, 95, 96, 86, 99 };
    for (int k = 0; k < dx7::kNumOperators; ++k)
    {
        uint8_t* op = voice + dx7::operatorOffset (k);
        const uint8_t rates[4] = { 72, 76, 99, 71 };
        const uint8_t levels[4] = { 99, 88, 96, 0 };
        for (int i = 0; i < 4; ++i)
        {
            op[dx7::op::kEgRate1 + i] = rates[i];
            op[dx7::op::kEgLevel1 + i] = levels[i];
        }
        op[dx7::op::kOutputLevel] = outputLevel[k];
        op[dx7::op::kCoarse] = 1;
        op[dx7::op::kVelocitySensitivity] = 2;
    }
    voice[dx7::global::kAlgorithm] = 21;
    voice[dx7::global::kFeedback] = 7;
    constexpr char name[] = "BRASS FB 7";
    for (int i = 0; i < dx7::kNameLength; ++i)
        voice[dx7::global::kName + i] = static_cast<uint8_t> (name[i]);
}
