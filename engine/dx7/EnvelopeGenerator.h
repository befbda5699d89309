#pragma once

#include "EngineRates.h"

#include <cstdint>

// DX7 level 0..99 on the envelope's 0..127 scale; levels above 99 count as 99.
int32_t outputLevelToEnvLevel (int32_t level) noexcept;

// The four-rate, four-level envelope of one FM operator, advanced once per 64-sample block.
// It works in log level (2^24 per doubling): rising segments accelerate towards the top,
// falling segments are linear, and a segment that does not move (or an attack to level 0)
// becomes a timed hold. Audio thread only.
struct EnvelopeGenerator
{
    bool started = false;
    int32_t rates[4] {};      // EG rates 1..4, 0..99
    int32_t levels[4] {};     // EG levels 1..4, 0..99
    int32_t outLevel = 0;     // scaled output level, 0..4288
    int32_t rateScaling = 0;  // added to every rate, 0..27
    int32_t level = 0;        // current log level
    int32_t target = 0;
    bool rising = false;
    int32_t currentStage = 0; // 0..3 running, 4 finished
    int32_t rateIncrement = 0;
    int32_t holdCount = 0;    // samples left in a timed hold
    bool keyDown = false;
    EngineRates::Envelope timing {};  // the owner's rate units, taken at start and refresh

    // Note-on from level 0. Every argument is clamped to the range given with its field.
    void start (const int32_t newRates[4], const int32_t newLevels[4], int32_t newOutLevel,
                int32_t newRateScaling, EngineRates::Envelope newTiming) noexcept;

    // Edited voice data on a sounding envelope: a held key goes on from stage 2 at the
    // current level; a released envelope finishes its release with the old target.
    void refresh (const int32_t newRates[4], const int32_t newLevels[4], int32_t newOutLevel,
                  int32_t newRateScaling, EngineRates::Envelope newTiming) noexcept;

    // Key down enters stage 0, key up stage 3, each from the current level; no change when
    // the key state is already `down`.
    void setGate (bool down) noexcept;

    // Advances one block and returns the log level for it.
    int32_t nextBlock() noexcept;

    bool isActive() const noexcept;
    void stage (uint8_t* out) const noexcept { *out = static_cast<uint8_t> (currentStage); }

    // Every field but `started`.
    void copyFrom (const EnvelopeGenerator& other) noexcept;

private:
    void copyArguments (const int32_t newRates[4], const int32_t newLevels[4], int32_t newOutLevel,
                        int32_t newRateScaling, EngineRates::Envelope newTiming) noexcept;
    void enterStage (int32_t ix) noexcept;
};
