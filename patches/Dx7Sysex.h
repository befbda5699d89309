#pragma once

#include "Dx7Cartridge.h"

#include <cstdint>

// The DX7 system-exclusive messages the plug-in builds and accepts. n is the MIDI channel
// 0..15; every length counts F0 and F7.
//   single-voice dump  F0 43 0n 00 01 1B, 155 voice bytes, checksum, F7        163 bytes
//   32-voice dump      F0 43 0n 09 20 00, 4096 packed bytes, checksum, F7     4104 bytes
//   parameter change   F0 43 1n g p v F7 (g = 1 for numbers 128..155, p = number & 127)
//   dump request       F0 43 2n f F7 (f = 0 the current voice, f = 9 all 32 voices)
// Parameter numbers are voice byte offsets 0..154 and 155 for the operator on/off mask.
namespace dx7sysex
{
constexpr int kSingleVoiceDumpSize = 163;
constexpr int kBulkDumpSize = dx7::kCartridgeSize;
constexpr int kParameterChangeSize = 7;
constexpr int kDumpRequestSize = 5;
constexpr int kVoiceDumpDataOffset = 6;
constexpr int kOperatorMaskParameter = 155;
constexpr int kMaxScannedBytes = 65535;  // the F7 search, and the most a .syx file is read for

enum class Kind
{
    ignored,           // foreign, unknown or cut short: nothing happens, nothing is refreshed
    parameterChange,   // `parameter` takes `value`
    voiceRequest,      // answer with the current voice
    cartridgeRequest,  // answer with the 32 voices
    singleVoice,       // the 155 voice bytes start at byte 6
    cartridge,         // the first 4104 bytes are a complete, correct 32-voice dump
    refreshOnly,       // voice data that is not taken (a damaged bulk dump, another format)
};

struct Message
{
    Kind kind = Kind::ignored;
    int parameter = 0;  // 0..155 for a parameter change
    int value = 0;      // already within the range of that voice byte (6 bits for the mask)
};

// What a received message asks for. The length is checked before any byte is read; only
// voice parameter changes (group 0) are taken, so a function-parameter message never edits
// the voice; every value is masked to 7 bits and clamped to its byte's range.
Message classify (const uint8_t* data, int size) noexcept;

// F0 43 1n g p v F7 for a voice byte (0..154) or the operator mask (155).
void buildParameterChange (int channel, int parameter, int value, uint8_t* out) noexcept;

// The 163-byte dump of voice bytes 0..154, each sent as its low 7 bits.
void buildSingleVoiceDump (int channel, const uint8_t* voice, uint8_t* out) noexcept;

// The 4104-byte dump of a sealed cartridge image with the channel in byte 2. The data bytes
// go out as their low 7 bits (all a receiver unpacks) with the checksum of what is sent, so
// a damaged image still makes one well-formed message.
void buildBulkDump (int channel, const CartridgeImage& image, uint8_t* out) noexcept;

// Voice bytes 0..154 from the data of a single-voice dump, masked to 7 bits and clamped to
// their DX7 ranges.
void unpackSingleVoice (const uint8_t* dumpData, uint8_t* voice) noexcept;

// The cartridge a .syx file of `size` bytes (at most kMaxScannedBytes are looked at) stands
// for: a 32-voice dump (F0 first, the first F7 at byte 4103) as it is, header and checksum
// included; any other content of 4096 bytes or more as a bare packed voice area (its first
// 4096 bytes); a shorter file fills the voice area from its start and leaves the rest 0.
// False, with `image` untouched, for no bytes at all.
bool cartridgeFromSyxFile (const uint8_t* bytes, int size, CartridgeImage& image) noexcept;
} // namespace dx7sysex
