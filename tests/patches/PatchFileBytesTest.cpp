/*
 * Checks the byte reader and the append functions against hand-written little-endian bytes. The
 * reader tests follow its position through reads, seeks and slices, including requests that exceed
 * the data.
 */
#include "patches/PatchFileBytes.h"

#include <gtest/gtest.h>

#include <vector>

using xdsp::ByteInput;

TEST (ByteInput, ReadsLittleEndianAndNeverPastTheEnd)
{
    const std::vector<uint8_t> bytes { 0x01, 0x02, 0xFE, 0xFF, 0xFF, 0xFF, 0x7F };
    ByteInput in (bytes.data(), bytes.size());
    uint16_t u16 = 0;
    int32_t i32 = 0;
    ASSERT_TRUE (in.readUint16 (u16));
    EXPECT_EQ (u16, 0x0201);
    ASSERT_TRUE (in.readInt32 (i32));
    EXPECT_EQ (i32, -2);
    // One byte left: a 4-byte read fails, reads nothing and does not move.
    uint32_t u32 = 7;
    EXPECT_FALSE (in.readUint32 (u32));
    EXPECT_EQ (u32, 7u);
    EXPECT_EQ (in.getPosition(), 6u);
    EXPECT_EQ (in.getRemaining(), 1u);
    // A seek past the end stops at the size, 7 here.
    in.setPosition (1000);
    EXPECT_EQ (in.getPosition(), bytes.size());

    const std::vector<uint8_t> extremes { 0x00, 0x00, 0x00, 0x80, 0xFF, 0xFF, 0xFF, 0x7F };
    ByteInput e (extremes.data(), extremes.size());
    ASSERT_TRUE (e.readInt32 (i32));
    EXPECT_EQ (i32, INT32_MIN);
    ASSERT_TRUE (e.readInt32 (i32));
    EXPECT_EQ (i32, INT32_MAX);

    // A null pointer counts as empty whatever size comes with it.
    ByteInput none (nullptr, 50);
    EXPECT_EQ (none.getSize(), 0u);
    EXPECT_FALSE (none.readUint16 (u16));
}

TEST (ByteInput, SliceEndsAtTheImage)
{
    const std::vector<uint8_t> bytes { 1, 2, 3, 4, 5 };
    ByteInput in (bytes.data(), bytes.size());
    in.setPosition (2);
    // From position 2 only three of the requested bytes exist, so the slice is cut to 3. It has
    // its own position, starting at 0, and leaves the parent's at 2.
    ByteInput s = in.slice (0xFFFFFFFFu);
    EXPECT_EQ (s.getSize(), 3u);
    EXPECT_EQ (s.getPosition(), 0u);
    EXPECT_EQ (s.getCurrent()[0], 3);
    EXPECT_EQ (in.getPosition(), 2u);
    EXPECT_EQ (in.slice (1).getSize(), 1u);
}

TEST (ByteOutput, AppendsLittleEndianChunks)
{
    std::vector<uint8_t> out;
    xdsp::appendUint16 (out, 0x0102);
    xdsp::appendInt32 (out, -2);
    const uint8_t payload[] = { 9, 8 };
    // The payload length goes between id and payload as four bytes, so 2 becomes 2, 0, 0, 0.
    xdsp::appendChunk (out, xdsp::chunkId ("NAME"), payload, 2);
    const std::vector<uint8_t> expected { 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 'N', 'A', 'M', 'E', 2, 0, 0, 0, 9, 8 };
    EXPECT_EQ (out, expected);
}
