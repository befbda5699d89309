#pragma once

#include "PatchRandom.h"

#include <cstdint>

// New and mutated DX7 voices. `voice` is the 155-byte voice, `waves` the six live wave rows
// W1..W6 (OP1 to OP6 Wave) in row order. Only the operator blocks, the algorithm, the
// feedback, the waves and (randomize) the name change. Message thread; touches only its
// arguments.
namespace dxrandom
{
// The operator in block k is a carrier of the algorithm when its output goes to the note
// output (bits 0-1 of its routing entry are 0).
bool isCarrier (int algorithm, int block) noexcept;

// A new voice and algorithm whose carriers are heard (output level 82 or more, EG level 1 90
// or more); a third of the waves on average change, and the name becomes "RANDOM".
void randomizeVoice (uint8_t* voice, int32_t* waves, PatchRandom& random) noexcept;

// Moves every byte by a random step that grows with the amount (1..99, below 1 counts as 1);
// the oscillator modes and the name stay, the feedback moves from 30 on and the waves from 50
// on. The coarse and carrier rules of randomizeVoice apply afterwards.
void mutateVoice (uint8_t* voice, int32_t* waves, int amount, PatchRandom& random) noexcept;
} // namespace dxrandom
