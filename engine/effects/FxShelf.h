#pragma once

#include "engine/dsp/DspTables.h"
#include "engine/base/FixedPoint.h"

#include <cstdint>

namespace xdsp
{
// A Q28 biquad of one channel that carries its rounding error to the next sample, so the
// shelves add no truncation noise floor of their own.
struct FxShelf
{
    int32_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    int64_t error = 0;

    int32_t process (int32_t x, const ShelfCoefficients& c) noexcept
    {
        const int64_t acc = static_cast<int64_t> (c.b0) * x + static_cast<int64_t> (c.b1) * x1
                            + static_cast<int64_t> (c.b2) * x2 - static_cast<int64_t> (c.a1) * y1
                            - static_cast<int64_t> (c.a2) * y2 + error;
        const int64_t y = acc >> 28;
        error = acc - y * (int64_t { 1 } << 28);
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = fixed::saturate32 (y);
        return y1;
    }

    void reset() noexcept { *this = FxShelf {}; }

    // Whether the same input gives both filters the same output.
    bool alike (const FxShelf& o) const noexcept
    {
        return x1 == o.x1 && x2 == o.x2 && y1 == o.y1 && y2 == o.y2 && error == o.error;
    }

    // Whether 0 in gives 0 out and leaves the state as it is: the samples kept are 0 and the
    // carried error, which then is the whole sum, is below one step of the output (a sound's
    // tail leaves one there for good).
    bool atRest() const noexcept
    {
        return (x1 | x2 | y1 | y2) == 0 && error >= 0 && error < (int64_t { 1 } << 28);
    }
};
} // namespace xdsp
