/*
 * Checks the packed 32-voice cartridge format from both sides: voices are packed into 128-byte
 * slots and unpacked again, and single packed bytes are compared with values worked out by hand.
 * The smaller parts around it, the voice name, the operator switches, the checksum and the init
 * voice, get their own tests on plain arrays or a fresh image. Each test builds its own data, so
 * no state passes between tests and their order does not matter.
 */
#include "patches/Dx7Cartridge.h"
#include "patches/Dx7Checksum.h"
#include "patches/Dx7InitVoice.h"
#include "patches/Dx7OperatorSwitches.h"
#include "patches/Dx7VoiceName.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace
{
using Voice = std::array<uint8_t, dx7::kVoiceSize>;

// A voice whose every byte is a distinct in-range value.
Voice patternVoice()
{
    Voice v {};
    // The loop ends at kName, so the name bytes stay zero. The modulus keeps each byte within its
    // maximum, which the round trip needs: byte 134, with a maximum of 31, gets (134 * 37 + 11) %
    // 32 = 9.
    for (int i = 0; i < dx7::global::kName; ++i)
        v[static_cast<size_t> (i)] = static_cast<uint8_t> ((i * 37 + 11) % (dx7::voiceByteMax (i) + 1));
    return v;
}
} // namespace

TEST (Dx7Cartridge, PackThenUnpackKeepsEveryInRangeByte)
{
    CartridgeImage cart;
    const Voice voice = patternVoice();
    for (int slot : { 0, 17, 31 })
    {
        ASSERT_TRUE (packVoice (cart, voice.data(), slot, "PATTERN 01", "111111"));
        Voice back {};
        ASSERT_TRUE (unpackVoice (cart, back.data(), slot));
        for (int i = 0; i < dx7::global::kName; ++i)
            ASSERT_EQ (back[static_cast<size_t> (i)], voice[static_cast<size_t> (i)]) << "slot " << slot << " byte " << i;
        // The voice's own name bytes are zero, so this text can have come from the name argument
        // alone.
        EXPECT_EQ (std::string (back.begin() + dx7::global::kName, back.end()), "PATTERN 01");
    }

    // A switched-off operator is stored with output level 0, the others unchanged.
    ASSERT_TRUE (packVoice (cart, voice.data(), 3, "", "101111"));
    Voice back {};
    unpackVoice (cart, back.data(), 3);
    // Character 1 of "101111" is the 0, and it belongs to block 1.
    EXPECT_EQ (back[dx7::operatorOffset (1) + dx7::op::kOutputLevel], 0);
    EXPECT_EQ (back[dx7::operatorOffset (0) + dx7::op::kOutputLevel], voice[dx7::operatorOffset (0) + dx7::op::kOutputLevel]);
}

TEST (Dx7Cartridge, PackedBitFields)
{
    Voice v {};
    // Blocks are stored from OP6 down to OP1, so OP6 begins at byte 0.
    uint8_t* op6 = v.data();
    op6[dx7::op::kLeftCurve] = 2;
    op6[dx7::op::kRightCurve] = 1;
    op6[dx7::op::kRateScaling] = 5;
    op6[dx7::op::kDetune] = 13;
    op6[dx7::op::kAmpModSensitivity] = 3;
    op6[dx7::op::kVelocitySensitivity] = 6;
    op6[dx7::op::kOutputLevel] = 88;
    op6[dx7::op::kOscillatorMode] = 1;
    op6[dx7::op::kCoarse] = 31;
    op6[dx7::op::kFine] = 42;
    v[dx7::global::kAlgorithm] = 21;
    v[dx7::global::kFeedback] = 7;
    v[dx7::global::kOscillatorKeySync] = 1;
    v[dx7::global::kLfoKeySync] = 1;
    v[dx7::global::kLfoWave] = 5;
    v[dx7::global::kPitchModSensitivity] = 7;
    v[dx7::global::kTranspose] = 36;

    CartridgeImage cart;
    packVoice (cart, v.data(), 1, "X", "111111");
    // Slot 1 by plain arithmetic, 6 header bytes and one 128-byte slot, so the layout is checked
    // without relying on slot().
    const uint8_t* p = cart.bytes + 6 + 128;
    EXPECT_EQ (p[11], (1 << 2) | 2);
    EXPECT_EQ (p[12], (13 << 3) | 5);
    EXPECT_EQ (p[13], (6 << 2) | 3);
    EXPECT_EQ (p[14], 88);
    EXPECT_EQ (p[15], (31 << 1) | 1);
    EXPECT_EQ (p[16], 42);
    EXPECT_EQ (p[110], 21);
    EXPECT_EQ (p[111], 8 | 7);
    // Three fields share this byte: LFO key sync in bit 0, the wave from bit 1 and pitch
    // modulation sensitivity from bit 4, so 1 + 10 + 112 = 123.
    EXPECT_EQ (p[116], 1 | (5 << 1) | (7 << 4));
    EXPECT_EQ (p[117], 36);
}

