#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>

// A single-producer, single-consumer queue of whole MIDI messages of up to kMaxMessageSize
// bytes (a 4104-byte 32-voice dump fits with room to spare), kept in one fixed byte ring:
// the hardware MIDI input thread pushes, the audio thread pops at a block start. Neither
// side allocates, locks or waits. A message that does not fit in the free space, or is
// longer than kMaxMessageSize, is dropped whole; no message is ever cut.
class MidiMessageQueue
{
public:
    static constexpr uint32_t kCapacity = 32768;  // bytes, a power of two
    static constexpr int kMaxMessageSize = 8192;

    // Producer thread. False when the message is dropped.
    bool push (const uint8_t* bytes, int size) noexcept
    {
        if (bytes == nullptr || size <= 0 || size > kMaxMessageSize)
            return false;
        const uint32_t w = writePos.load (std::memory_order_relaxed);
        const uint32_t used = w - readPos.load (std::memory_order_acquire);
        const uint32_t needed = kHeaderSize + static_cast<uint32_t> (size);
        if (kCapacity - used < needed)
            return false;
        const uint8_t header[kHeaderSize] = { static_cast<uint8_t> (size & 0xFF), static_cast<uint8_t> ((size >> 8) & 0xFF) };
        copyIn (w, header, kHeaderSize);
        copyIn (w + kHeaderSize, bytes, static_cast<uint32_t> (size));
        writePos.store (w + needed, std::memory_order_release);
        return true;
    }

    // Consumer thread: the oldest message into `out`, which holds kMaxMessageSize bytes.
    // Returns its size, or 0 when the queue is empty.
    int pop (uint8_t* out) noexcept
    {
        const uint32_t r = readPos.load (std::memory_order_relaxed);
        if (r == writePos.load (std::memory_order_acquire))
            return 0;
        uint8_t header[kHeaderSize];
        copyOut (r, header, kHeaderSize);
        const uint32_t size = static_cast<uint32_t> (header[0] | (header[1] << 8));
        copyOut (r + kHeaderSize, out, size);
        readPos.store (r + kHeaderSize + size, std::memory_order_release);
        return static_cast<int> (size);
    }

private:
    static constexpr uint32_t kHeaderSize = 2;  // little-endian length
    static constexpr uint32_t kMask = kCapacity - 1;
    static_assert ((kCapacity & kMask) == 0, "the ring wraps by masking");
    static_assert (kMaxMessageSize < 65536 && kMaxMessageSize + kHeaderSize <= kCapacity, "a message fits its header and the ring");

    void copyIn (uint32_t position, const uint8_t* from, uint32_t n) noexcept
    {
        const uint32_t start = position & kMask;
        const uint32_t first = std::min (n, kCapacity - start);
        std::copy (from, from + first, ring + start);
        std::copy (from + first, from + n, ring);
    }

    void copyOut (uint32_t position, uint8_t* to, uint32_t n) const noexcept
    {
        const uint32_t start = position & kMask;
        const uint32_t first = std::min (n, kCapacity - start);
        std::copy (ring + start, ring + start + first, to);
        std::copy (ring, ring + (n - first), to + first);
    }

    uint8_t ring[kCapacity] {};
    std::atomic<uint32_t> writePos { 0 };  // free-running byte counts
    std::atomic<uint32_t> readPos { 0 };
};
