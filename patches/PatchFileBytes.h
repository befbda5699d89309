#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Little-endian byte primitives of the chunked bank and patch files. Positions and lengths
// are 64-bit, so a position plus a 32-bit chunk length cannot wrap in a 32-bit build.
namespace xdsp
{
// A chunk identifier as its four ASCII characters read little-endian (first character in
// the lowest byte), so comparing identifiers is comparing integers.
constexpr uint32_t chunkId (const char (&text)[5]) noexcept
{
    return static_cast<uint32_t> (static_cast<unsigned char> (text[0]))
         | static_cast<uint32_t> (static_cast<unsigned char> (text[1])) << 8
         | static_cast<uint32_t> (static_cast<unsigned char> (text[2])) << 16
         | static_cast<uint32_t> (static_cast<unsigned char> (text[3])) << 24;
}

// A bounded reader over a memory image it does not own. A read that does not fit into
// what is left fails, reads nothing and leaves the position where it was.
class ByteInput
{
public:
    ByteInput (const void* data, size_t size) noexcept;

    uint64_t getPosition() const noexcept { return position; }
    uint64_t getSize() const noexcept { return size; }
    uint64_t getRemaining() const noexcept { return size - position; }

    // Moves to p, or to the end of the image when p lies beyond it.
    void setPosition (uint64_t p) noexcept { position = p < size ? p : size; }

    // The bytes at the position; valid for getRemaining() bytes.
    const uint8_t* getCurrent() const noexcept { return bytes + position; }

    // A reader over the next count bytes (fewer when the image ends first), starting at its
    // own position 0; this reader does not move.
    ByteInput slice (uint64_t count) const noexcept;

    bool readBytes (void* dest, uint64_t count) noexcept;
    bool readUint16 (uint16_t& value) noexcept;
    bool readUint32 (uint32_t& value) noexcept;
    bool readInt32 (int32_t& value) noexcept;

private:
    const uint8_t* bytes;
    uint64_t size;
    uint64_t position = 0;
};

void appendUint16 (std::vector<uint8_t>& out, uint16_t value);
void appendUint32 (std::vector<uint8_t>& out, uint32_t value);
void appendInt32 (std::vector<uint8_t>& out, int32_t value);
void appendBytes (std::vector<uint8_t>& out, const void* data, size_t size);

// A chunk: identifier, uint32 payload length, payload.
void appendChunk (std::vector<uint8_t>& out, uint32_t id, const void* payload, size_t size);
} // namespace xdsp
