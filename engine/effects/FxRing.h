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
    uint32_t zeroRun = 0;  // how many of the latest writes were 0, at most 2^31 (kept by the owner)

    // Message thread (prepare): the smallest power of two not below atLeast, zero-filled.
    void resize (size_t atLeast)
    {
        size_t size = 1;
        while (size < atLeast)
            size <<= 1;
        data.assign (size, 0);
        mask = static_cast<uint32_t> (size - 1);
        counter = 0;
        zeroRun = static_cast<uint32_t> (size);
    }

    // Every slot holds 0.
    bool allZero() const noexcept { return zeroRun > mask; }

    // After count writes: whether all of them were 0 (any other write starts the run again).
    void countWrites (int count, bool allWereZero) noexcept
    {
        constexpr uint32_t kLongest = 1u << 31;
        const auto n = static_cast<uint32_t> (count < 0 ? 0 : count);
        zeroRun = ! allWereZero ? 0 : (zeroRun >= kLongest - n ? kLongest : zeroRun + n);
    }

    // count writes of 0 into a ring that holds only zeros: only the counter moves.
    void writeZerosToSilentRing (int count) noexcept
    {
        counter += static_cast<uint32_t> (count);
        countWrites (count, true);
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
