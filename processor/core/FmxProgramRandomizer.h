#pragma once

#include "PatchRandom.h"

#include "engine/fmx/FmxProgram.h"

// New and mutated FMX programs. Both change only the fields of the sound's structure: the
// matrix, the operators' ratios, detunes, waves and envelopes and the Z filter settings; the
// name, units X and pitch, the modulation table, the curves and the other globals stay.
// Message thread; touches only its arguments.
namespace fmxrandom
{
// The 15 ratios a randomized operator takes.
constexpr float kRatios[15] = { 0.5f, 1.0f, 1.0f, 1.0f, 2.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 11.0f, 14.0f };

// A new structure: one to three carriers, every other operator modulating another, four-point
// envelopes that hold at point 2, and in one case of three the carriers through the Z filter.
void randomizeProgram (xdsp::FmxProgram& program, PatchRandom& random);

// Moves the program by steps of strength amount / 100 (amount limited to 1..100): matrix
// amounts, new routes, ratios of operators without direct output, waves, detunes, envelope
// times and levels, and the Z filter's cutoff, resonance, envelope amount and spread.
void mutateProgram (xdsp::FmxProgram& program, int amount, PatchRandom& random);
} // namespace fmxrandom
