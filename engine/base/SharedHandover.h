#pragma once

#include "SharedKeeper.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <utility>

// Hands an immutable shared object (a tuning state, an FMX program) from one writing thread
// to the audio thread with no lock and no allocation or free on the audio side.
//
// Three slots form a triple buffer: the writer fills its back slot and exchanges it with the
// middle one; the audio thread, between blocks, exchanges the middle slot with its front slot
// and swaps the content into `current()`. The object it replaces stays in the front slot and
// travels back to the writer through the middle slot, so the audio thread never drops the
// last reference to anything. The writer keeps every object that comes back in a keeper
// and frees it on its own thread once no voice, note or layer holds it any more.
template <typename T>
class SharedHandover
{
public:
    explicit SharedHandover (std::shared_ptr<T> initial = {}) noexcept : value (std::move (initial)) {}

    SharedHandover (const SharedHandover&) = delete;
    SharedHandover& operator= (const SharedHandover&) = delete;

    // Writer thread (one at a time). The newest published object wins; one that the audio
    // thread never picked up is retired like any other.
    void publish (std::shared_ptr<T> next)
    {
        slots[backIndex] = std::move (next);
        const int previous = middle.exchange (backIndex | kFresh, std::memory_order_acq_rel);
        backIndex = previous & kIndexMask;
        graveyard.keep (slots[backIndex]);
        slots[backIndex].reset();
        collect();
    }

    // Writer thread: frees the retired objects that only the graveyard still holds.
    void collect() { graveyard.collect(); }

    // Writer thread: retired objects still waiting for their last user.
    std::size_t retiredCount() const noexcept { return graveyard.size(); }

    // Audio thread, between blocks: takes the newest published object. True when it changed.
    bool update() noexcept
    {
        if ((middle.load (std::memory_order_acquire) & kFresh) == 0)
            return false;
        const int previous = middle.exchange (frontIndex, std::memory_order_acq_rel);
        frontIndex = previous & kIndexMask;
        value.swap (slots[frontIndex]);
        return true;
    }

    // Audio thread: the object in force. The address stays the same for the handover's life.
    const std::shared_ptr<T>& current() const noexcept { return value; }

private:
    static constexpr int kIndexMask = 3;
    static constexpr int kFresh = 4;

    std::shared_ptr<T> slots[3] {};
    std::atomic<int> middle { 1 };
    int backIndex = 0;  // writer only
    int frontIndex = 2; // audio thread only
    std::shared_ptr<T> value;
    SharedKeeper<T> graveyard; // writer only
};
