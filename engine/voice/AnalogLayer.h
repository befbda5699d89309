#pragma once

#include "engine/dsp/DspTables.h"

#include <cstdint>

// The subtractive oscillator layer beside a voice's FM sound: two detuned band-limited
// oscillators in one of six waves, a sub oscillator and noise, mixed with a stereo spread.
// Phases are 32-bit accumulators (2^32 per cycle); edges are smoothed with two-sample
// polynomial band-limited steps. Levels are Q24.
struct AnalogLayer
{
    static constexpr int kSaw = 0;
    static constexpr int kPulse = 1;
    static constexpr int kTriangle = 2;
    static constexpr int kSuperSaw = 3;
    static constexpr int kSync = 4;
    static constexpr int kCrossMod = 5;

    static constexpr int kSteps = 8; // samples per render call

    // Phase order: 0 and 1 oscillators 1 and 2; 2 and 3 their sync slaves or ring
    // modulators; 4..10 the seven super-saw oscillators, lowest detune first; 11 the sub.
    uint32_t phase[12] {};

    // Audio thread. Adds 8 samples into left and right. Pitches in 1/16 cent (key * 1600);
    // levels Q24, gliding from levelStart to reach levelEnd on the eighth sample; amplitude
    // Q15 (0..32768); colour Q24 0..1; width 0 (mono) .. 256 (each oscillator on its own
    // side). Reads the wave, second control, sub and noise settings from the live extended
    // values, and draws one noise value per sample from the voice's generator.
    void render (int32_t* left, int32_t* right, const int32_t* extendedParameters, int32_t pitch1, int32_t pitch2,
                 int32_t basePitch, int32_t levelStart, int32_t levelEnd, int32_t amplitude, int32_t colour,
                 int32_t width, uint32_t& randomState, const xdsp::DspTables& tables) noexcept;

    // Phase increment of a pitch in 1/16 cent, from the table of 1/128 semitones.
    static uint32_t increment (int64_t pitch, const xdsp::DspTables& tables) noexcept
    {
        return static_cast<uint32_t> (tables.noteIncrementAt (pitch * 8 / 100));
    }
};
