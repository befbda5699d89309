#pragma once

#include "engine/base/VoiceRandom.h"

#include <cstdint>

// The generator of the randomize and mutate operations (message thread). It has a state of its
// own, apart from the second LFO's sample and hold, which the audio thread advances, so that
// a given state always gives the same sound.
struct PatchRandom
{
    uint32_t state = 0;

    // One draw: the tempered 32-bit word.
    uint32_t next() noexcept { return nextVoiceRandom (state); }
    // One draw, as its unsigned remainder by n (n > 0).
    int below (uint32_t n) noexcept { return static_cast<int> (next() % n); }
    // One draw, as a real number from 0 to 1 inclusive (its low 24 bits).
    double unit() noexcept { return static_cast<double> (next() & 0xFFFFFFu) / 16777215.0; }
};
