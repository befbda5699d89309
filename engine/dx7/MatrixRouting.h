#pragma once

#include <cstdint>

// The free operator matrix of matrix mode. Operators in engine order (0 = OP6 .. 5 = OP1).
// Off-diagonal amounts and the outputs are Q15 (32768 = 1.0); the diagonal is each
// operator's self-feedback in 1/11000 steps of full feedback (0..11000). Written by the
// block loop, read by the notes on the same thread.
struct MatrixRouting
{
    bool matrixMode = false;
    int32_t amount[6][6] {};  // [source][destination]
    int32_t output[6] {};     // level at which each operator reaches the note output
};
