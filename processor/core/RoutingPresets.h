#pragma once

#include <cstdint>

// The FM page's matrix templates: 18 fixed routings of the six operators, and the DX7
// algorithm of a voice in matrix form. A template is what the matrix and the six outputs
// should hold; the processor writes it into the live values as host gestures. Constant data
// and pure functions: any thread.
namespace routing
{
constexpr int kNumPresets = 18;
constexpr int kOperators = 6;

// amount[s - 1][t - 1]: how much operator s modulates operator t (s == t: its self-feedback),
// 0..99; output[n - 1]: operator n's output level, 0..99.
struct MatrixTemplate
{
    int32_t amount[kOperators][kOperators] {};
    int32_t output[kOperators] {};
};

// The name of preset 0..17; an empty text for any other index.
const char* presetName (int index) noexcept;

// Preset min(index, 17); a negative index gives preset 0 (callers route those to the
// algorithm instead).
MatrixTemplate presetTemplate (int index) noexcept;

// The DX7 algorithm (0..31, masked) as a matrix: every operator on a bus modulates the
// operators that read that bus at 99, carriers output at 99, and the operator that feeds
// back into itself does so at feedback (0..7, masked) x 14. A loop that runs through several
// operators (algorithms 4 and 6) has no matrix form: it stays operator 6's self-feedback, as
// the algorithm table marks it.
MatrixTemplate algorithmTemplate (int algorithm, int feedback) noexcept;
} // namespace routing
