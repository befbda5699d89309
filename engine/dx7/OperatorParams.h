#pragma once

#include "engine/base/FixedPoint.h"

#include <cstdint>

// One operator of an FM note as the engine sees it for one block. Six per note, OP6 first.
struct OperatorParams
{
    int32_t logLevel = 0;  // output level for this block (log level); 0 is silent
    int32_t lastGain = 0;  // gain reached at the end of the last block, in the engine's own form
    int32_t increment = 0; // phase increment per sample
    uint32_t phase = 0;    // 2^24 per cycle, wraps freely
    const int32_t* waveTable = nullptr; // 2049 Q24 points, or null for the sine table

    // FmCore's last answer for its linear gain of a log level (kept here, as a held note asks
    // the same block after block); only FmCore reads or writes these.
    bool gainKnown = false;
    int32_t gainLevel = 0;
    int32_t gainOfLevel = 0;
};

// How a kernel writes an operator's sample into its destination: overwrite, or add. Sums
// wrap (unsigned arithmetic) rather than overflow, so an out-of-range level is never
// undefined.
template <bool kAdd>
inline void storeOperatorSample (int32_t* out, int n, int32_t y) noexcept
{
    out[n] = kAdd ? fixed::wrappingAdd (out[n], y) : y;
}

// Adds a carrier's block into the two sides of a note: carrier[n] * gain >> 15 with 64-bit
// products, a Q15 gain for each side.
inline void addPannedCarrier (const int32_t* carrier, int32_t leftGain, int32_t rightGain, int32_t* left,
                              int32_t* right, int numSamples) noexcept
{
    const int64_t l = leftGain;
    const int64_t r = rightGain;
    for (int n = 0; n < numSamples; ++n)
    {
        const int64_t c = carrier[n];  // read before either side is added to: it may be one of them
        storeOperatorSample<true> (left, n, static_cast<int32_t> ((c * l) >> 15));
        storeOperatorSample<true> (right, n, static_cast<int32_t> ((c * r) >> 15));
    }
}

// Lent to an engine for one render call when carriers are panned: carriers then go to the
// left block (the render's output) and to rightOut, each with its own Q15 gains.
struct CarrierSplit
{
    int32_t* rightOut = nullptr;
    const int32_t* leftGain = nullptr;  // six gains in OperatorParams order
    const int32_t* rightGain = nullptr;

    // Adds the block of carrier `op` (an OperatorParams index) into both sides.
    void addCarrier (int op, const int32_t* carrier, int32_t* left, int numSamples) const noexcept
    {
        addPannedCarrier (carrier, leftGain[op], rightGain[op], left, rightOut, numSamples);
    }
};
