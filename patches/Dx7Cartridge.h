#pragma once

#include "engine/params/Dx7VoiceLayout.h"

#include <cstdint>
#include <string_view>

namespace dx7
{
constexpr int kCartridgeSize = 4104;
constexpr int kCartridgeVoices = 32;
constexpr int kPackedVoiceSize = 128;
constexpr int kPackedOperatorSize = 17;
constexpr int kCartridgeDataOffset = 6;  // slot n at 6 + 128 * n
constexpr int kCartridgeDataSize = kCartridgeVoices * kPackedVoiceSize;
constexpr int kCartridgeChecksumByte = kCartridgeDataOffset + kCartridgeDataSize;  // 4102
constexpr int kPackedNameOffset = 118;
} // namespace dx7

// The DX7 32-voice bulk dump as it travels in SysEx:
//   0..5     F0 43 0n 09 20 00 (n = 0 in a stored image)
//   6..4101  32 packed voices of 128 bytes
//   4102     checksum of bytes 6..4101
//   4103     F7
struct CartridgeImage
{
    uint8_t bytes[dx7::kCartridgeSize] {};

    uint8_t* slot (int index) noexcept { return bytes + dx7::kCartridgeDataOffset + dx7::kPackedVoiceSize * index; }
    const uint8_t* slot (int index) const noexcept
    {
        return bytes + dx7::kCartridgeDataOffset + dx7::kPackedVoiceSize * index;
    }
};

// Writes the 155-byte voice into slot 0..31 in the packed form. The name comes from `name`
// (UTF-8), not from the voice's name bytes; `switches` holds six '1'/'0' characters, OP6
// first, and an operator switched off is stored with output level 0. Returns false (and
// writes nothing) for a slot outside 0..31.
bool packVoice (CartridgeImage& cartridge, const uint8_t* voice, int slot, std::string_view name,
                const char* switches) noexcept;

// Writes the 155-byte unpacked form of slot 0..31 into `voice`. Every packed byte is reduced
// to 7 bits and each field masked to its width; rates, levels, break point and depths above
// 99 are rescaled into 0..99. Returns false (and writes nothing) for a slot outside 0..31.
bool unpackVoice (const CartridgeImage& cartridge, uint8_t* voice, int slot) noexcept;

// Writes the header F0 43 00 09 20 00, the checksum of the 32 voices and the closing F7.
void sealCartridge (CartridgeImage& cartridge) noexcept;
