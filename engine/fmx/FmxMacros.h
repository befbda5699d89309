#pragma once

#include <cstdint>

// The EASY-page values a voice hands to FmxLayer::start, in this order. The start reads the
// envelope-time macros; brightness and feedback reach the render through FmxRenderContext.
struct FmxMacros
{
    int32_t brightness = 0;      // MBRT, -50..50
    int32_t modEnvTime = 0;      // MTIM, -50..50: modulator envelope times
    int32_t feedbackOffset = 0;  // MFB, -7..7
    int32_t ampAttack = 0;       // MATK, -99..99: carrier segments up to the peak
    int32_t ampDecay = 0;        // MDEC, -99..99: carrier segments from the peak to the loop end
    int32_t ampSustain = 0;      // MSUS, -99..99: level of those segments
    int32_t ampRelease = 0;      // MREL, -99..99: carrier segments after the loop end
};
