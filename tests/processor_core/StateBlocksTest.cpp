/*
 * Feeds raw byte blocks to the readers that turn them into a cartridge image, a current voice,
 * user wave points and extended parameter values. Each test builds its block in memory, with a few
 * bytes chosen to reach a limit. The checks cover the values read and what happens to blocks of
 * the wrong size, framing or id.
 */
#include "processor/core/StateBlocks.h"

#include "engine/params/ExtendedParameters.h"
#include "patches/PatchFile.h"

#include <gtest/gtest.h>

#include <vector>

TEST (StateBlocks, ACompleteDumpIsTakenAsItStandsAnythingElseIsAVoiceArea)
{
    // A dump is 6 header bytes, 4096 voice bytes, a checksum at 4102 and F7 at 4103. Header and
    // checksum hold the filler 0x11 here and still come through unchanged, so the F0 and F7
    // framing is enough.
    std::vector<uint8_t> dump (4104, 0x11);
    dump[0] = 0xF0;
    dump[4103] = 0xF7;
    CartridgeImage image;
    stateblocks::cartridgeFromSysexBlock (dump.data(), dump.size(), image);
    EXPECT_EQ (std::vector<uint8_t> (image.bytes, image.bytes + 4104), dump);

    // An F7 before byte 4103, a missing F0 or a bare 4096-byte area: the first 4096 bytes
    // are the 32 voices, header and checksum are 0.
    std::vector<uint8_t> earlyEnd = dump;
    earlyEnd[100] = 0xF7;
    std::vector<uint8_t> noStart = dump;
    noStart[0] = 0x00;
    std::vector<uint8_t> bare (4096);
    // The product wraps at 256, so many bytes have bit 7 set; the voice area must be copied
    // without masking.
    for (size_t i = 0; i < bare.size(); ++i)
        bare[i] = static_cast<uint8_t> (i * 7);
    for (const auto* block : { &earlyEnd, &noStart, &bare })
    {
        stateblocks::cartridgeFromSysexBlock (block->data(), block->size(), image);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ (image.bytes[i], 0);
        EXPECT_EQ (image.bytes[4102], 0);
        EXPECT_EQ (image.bytes[4103], 0);
        // The voice area starts at image byte 6. For earlyEnd this puts the block's own F0 at byte
        // 6, since its first byte counts as voice data.
        EXPECT_TRUE (std::equal (block->begin(), block->begin() + 4096, image.bytes + 6));
    }
}

TEST (StateBlocks, ProgramBytesAreSevenBit)
{
    std::vector<uint8_t> program (170);
    // The cast wraps as well: byte 160 is 260 - 256 = 4, which the mask leaves at 4. Byte 3 is set
    // to 200 to show the mask at work: 200 - 128 = 72.
    for (size_t i = 0; i < program.size(); ++i)
        program[i] = static_cast<uint8_t> (100 + i);
    program[3] = 200;
    uint8_t voice[dx7::kCurrentVoiceSize];
    stateblocks::currentVoiceFromProgramBlock (program.data(), voice);
    EXPECT_EQ (voice[0], 100);
    EXPECT_EQ (voice[3], 72);
    EXPECT_EQ (voice[160], (100 + 160) & 0x7F);
}

TEST (StateBlocks, UserWaveNeedsExactly256Bytes)
{
    // 128 points of two bytes each, low byte first: FE FF reads as 0xFFFE, which is -2.
    std::vector<uint8_t> block (256);
    block[0] = 0x00, block[1] = 0x80;  // -32768
    block[2] = 0xFF, block[3] = 0x7F;  // 32767
    block[4] = 0xFE, block[5] = 0xFF;  // -2
    int16_t points[128];
    ASSERT_TRUE (stateblocks::userWaveFromBlock (block.data(), block.size(), points));
    // -32768 is raised to -32767, so that the negative limit mirrors the positive one.
    EXPECT_EQ (points[0], -32767);
    EXPECT_EQ (points[1], 32767);
    EXPECT_EQ (points[2], -2);
    EXPECT_EQ (points[3], 0);
    for (size_t size : { size_t (255), size_t (257), size_t (0) })
        EXPECT_FALSE (stateblocks::userWaveFromBlock (block.data(), size, points)) << size;
}

TEST (StateBlocks, LiveChunk)
{
    int32_t values[xparam::kNumRows];
    resetExtendedParameters (values);
    int32_t written[xparam::kNumRows];
    resetExtendedParameters (written);
    written[xparam::VUNI] = 6;
    written[xparam::MBRT] = -20;
    written[xparam::PWHL] = 100;  // never stored
    std::vector<uint8_t> chunk;
    xdsp::writeXparChunk (chunk, written);
    ASSERT_TRUE (stateblocks::readLiveChunk (chunk.data(), chunk.size(), values));
    EXPECT_EQ (values[xparam::VUNI], 6);
    EXPECT_EQ (values[xparam::MBRT], -20);
    EXPECT_EQ (values[xparam::PWHL], 8192);

    // A negative count and a length far beyond the block still end at the block's end.
    std::vector<uint8_t> hostile { 'X', 'P', 'A', 'R', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF };
    // After the 12 header bytes comes one row, a 4-byte code and a 4-byte value, both low byte
    // first. The bytes 10 00 00 00 are therefore 16.
    const int32_t code = getParameterCode (getExtendedParameterInfo (xparam::VUNI));
    for (int k = 0; k < 4; ++k)
        hostile.push_back (static_cast<uint8_t> (code >> (8 * k)));
    for (uint8_t b : { 0x10, 0x00, 0x00, 0x00 })
        hostile.push_back (b);
    ASSERT_TRUE (stateblocks::readLiveChunk (hostile.data(), hostile.size(), values));
    EXPECT_EQ (values[xparam::VUNI], 8);  // 16 clamped to the row's range

    // The right id is not enough: 8 bytes end before the 12-byte header is complete.
    const uint8_t shortBlock[8] = { 'X', 'P', 'A', 'R', 0, 0, 0, 0 };
    EXPECT_FALSE (stateblocks::readLiveChunk (shortBlock, sizeof (shortBlock), values));
    std::vector<uint8_t> wrongId = chunk;
    wrongId[0] = 'Y';
    EXPECT_FALSE (stateblocks::readLiveChunk (wrongId.data(), wrongId.size(), values));
}
