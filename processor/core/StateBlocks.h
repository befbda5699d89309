#pragma once

#include "patches/Dx7Cartridge.h"
#include "engine/params/Dx7VoiceLayout.h"
#include "engine/params/ExtendedParameters.h"
#include "processor/core/UserWaveTable.h"

#include <cstddef>
#include <cstdint>

// The binary blocks of a stored plug-in state, unpacked into the live sound's layouts. Each
// byte is masked or clamped here, once, so nothing out of range reaches the engine.
namespace stateblocks
{
// The smallest "sysex" and "program" blocks a restore accepts.
constexpr size_t kMinSysexBlock = static_cast<size_t> (dx7::kCartridgeDataSize);
constexpr size_t kMinProgramBlock = static_cast<size_t> (dx7::kCurrentVoiceSize);

// The cartridge from a "sysex" block of at least 4096 bytes: a complete 32-voice dump (at
// least 4104 bytes, F0 first and its first F7 at byte 4103) is taken as it stands; anything
// else is a bare voice area whose first 4096 bytes fill the 32 slots of an image that is 0
// elsewhere (header and checksum come with the next seal).
void cartridgeFromSysexBlock (const uint8_t* data, size_t size, CartridgeImage& image) noexcept;

// The 161 bytes of the current voice from a "program" block of at least 161 bytes, each
// reduced to its low seven bits like every other path into the voice.
void currentVoiceFromProgramBlock (const uint8_t* data, uint8_t voice[dx7::kCurrentVoiceSize]) noexcept;

// 128 little-endian int16 points from a "userwave" block of exactly 256 bytes, -32768 read as
// -32767 (full scale is symmetric). False, nothing written, for any other size.
bool userWaveFromBlock (const uint8_t* data, size_t size, int16_t points[userwave::kPoints]) noexcept;

// An "XPAR" chunk (identifier, length, payload) as the "live" attribute stores it: when the
// block holds more than its 8-byte header and starts with "XPAR", the stored rows are read
// into values, clamped to their ranges; other rows keep what they hold. False otherwise.
bool readLiveChunk (const uint8_t* data, size_t size, int32_t values[xparam::kNumRows]);
} // namespace stateblocks
