#pragma once

#include <atomic>
#include <cstdint>

// One fixed buffer for a SysEx reply that is built on one thread (the audio thread answering
// a dump request) and sent on another (the message thread, which hands it to the device).
// The builder claims the slot, fills it and publishes it; the sender takes it, sends it and
// releases it. A claim while a reply is still waiting or being sent fails: that request is
// not answered twice. Nothing allocates, locks or waits.
template <int Size>
class ReplySlot
{
public:
    static constexpr int kSize = Size;

    // Builder: the buffer to fill, or null while the slot is busy.
    uint8_t* claim() noexcept
    {
        int expected = kFree;
        return state.compare_exchange_strong (expected, kFilling, std::memory_order_acquire) ? bytes : nullptr;
    }

    // Builder, after filling a claimed buffer.
    void publish() noexcept { state.store (kReady, std::memory_order_release); }

    // Sender: the published reply, or null when none waits.
    const uint8_t* take() noexcept
    {
        int expected = kReady;
        return state.compare_exchange_strong (expected, kSending, std::memory_order_acquire) ? bytes : nullptr;
    }

    // Sender, once the reply has been handed on.
    void release() noexcept { state.store (kFree, std::memory_order_release); }

private:
    enum : int { kFree, kFilling, kReady, kSending };
    std::atomic<int> state { kFree };
    uint8_t bytes[Size] {};
};
