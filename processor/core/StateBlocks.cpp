/*
 * Unpacks stored binary blocks into fixed-size arrays, leaving the cartridge and chunk formats to
 * their own readers and reducing or converting the voice and wave bytes here.
 */
#include "StateBlocks.h"

#include "patches/Dx7Sysex.h"
#include "patches/PatchFile.h"
#include "patches/PatchRecord.h"

#include <algorithm>

namespace stateblocks
{
void cartridgeFromSysexBlock (const uint8_t* data, size_t size, CartridgeImage& image) noexcept
{
    // The block is read exactly as a .syx file of its size would be.
    dx7sysex::cartridgeFromSyxFile (data, static_cast<int> (std::min<size_t> (size, dx7sysex::kMaxScannedBytes)), image);
}

// No size is passed, so the caller must ensure that 161 bytes are readable. A byte of 0x85 is
// stored as 5.
void currentVoiceFromProgramBlock (const uint8_t* data, uint8_t voice[dx7::kCurrentVoiceSize]) noexcept
{
    for (int i = 0; i < dx7::kCurrentVoiceSize; ++i)
        voice[i] = static_cast<uint8_t> (data[i] & 0x7F);
}

bool userWaveFromBlock (const uint8_t* data, size_t size, int16_t points[userwave::kPoints]) noexcept
{
    if (size != 2 * static_cast<size_t> (userwave::kPoints))
        return false;
    for (int i = 0; i < userwave::kPoints; ++i)
        points[i] = xdsp::readUserWavePoint (data + 2 * i);
    return true;
}

bool readLiveChunk (const uint8_t* data, size_t size, int32_t values[xparam::kNumRows])
{
    xdsp::ByteInput in (data, size);
    uint32_t id = 0;
    uint32_t length = 0;
    // The order matters: each read advances the input, so the payload is next once both header
    // words are read. A rejected header leaves values untouched.
    if (size <= 8 || ! in.readUint32 (id) || id != xdsp::chunkId ("XPAR") || ! in.readUint32 (length))
        return false;
    xdsp::readXparChunk (in, length, values);
    return true;
}
} // namespace stateblocks
