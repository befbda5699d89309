#pragma once

#include <array>
#include <atomic>
#include <cstdint>

// A single-producer, single-consumer queue of short MIDI messages (up to three bytes) with a
// fixed capacity: the message thread pushes (the on-screen keyboard), the audio thread pops
// at a block start. Neither side allocates, locks or waits; a push that finds the queue full
// is dropped and reported.
class ShortMidiQueue
{
public:
    struct Message
    {
        uint8_t bytes[3] {};
        uint8_t size = 0;
    };

    static constexpr uint32_t kCapacity = 256;  // a power of two

    // Producer thread. False when the queue is full (the message is dropped).
    bool push (const uint8_t* bytes, int size) noexcept
    {
        const uint32_t w = writeIndex.load (std::memory_order_relaxed);
        if (w - readIndex.load (std::memory_order_acquire) >= kCapacity)
            return false;
        Message& m = ring[w & (kCapacity - 1)];
        m.size = static_cast<uint8_t> (size < 0 ? 0 : (size > 3 ? 3 : size));
        for (int i = 0; i < m.size; ++i)
            m.bytes[i] = bytes[i];
        writeIndex.store (w + 1, std::memory_order_release);
        return true;
    }

    // Consumer thread. False when the queue is empty.
    bool pop (Message& out) noexcept
    {
        const uint32_t r = readIndex.load (std::memory_order_relaxed);
        if (r == writeIndex.load (std::memory_order_acquire))
            return false;
        out = ring[r & (kCapacity - 1)];
        readIndex.store (r + 1, std::memory_order_release);
        return true;
    }

private:
    std::array<Message, kCapacity> ring {};
    std::atomic<uint32_t> writeIndex { 0 };
    std::atomic<uint32_t> readIndex { 0 };
};
