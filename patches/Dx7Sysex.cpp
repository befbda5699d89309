/*
 * Sorts received system-exclusive messages by what they ask for, builds the outgoing ones and
 * turns .syx file bytes into a cartridge image. classify checks the first bytes and dispatches on
 * the high nibble of byte 2, with voiceData and parameterChange handling the two larger cases. A
 * Message carries no voice bytes, so they must be read from the same buffer, for a single voice
 * from byte 6 through unpackSingleVoice. The builders write into the caller's buffer, which must
 * have room for the whole message.
 */
#include "Dx7Sysex.h"

#include "Dx7Checksum.h"

#include <algorithm>

namespace dx7sysex
{
namespace
{
constexpr uint8_t kSysexStart = 0xF0;
constexpr uint8_t kSysexEnd = 0xF7;
constexpr uint8_t kManufacturer = 0x43;
constexpr int kBulkDumpEnd = kBulkDumpSize - 1;  // 4103

uint8_t low7 (int b) noexcept { return static_cast<uint8_t> (b & 0x7F); }

uint8_t channelNibble (int channel) noexcept { return static_cast<uint8_t> (channel & 0x0F); }

// Whether the bytes begin with one whole 32-voice dump: F0 first and the first F7 at its
// last byte (an F7 later in a longer message cannot be the first, so 4104 bytes decide).
bool isCompleteBulkDump (const uint8_t* data, int size) noexcept
{
    // The size test comes first so that neither data[0] nor the search reads past the buffer. When
    // there is no F7, std::find returns the end pointer, which differs from the expected position.
    return size >= kBulkDumpSize && data[0] == kSysexStart
        && std::find (data, data + kBulkDumpSize, kSysexEnd) == data + kBulkDumpEnd;
}

Message parameterChange (const uint8_t* data, int size) noexcept
{
    Message m;
    // Byte 3 is 0gggggpp: group g, then the top two bits of the number. Group 0 is the
    // voice; function parameters (group 2) and the rest are not voice bytes.
    if (size < kParameterChangeSize || (data[3] & 0xFC) != 0)
        return m;
    // Example: bytes 3 and 4 of 01 1B give (1 << 7) | 27 = 155, the operator mask.
    const int parameter = ((data[3] & 0x03) << 7) | (data[4] & 0x7F);
    if (parameter > kOperatorMaskParameter)
        return m;
    const int v = data[5] & 0x7F;
    m.kind = Kind::parameterChange;
    m.parameter = parameter;
    // The mask is a set of bits, so it is cut to six of them; a voice byte is a quantity, so it is
    // clamped to its maximum instead.
    m.value = parameter == kOperatorMaskParameter ? (v & 0x3F) : std::min (v, dx7::voiceByteMax (parameter));
    return m;
}

Message voiceData (const uint8_t* data, int size) noexcept
{
    Message m;
    switch (data[3])
    {
        case 0:
            if (size >= kSingleVoiceDumpSize)
                m.kind = Kind::singleVoice;
            return m;
        case 9:
        {
            // Has to come before the checksum, which reads as far as byte 4102.
            if (size < kBulkDumpSize)
                return m;
            const bool complete = isCompleteBulkDump (data, size);
            const bool sumRight = dx7Checksum (data + dx7::kCartridgeDataOffset, dx7::kCartridgeDataSize)
                                  == data[dx7::kCartridgeChecksumByte];
            m.kind = complete && sumRight ? Kind::cartridge : Kind::refreshOnly;
            return m;
        }
        default:
            m.kind = Kind::refreshOnly;
            return m;
    }
}
} // namespace

Message classify (const uint8_t* data, int size) noexcept
{
    // Four bytes cover what the dispatch and the format test in byte 3 read; each branch checks
    // its own longer length before going further.
    if (data == nullptr || size < 4 || data[0] != kSysexStart || data[1] != kManufacturer)
        return {};
    // The channel in the low four bits of byte 2 is never compared.
    switch (data[2] >> 4)
    {
        case 0:
            return voiceData (data, size);
        case 1:
            return parameterChange (data, size);
        case 2:
        {
            Message m;
            if (size >= kDumpRequestSize && (data[3] == 0 || data[3] == 9))
                m.kind = data[3] == 0 ? Kind::voiceRequest : Kind::cartridgeRequest;
            return m;
        }
        default:
            return {};
    }
}

void buildParameterChange (int channel, int parameter, int value, uint8_t* out) noexcept
{
    out[0] = kSysexStart;
    out[1] = kManufacturer;
    out[2] = static_cast<uint8_t> (0x10 | channelNibble (channel));
    // The eighth bit of the number travels in byte 3: 155 goes out as 1 and 27, which
    // parameterChange joins again.
    out[3] = parameter > 127 ? 1 : 0;
    out[4] = low7 (parameter);
    out[5] = low7 (value);
    out[6] = kSysexEnd;
}

void buildSingleVoiceDump (int channel, const uint8_t* voice, uint8_t* out) noexcept
{
    const uint8_t header[kVoiceDumpDataOffset] = { kSysexStart, kManufacturer, channelNibble (channel), 0x00, 0x01, 0x1B };
    std::copy (header, header + kVoiceDumpDataOffset, out);
    uint8_t* data = out + kVoiceDumpDataOffset;
    for (int i = 0; i < dx7::kVoiceSize; ++i)
        data[i] = low7 (voice[i]);
    out[kVoiceDumpDataOffset + dx7::kVoiceSize] = static_cast<uint8_t> (dx7Checksum (data, dx7::kVoiceSize));
    out[kSingleVoiceDumpSize - 1] = kSysexEnd;
}

void buildBulkDump (int channel, const CartridgeImage& image, uint8_t* out) noexcept
{
    // Apart from the channel, the header and the closing F7 go out just as the image holds them,
    // so sealCartridge must have run on it before.
    std::copy (image.bytes, image.bytes + kBulkDumpSize, out);
    out[2] = channelNibble (channel);
    uint8_t* data = out + dx7::kCartridgeDataOffset;
    for (int i = 0; i < dx7::kCartridgeDataSize; ++i)
        data[i] = low7 (data[i]);
    out[dx7::kCartridgeChecksumByte] = static_cast<uint8_t> (dx7Checksum (data, dx7::kCartridgeDataSize));
}

void unpackSingleVoice (const uint8_t* dumpData, uint8_t* voice) noexcept
{
    for (int i = 0; i < dx7::kVoiceSize; ++i)
        voice[i] = static_cast<uint8_t> (std::min<int> (low7 (dumpData[i]), dx7::voiceByteMax (i)));
}

bool cartridgeFromSyxFile (const uint8_t* bytes, int size, CartridgeImage& image) noexcept
{
    if (bytes == nullptr || size <= 0)
        return false;
    const int n = std::min (size, kMaxScannedBytes);
    // Starts as all zeros, which supplies the rest of the voice area behind a short file. In the
    // two bare-data branches the header, checksum and end byte stay 0 as well.
    CartridgeImage built;
    uint8_t* voices = built.bytes + dx7::kCartridgeDataOffset;
    if (n < dx7::kCartridgeDataSize)
        std::copy (bytes, bytes + n, voices);
    else if (isCompleteBulkDump (bytes, n))
        std::copy (bytes, bytes + kBulkDumpSize, built.bytes);
    else
        std::copy (bytes, bytes + dx7::kCartridgeDataSize, voices);
    image = built;
    return true;
}
} // namespace dx7sysex