TEST (Dx7Cartridge, UnpackMasksAndRescalesDamagedBytes)
{
    // EG rate bytes: 7 bits first, then above 99 rescaled as v / 255 * 99.
    const std::pair<uint8_t, uint8_t> rescale[] = { { 99, 99 }, { 100, 38 }, { 127, 49 }, { 200, 72 }, { 228, 38 } };
    // 228 loses bit 7 and becomes 100, which is out of range and gives 100 / 255 * 99 = 38.8, cut
    // to 38. 200 becomes 72, which is in range and stays.
    for (auto [packed, unpacked] : rescale)
    {
        CartridgeImage cart;
        cart.slot (2)[0] = packed;    // OP6 EG rate 1
        cart.slot (2)[102] = packed;  // pitch EG rate 1
        Voice v {};
        unpackVoice (cart, v.data(), 2);
        EXPECT_EQ (v[0], unpacked) << int (packed);
        EXPECT_EQ (v[dx7::global::kPitchEgRate1], unpacked) << int (packed);
    }

    // With every bit set, a field must come back as the largest value its width allows; a bit
    // leaking in from a neighbouring field would give more.
    CartridgeImage cart;
    for (int i = 0; i < 128; ++i)
        cart.slot (0)[i] = 0xFF;
    Voice v {};
    unpackVoice (cart, v.data(), 0);
    EXPECT_EQ (v[dx7::op::kLeftCurve], 3);
    EXPECT_EQ (v[dx7::op::kRightCurve], 3);
    EXPECT_EQ (v[dx7::op::kRateScaling], 7);
    // Four bits give 15: unpacking masks this field but does not clamp it to 14, as a parameter
    // change does.
    EXPECT_EQ (v[dx7::op::kDetune], 15);
    EXPECT_EQ (v[dx7::op::kVelocitySensitivity], 7);
    EXPECT_EQ (v[dx7::op::kOutputLevel], 127);  // beyond 99: the engine clamps it
    EXPECT_EQ (v[dx7::op::kOscillatorMode], 1);
    EXPECT_EQ (v[dx7::op::kCoarse], 31);
    EXPECT_EQ (v[dx7::global::kAlgorithm], 31);
    EXPECT_EQ (v[dx7::global::kFeedback], 7);
    EXPECT_EQ (v[dx7::global::kLfoWave], 7);
    EXPECT_EQ (v[dx7::global::kPitchModSensitivity], 7);
    for (int i = 0; i < dx7::kVoiceSize; ++i)
        EXPECT_LE (v[static_cast<size_t> (i)], 127) << i;
}

TEST (Dx7Cartridge, SlotOutsideTheCartridgeIsRefused)
{
    CartridgeImage cart;
    Voice v {};
    // The known fill shows whether a refused unpack wrote to the voice.
    v.fill (7);
    EXPECT_FALSE (unpackVoice (cart, v.data(), 32));
    EXPECT_FALSE (unpackVoice (cart, v.data(), -1));
    EXPECT_EQ (v[0], 7);
    EXPECT_FALSE (packVoice (cart, v.data(), 32, "A", "111111"));
    EXPECT_EQ (unpackVoiceName (cart, 40), "");
}

TEST (Dx7VoiceName, ReadingNameBytes)
{
    struct Case
    {
        std::array<uint8_t, 10> bytes;
        const char* text;
    };
    // Bit 7 is dropped, so 0x80 | 'Q' reads as Q. Codes 92, 126 and 127 become Y, > and <, and
    // codes below 32 become blanks, so the text keeps its ten positions.
    const Case cases[] = {
        { { 'A', '~', 'B', 127, 5, 5, 5, 5, 5, 5 }, "A>B<      " },
        { { 92, 'a', 'z', ' ', '0', 31, 32, 0x80 | 'Q', 0, '9' }, "Yaz 0  Q 9" },
    };
    for (const auto& c : cases)
    {
        CartridgeImage cart;
        std::copy (c.bytes.begin(), c.bytes.end(), cart.slot (9) + dx7::kPackedNameOffset);
        EXPECT_EQ (unpackVoiceName (cart, 9), c.text);
    }
}

