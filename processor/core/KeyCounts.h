#pragma once

#include <cstdint>

// How often each key of each MIDI channel is down now: note-ons minus note-offs, never below
// 0. A note-off asks it whether its key went down here, so it reaches the part that took the
// note-on and no other. Counts, not flags: a host may start the same key twice before either
// note-off. Audio thread.
class KeyCounts
{
public:
    static constexpr int32_t kChannels = 16;
    static constexpr int32_t kKeys = 128;

    // Channel 1..16, key 0..127: what is counted.
    static bool valid (int32_t channel, int32_t key) noexcept
    {
        return channel >= 1 && channel <= kChannels && key >= 0 && key < kKeys;
    }

    // Anything but a valid key is not counted. A key down 255 times counts no further.
    void press (int32_t channel, int32_t key) noexcept
    {
        if (! valid (channel, key) || counts[channel - 1][key] == 255)
            return;
        ++counts[channel - 1][key];
        ++down;
    }

    // True when the key was down (and is counted one less now).
    bool release (int32_t channel, int32_t key) noexcept
    {
        if (! valid (channel, key) || counts[channel - 1][key] == 0)
            return false;
        --counts[channel - 1][key];
        --down;
        return true;
    }

    bool isDown (int32_t channel, int32_t key) const noexcept
    {
        return valid (channel, key) && counts[channel - 1][key] != 0;
    }

    // Keys down now over all channels, each counted as often as it went down.
    int32_t total() const noexcept { return down; }

    void clear() noexcept
    {
        for (auto& channel : counts)
            for (auto& count : channel)
                count = 0;
        down = 0;
    }

private:
    uint8_t counts[kChannels][kKeys] {};
    int32_t down = 0;
};
