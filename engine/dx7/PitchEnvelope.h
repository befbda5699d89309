#pragma once

#include <cstdint>

// The DX7 pitch envelope of one FM note: four rates and levels that bend every ratio
// operator by up to four octaves either way. Linear in both directions, no holds; advanced
// once per 64-sample block, output in log-frequency units. Audio thread only.
struct PitchEnvelope
{
    int32_t rates[4] {};   // 0..99
    int32_t levels[4] {};  // 0..99, 50 = no offset
    int32_t level = 0;     // current pitch offset
    int32_t target = 0;
    bool rising = false;
    int32_t currentStage = 0;  // 0..3 running, 4 finished
    int32_t rateIncrement = 0;
    bool keyDown = false;
    int32_t unit = 1143;  // the owner's per-rate step unit, taken at start

    // Starts from the release level (as the DX7 does) towards level 1. Rates and levels
    // above 99 count as 99.
    void start (const int32_t newRates[4], const int32_t newLevels[4], int32_t pitchEnvelopeUnit) noexcept;

    // Advances one block and returns the pitch offset.
    int32_t nextBlock() noexcept;

    // Key down enters stage 0, key up stage 3, from the current offset; no change when the
    // key state is already `down`.
    void setGate (bool down) noexcept;

    void stage (uint8_t* out) const noexcept { *out = static_cast<uint8_t> (currentStage); }

private:
    void enterStage (int32_t s) noexcept;
};

// Offset of a DX7 pitch level 0..99 in log-frequency units (2^24 per octave).
int32_t pitchEnvelopeOffset (int32_t level) noexcept;
