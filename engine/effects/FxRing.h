#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace xdsp
{
// A power-of-two ring of int32 samples with a running write counter: slot (counter & mask)
// is written next. The counter is unsigned so it wraps freely over long sessions.
struct FxRing
{
    std::vector<int32_t> data;
    uint32_t mask = 0;
    uint32_t counter = 0;

    // Message thread (prepare): the smallest power of two not below atLeast, zero-filled.
    void resize (size_t atLeast)
    {
        size_t size = 1;
        while (size < atLeast)
            size <<= 1;
        data.assign (size, 0);
        mask = static_cast<uint32_t> (size - 1);
        counter = 0;
    }

    void write (int32_t v) noexcept
    {
        data[counter & mask] = v;
        ++counter;
    }

    // The sample written n samples before the last one written (n = 0: the last one).
    int32_t ago (uint32_t n) const noexcept { return data[(counter - 1u - n) & mask]; }
};
} // namespace xdsp
