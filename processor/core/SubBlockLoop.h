#pragma once

#include "engine/base/FixedPoint.h"

#include <algorithm>
#include <cstdint>

// Samples rendered past the end of one host block, delivered first in the next one. The
// engine works in whole 64-sample sub-blocks, so a host block that is not a multiple of 64
// leaves up to 63 of them over.
struct BlockCarry
{
    int32_t carrySamples = 0;                    // 0..63
    int32_t carryLeft[fixed::kBlockSize] {};     // Q24, oldest first
    int32_t carryRight[fixed::kBlockSize] {};
};

// Covers one host block of n samples on the 64-sample grid (audio thread). Carried samples
// are played out first; then sub-blocks run from the first uncovered position until the
// block is covered, and the surplus of the last one is carried. Before each sub-block every
// event at or before its start is dispatched, and after the last one every event at or
// before n, so events act from the first sub-block that starts at or after them.
//
// Renderer (chosen at compile time, called once per sub-block, never per sample):
//   void dispatchEventsUpTo (int32_t position)
//   int32_t renderSubBlock (int32_t* left, int32_t* right)   // fills 64 Q24 samples each,
//                                                             // returns the voices rendered
// Returns the voices rendered in the last sub-block that ran, 0 when none ran.
template <class Renderer>
int32_t renderHostBlock (BlockCarry& carry, int32_t* blockLeft, int32_t* blockRight, int32_t n,
                         Renderer& renderer)
{
    constexpr int32_t m = fixed::kBlockSize;
    n = std::max<int32_t> (n, 0);
    const int32_t b = std::min (carry.carrySamples, n);
    std::copy (carry.carryLeft, carry.carryLeft + b, blockLeft);
    std::copy (carry.carryRight, carry.carryRight + b, blockRight);

    if (carry.carrySamples > n)
    {
        // The carry covers the whole host block: no sub-block runs.
        std::copy (carry.carryLeft + n, carry.carryLeft + carry.carrySamples, carry.carryLeft);
        std::copy (carry.carryRight + n, carry.carryRight + carry.carrySamples, carry.carryRight);
        carry.carrySamples -= n;
        renderer.dispatchEventsUpTo (n);
        return 0;
    }

    // A sub-block that fits the host block renders straight into it; only the last one,
    // when it runs past the end, renders aside and carries its surplus.
    int32_t rendered = 0;
    int32_t s = b;
    for (; s + m <= n; s += m)
    {
        renderer.dispatchEventsUpTo (s);
        rendered = renderer.renderSubBlock (blockLeft + s, blockRight + s);
    }
    if (s < n)
    {
        renderer.dispatchEventsUpTo (s);
        int32_t left[m];
        int32_t right[m];
        rendered = renderer.renderSubBlock (left, right);
        const int32_t take = n - s;
        std::copy (left, left + take, blockLeft + s);
        std::copy (right, right + take, blockRight + s);
        std::copy (left + take, left + m, carry.carryLeft);
        std::copy (right + take, right + m, carry.carryRight);
        s += m;
    }
    carry.carrySamples = s - n;
    renderer.dispatchEventsUpTo (n);
    return rendered;
}
