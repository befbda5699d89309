#pragma once

#include "engine/fmx/FmxProgram.h"
#include "patches/Dx7Cartridge.h"
#include "engine/params/ExtendedParameters.h"
#include "processor/core/UserWaveTable.h"

#include <cstdint>
#include <memory>

// What a program change on the audio thread copies from the 32 slots into the live sound:
// their extended values, user waves and parsed FMX programs. The writer of the slots builds
// a new one whenever a slot's extensions change and hands it to the audio thread whole, so
// a MIDI program change reads a consistent bank without a lock, and never parses or
// allocates. Not changed once handed over.
struct SlotSounds
{
    static constexpr int kSlots = dx7::kCartridgeVoices;

    int32_t extendedParameters[kSlots][xparam::kNumRows] {};
    int16_t userWaves[kSlots][userwave::kPoints] {};
    std::shared_ptr<xdsp::FmxProgram> programs[kSlots];  // null: a DX sound or unparsable bytes
    // The count of cartridge installs that had happened when the bank was built; a cartridge
    // installed since, from a thread that could not rebuild this, means every slot's
    // extensions are reset.
    int32_t cartridgeInstalls = 0;
};
