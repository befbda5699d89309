#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct CartridgeImage;

// The ten name bytes of a packed voice as text: 126 reads as '>', 127 as '<', 92 as 'Y',
// codes below 32 as blanks, every other 7-bit code as itself. Always ten characters,
// trailing blanks kept; "" for a slot outside 0..31.
std::string unpackVoiceName (const CartridgeImage& cartridge, int slot);

// The same rule for any ten name bytes (a packed slot or bytes 145..154 of a voice).
std::string voiceNameText (const uint8_t* nameBytes);

// Writes ten name bytes from UTF-8 text. Each character contributes the low eight bits b
// of its code point: 32..127 is written as is, anything else as a blank; the first
// character with b = 0 (or the end of the text) blanks every remaining position. A byte
// that does not start a valid UTF-8 sequence counts as one character of its own value.
void packVoiceName (std::string_view name, uint8_t* nameBytes) noexcept;
