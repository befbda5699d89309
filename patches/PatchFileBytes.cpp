/*
 * Converts between integers and little-endian bytes one byte at a time, so the host's byte order
 * does not matter. The integer reads go through readBytes, which holds their bounds check and
 * moves the position, while the append functions grow the caller's vector at its end.
 */
#include "PatchFileBytes.h"

#include <cstring>

namespace xdsp
{
namespace
{
// Takes the place of a null image, with size 0, so getCurrent() never does arithmetic on a null
// pointer.
const uint8_t noBytes[1] = {};
}

ByteInput::ByteInput (const void* data, size_t sizeInBytes) noexcept
    : bytes (data != nullptr ? static_cast<const uint8_t*> (data) : noBytes),
      size (data != nullptr ? static_cast<uint64_t> (sizeInBytes) : 0)
{
}

ByteInput ByteInput::slice (uint64_t count) const noexcept
{
    const uint64_t n = count < getRemaining() ? count : getRemaining();
    return ByteInput (getCurrent(), static_cast<size_t> (n));
}

bool ByteInput::readBytes (void* dest, uint64_t count) noexcept
{
    if (count > getRemaining())
        return false;
    // A zero count skips memcpy, which must not be given a null pointer even for zero bytes.
    if (count > 0)
        std::memcpy (dest, getCurrent(), static_cast<size_t> (count));
    position += count;
    return true;
}

bool ByteInput::readUint16 (uint16_t& value) noexcept
{
    uint8_t b[2];
    if (! readBytes (b, 2))
        return false;
    value = static_cast<uint16_t> (b[0] | b[1] << 8);
    return true;
}

bool ByteInput::readUint32 (uint32_t& value) noexcept
{
    uint8_t b[4];
    if (! readBytes (b, 4))
        return false;
    // Each byte is widened to unsigned first; as a promoted int, 0x80 or more shifted by 24 would
    // reach the sign bit.
    value = static_cast<uint32_t> (b[0]) | static_cast<uint32_t> (b[1]) << 8
          | static_cast<uint32_t> (b[2]) << 16 | static_cast<uint32_t> (b[3]) << 24;
    return true;
}

bool ByteInput::readInt32 (int32_t& value) noexcept
{
    // Bytes FE FF FF FF give u = 0xFFFFFFFE, whose complement is 1, so the value is -1 - 1 = -2.
    uint32_t u = 0;
    if (! readUint32 (u))
        return false;
    // Two's complement reinterpretation without relying on an out-of-range conversion.
    value = u <= 0x7FFFFFFFu ? static_cast<int32_t> (u)
                             : -static_cast<int32_t> (~u) - 1;
    return true;
}

void appendUint16 (std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back (static_cast<uint8_t> (value & 0xFF));
    out.push_back (static_cast<uint8_t> (value >> 8));
}

void appendUint32 (std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back (static_cast<uint8_t> ((value >> shift) & 0xFF));
}

void appendInt32 (std::vector<uint8_t>& out, int32_t value)
{
    appendUint32 (out, static_cast<uint32_t> (value));
}

void appendBytes (std::vector<uint8_t>& out, const void* data, size_t size)
{
    if (size > 0)
    {
        const auto* p = static_cast<const uint8_t*> (data);
        out.insert (out.end(), p, p + size);
    }
}

void appendChunk (std::vector<uint8_t>& out, uint32_t id, const void* payload, size_t size)
{
    appendUint32 (out, id);
    appendUint32 (out, static_cast<uint32_t> (size));
    appendBytes (out, payload, size);
}
} // namespace xdsp
