#pragma once

#include <cstdint>

// The twenty arpeggio patterns (ARMD): which entry of the octave-expanded key list a step
// plays. Audio thread.
namespace arpmode
{
constexpr int32_t Up = 0, Down = 1, UpDown = 2, DownUp = 3, UpDownPlus = 4, DownUpPlus = 5, Random = 6,
                  AsPlayed = 7, Chord = 8, Converge = 9, Diverge = 10, PinkyUp = 11, ThumbUp = 12, Alberti = 13,
                  StutterUp = 14, StutterDown = 15, UpThreeSteps = 16, RandomWalk = 17, UpPlusChord = 18,
                  InsideOut = 19;
} // namespace arpmode

// What the random patterns carry from step to step.
struct ArpPatternState
{
    uint32_t randomState = 0x1234567;  // advanced by Random and Random Walk, never reset
    int32_t walkPosition = 0;          // Random Walk's place; 0 at every start
};

// Returned for a step that plays every entry at once.
constexpr int32_t kArpChordStep = -1;

// The entry 0..n-1 that step (0, 1, ...) plays out of n >= 2 entries, or kArpChordStep.
// Modes outside 0..19 play Up.
int32_t arpPatternIndex (int32_t mode, int64_t step, int32_t n, ArpPatternState& state) noexcept;
