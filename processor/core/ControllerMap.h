#pragma once

#include <atomic>
#include <cstdint>

// Learned MIDI controllers: a controller code, (MIDI channel 1..16 << 8) | controller number
// 0..127, maps to at most one target; a target may have several codes. One fixed table of
// atomic pointers, one per possible code: the audio thread looks a code up with one atomic
// load and never waits, the message thread (learning, the state restore) writes entries.
// Codes outside 0x100..0x107F, or with bit 7 of the controller set, are never stored.
// Targets are not owned and must outlive the map.
template <typename Target>
class ControllerMap
{
public:
    static constexpr int kChannels = 16;
    static constexpr int kControllers = 128;
    static constexpr int kNumCodes = kChannels * kControllers;

    static constexpr bool isValidCode (int code) noexcept
    {
        return code >= 0x100 && code <= 0x107F && (code & 0x80) == 0;
    }

    // Any thread: the target of a code, or null.
    Target* find (int code) const noexcept
    {
        return isValidCode (code) ? targets[slotOf (code)].load (std::memory_order_acquire) : nullptr;
    }

    // Message thread: the code drives `target` from now on (null removes it). False for a
    // code that cannot be stored.
    bool set (int code, Target* target) noexcept
    {
        if (! isValidCode (code))
            return false;
        targets[slotOf (code)].store (target, std::memory_order_release);
        return true;
    }

    void remove (int code) noexcept { set (code, nullptr); }

    // Message thread: every code of `target` is forgotten.
    void removeTarget (const Target* target) noexcept
    {
        for (auto& t : targets)
            if (t.load (std::memory_order_relaxed) == target)
                t.store (nullptr, std::memory_order_release);
    }

    void clear() noexcept
    {
        for (auto& t : targets)
            t.store (nullptr, std::memory_order_release);
    }

    bool hasTarget (const Target* target) const noexcept
    {
        for (const auto& t : targets)
            if (t.load (std::memory_order_relaxed) == target)
                return true;
        return false;
    }

    int size() const noexcept
    {
        int n = 0;
        for (const auto& t : targets)
            n += t.load (std::memory_order_relaxed) != nullptr ? 1 : 0;
        return n;
    }

    // Every entry in ascending code order: f (code, target).
    template <typename F>
    void forEach (F&& f) const
    {
        for (int s = 0; s < kNumCodes; ++s)
            if (Target* t = targets[s].load (std::memory_order_acquire))
                f (codeOf (s), t);
    }

private:
    static constexpr int slotOf (int code) noexcept { return ((code >> 8) - 1) * kControllers + (code & 0x7F); }
    static constexpr int codeOf (int slot) noexcept { return ((slot / kControllers + 1) << 8) | (slot % kControllers); }

    std::atomic<Target*> targets[kNumCodes] {};
};