TEST (Dx7VoiceName, WritingNames)
{
    using namespace std::string_literals;
    // The s suffix keeps the zero and what follows it inside the string. "\xFF" stands apart from
    // "bad" because b, a and d are hex digits and would join the escape. Code 127 is stored
    // unchanged, though reading turns it into <.
    const std::pair<std::string, const char*> cases[] = {
        { "abc", "abc       " },
        { "caf\xC3\xA9 noir!", "caf  noir!" },   // é (233) is a blank, one position
        { "AB\0CD"s, "AB        " },             // a zero ends the name
        { "LONGER THAN TEN", "LONGER THA" },
        { "\x01tab\x7F", " tab\x7F     " },
        { "\xFF" "bad", " bad      " },           // a stray byte counts as one character
    };
    for (const auto& [name, text] : cases)
    {
        uint8_t bytes[10];
        packVoiceName (name, bytes);
        EXPECT_EQ (std::string (bytes, bytes + 10), text) << name;
    }
}

TEST (Dx7Checksum, Values)
{
    const std::array<uint8_t, 4096> zeros {};
    // For a sum of 0, 128 - 0 would not fit in 7 bits; the result wraps to 0.
    EXPECT_EQ (dx7Checksum (zeros.data(), 4096), 0);
    const uint8_t one = 1;
    EXPECT_EQ (dx7Checksum (&one, 1), 127);
    EXPECT_EQ (dx7Checksum (&one, 0), 0);
    EXPECT_EQ (dx7Checksum (&one, -5), 0);
    const uint8_t bytes[] = { 100, 100, 100 };  // 300 & 127 = 44, 128 - 44 = 84
    EXPECT_EQ (dx7Checksum (bytes, 3), 84);
}

TEST (Dx7Cartridge, SealWritesHeaderChecksumAndEnd)
{
    CartridgeImage cart;
    cart.slot (5)[20] = 99;
    cart.slot (30)[1] = 1;
    sealCartridge (cart);
    const uint8_t header[] = { 0xF0, 0x43, 0x00, 0x09, 0x20, 0x00 };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (cart.bytes[i], header[i]);
    // The data bytes add up to 99 + 1 = 100, so the checksum is 28.
    EXPECT_EQ (cart.bytes[4102], (128 - 100 % 128) & 127);
    EXPECT_EQ (cart.bytes[4103], 0xF7);
    EXPECT_EQ (dx7Checksum (cart.bytes + 6, 4096), cart.bytes[4102]);
}

TEST (Dx7InitVoice, PacksAsOneCarrier)
{
    std::array<uint8_t, dx7::kCurrentVoiceSize> voice;
    // The fill marks bytes that writeInitVoice does not touch.
    voice.fill (0xAA);
    writeInitVoice (voice.data());
    EXPECT_EQ (voice[155], 0xAA);  // the mask and the extra bytes are left alone
    EXPECT_EQ (voice[160], 0xAA);

    char switches[7];
    // All six operators are on, so a level of 0 below comes from the voice itself and not from a
    // switch.
    operatorSwitchesFromMask (63, switches);
    CartridgeImage cart;
    packVoice (cart, voice.data(), 0, voiceNameText (voice.data() + dx7::global::kName), switches);
    const uint8_t* p = cart.slot (0);
    for (int k = 0; k < 6; ++k)
    {
        // Block 5 is OP1, the one operator that sounds.
        EXPECT_EQ (p[17 * k + 14], k == 5 ? 99 : 0) << k;
        EXPECT_EQ (p[17 * k + 15], 1 << 1);  // ratio mode, coarse 1
        EXPECT_EQ (p[17 * k + 12], 7 << 3);  // detune 7
        EXPECT_EQ (p[17 * k + 0], 99);
        EXPECT_EQ (p[17 * k + 7], 0);
    }
    EXPECT_EQ (p[110], 0);
    EXPECT_EQ (p[111], 8);  // oscillator key sync
    EXPECT_EQ (p[112], 35);
    EXPECT_EQ (p[116], 1 | (3 << 4));
    EXPECT_EQ (p[117], 24);
    EXPECT_EQ (unpackVoiceName (cart, 0), "INIT VOICE");
}

TEST (Dx7OperatorSwitches, MaskAndText)
{
    // The leftmost character is bit 0, so "011111" is 63 - 1 = 62. Any character other than 1
    // counts as off, and so do the places a short text lacks.
    const std::pair<const char*, int> cases[] = {
        { "111111", 63 }, { "000000", 0 }, { "011111", 62 }, { "111110", 31 }, { "1x1?11", 0b110101 }, { "10", 1 },
    };
    for (auto [text, mask] : cases)
        EXPECT_EQ (operatorMaskFromSwitches (text), mask) << text;

    char out[7];
    operatorSwitchesFromMask (5, out);
    EXPECT_STREQ (out, "101000");
    // Bits above the sixth are ignored, which keeps the text at six characters and its terminator
    // within out.
    operatorSwitchesFromMask (0x1FF, out);
    EXPECT_STREQ (out, "111111");
}
