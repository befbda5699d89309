#pragma once

#include <cstdint>
#include <cstring>

// A 64-bit FNV-1a checksum of rendered samples, bit for bit: the golden renders compare one
// number per render instead of storing the samples.
class RenderChecksum
{
public:
    void add (const int32_t* samples, int count) noexcept
    {
        for (int i = 0; i < count; ++i)
            addWord (static_cast<uint32_t> (samples[i]));
    }

    void add (const float* samples, int count) noexcept
    {
        for (int i = 0; i < count; ++i)
        {
            uint32_t bits = 0;
            std::memcpy (&bits, samples + i, sizeof bits);
            addWord (bits);
        }
    }

    uint64_t value() const noexcept { return hash; }

private:
    void addWord (uint32_t w) noexcept
    {
        for (int b = 0; b < 4; ++b)
        {
            hash ^= (w >> (8 * b)) & 0xFFu;
            hash *= 0x100000001B3ull;
        }
    }

    uint64_t hash = 0xCBF29CE484222325ull;
};
