#pragma once

#include "engine/base/FixedPoint.h"
#include "engine/dx7/OperatorParams.h"

#include <array>
#include <cstdint>

// The operators of one note as the kernel tests hand them to a kernel's renderBlock.
namespace kerneltest
{
using Block = std::array<int32_t, 64>;

constexpr int kNoFeedback = 16;  // a feedback shift that leaves no feedback

struct Note
{
    OperatorParams ops[6] {};
    int32_t feedback[2] {};
};

// Operator op (OP6 = 0 .. OP1 = 5) at unity level that was already at unity in the previous
// block, from the given phase; lastGain is the kernel's own form of unity (a Q24 gain for
// FmCore, an attenuation for the MkI and OPL kernels).
inline void setUnity (OperatorParams& op, int32_t lastGain, int32_t increment, uint32_t phase = 0)
{
    op.logLevel = fixed::kLogUnity;
    op.lastGain = lastGain;
    op.increment = increment;
    op.phase = phase;
}
} // namespace kerneltest
