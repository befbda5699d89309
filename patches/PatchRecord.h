#pragma once

#include "engine/params/Dx7VoiceLayout.h"
#include "engine/params/ExtendedParameters.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace xdsp
{
// One complete patch as a plain value: what a single-patch file holds, what each chunk of a
// bank file holds, and what the library copies between files, slots and the live sound.
// A default-constructed record is the default record every producer starts from: voice and
// operator mask zero, extended parameters at their table defaults, the default user wave,
// no FMX program, empty name and category.
struct PatchRecord
{
    static constexpr int voiceSize = dx7::kVoiceSize;
    static constexpr int numExtendedParameters = xparam::kNumRows;
    static constexpr int userWavePoints = 128;

    PatchRecord();

    std::array<uint8_t, voiceSize> voice {};           // unpacked DX7 voice, name bytes included
    uint8_t operatorMask = 0;                           // bit 5 operator 1 .. bit 0 operator 6
    std::array<int32_t, numExtendedParameters> extendedParameters {}; // table row order
    std::array<int16_t, userWavePoints> userWave {};   // full scale +-32767
    std::vector<uint8_t> fmxBytes;                      // serialized FMX program; empty for a DX sound
    bool fmxBigEndian = false;                          // byte order of fmxBytes
    std::string name;                                   // UTF-8
    std::string category;                               // UTF-8: a category, "DX7", "FMX" or empty

    bool operator== (const PatchRecord& other) const;
    bool operator!= (const PatchRecord& other) const { return ! (*this == other); }
};

// One stored user-wave point: two bytes, little-endian, signed; -32768 reads as -32767 so
// every point stays within the wave's full scale.
inline int16_t readUserWavePoint (const uint8_t* bytes) noexcept
{
    const auto u = static_cast<uint16_t> (bytes[0] | bytes[1] << 8);
    const int v = u < 0x8000 ? u : static_cast<int> (u) - 0x10000;
    return static_cast<int16_t> (v < -32767 ? -32767 : v);
}

// One sine cycle: point i = sin(2 pi i / 128) * 32767 rounded to nearest, halves away from zero.
void makeDefaultUserWave (int16_t points[PatchRecord::userWavePoints]);
} // namespace xdsp
