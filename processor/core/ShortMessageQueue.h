#pragma once

#include <atomic>
#include <cstdint>

// A bounded multi-producer, single-consumer queue of short MIDI messages (up to eight bytes,
// a DX7 parameter change is seven). The hardware link's output: any thread that edits a
// voice byte pushes, the message thread pops and sends. The on-screen keyboard: the message
// thread pushes its notes, the audio thread pops them at a block start. A push never waits
// for another thread and never allocates; it only retries its claim when another producer
// claimed the same cell first. A pop is wait-free. A push that finds the queue full is
// dropped and reported.
class ShortMessageQueue
{
public:
    static constexpr uint32_t kCapacity = 256;  // a power of two
    static constexpr int kMaxMessageSize = 8;

    ShortMessageQueue() noexcept
    {
        for (uint32_t i = 0; i < kCapacity; ++i)
            cells[i].sequence.store (i, std::memory_order_relaxed);
    }

    ShortMessageQueue (const ShortMessageQueue&) = delete;
    ShortMessageQueue& operator= (const ShortMessageQueue&) = delete;

    // Any thread. False when the queue is full or the message does not fit a cell.
    bool push (const uint8_t* bytes, int size) noexcept
    {
        if (bytes == nullptr || size <= 0 || size > kMaxMessageSize)
            return false;
        uint32_t position = enqueuePos.load (std::memory_order_relaxed);
        Cell* cell = nullptr;
        for (;;)
        {
            cell = &cells[position & kMask];
            const uint32_t sequence = cell->sequence.load (std::memory_order_acquire);
            const auto lag = static_cast<int32_t> (sequence - position);
            if (lag == 0)
            {
                if (enqueuePos.compare_exchange_weak (position, position + 1, std::memory_order_relaxed))
                    break;
            }
            else if (lag < 0)
            {
                return false;  // the consumer has not freed this cell: full
            }
            else
            {
                position = enqueuePos.load (std::memory_order_relaxed);
            }
        }
        for (int i = 0; i < size; ++i)
            cell->bytes[i] = bytes[i];
        cell->size = static_cast<uint8_t> (size);
        cell->sequence.store (position + 1, std::memory_order_release);
        return true;
    }

    // The consumer thread: the oldest complete message into `out` (kMaxMessageSize bytes).
    // Returns its size, or 0 when there is none.
    int pop (uint8_t* out) noexcept
    {
        Cell& cell = cells[dequeuePos & kMask];
        const uint32_t sequence = cell.sequence.load (std::memory_order_acquire);
        if (static_cast<int32_t> (sequence - (dequeuePos + 1)) < 0)
            return 0;
        const int size = cell.size;
        for (int i = 0; i < size; ++i)
            out[i] = cell.bytes[i];
        cell.sequence.store (dequeuePos + kCapacity, std::memory_order_release);
        ++dequeuePos;
        return size;
    }

private:
    static constexpr uint32_t kMask = kCapacity - 1;
    static_assert ((kCapacity & kMask) == 0, "the ring wraps by masking");

    struct Cell
    {
        std::atomic<uint32_t> sequence { 0 };
        uint8_t bytes[kMaxMessageSize] {};
        uint8_t size = 0;
    };

    Cell cells[kCapacity];
    std::atomic<uint32_t> enqueuePos { 0 };
    uint32_t dequeuePos = 0;  // the consumer's own
};
