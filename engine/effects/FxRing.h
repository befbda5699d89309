#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

    // Writes x[0] .. x[count - 1] as count single writes would: of a block longer than the
    // ring only the last ring's worth stays.
    void writeBlock (const int32_t* x, int count) noexcept
    {
        if (count < 1)
            return;
        const auto size = static_cast<int> (mask + 1);
        if (count > size)
        {
            counter += static_cast<uint32_t> (count - size);
            x += count - size;
            count = size;
        }
        const auto at = static_cast<int> (counter & mask);
        const int first = std::min (count, size - at);
        std::memcpy (data.data() + at, x, sizeof (int32_t) * static_cast<size_t> (first));
        std::memcpy (data.data(), x + first, sizeof (int32_t) * static_cast<size_t> (count - first));
        counter += static_cast<uint32_t> (count);
    }

    // The sample written n samples before the last one written (n = 0: the last one).
    int32_t ago (uint32_t n) const noexcept { return data[(counter - 1u - n) & mask]; }
};
} // namespace xdsp
