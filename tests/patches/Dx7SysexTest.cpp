#include "patches/Dx7Checksum.h"
#include "patches/Dx7Sysex.h"

#include <gtest/gtest.h>

#include <vector>

using dx7sysex::Kind;

namespace
{
using Bytes = std::vector<uint8_t>;

dx7sysex::Message classify (const Bytes& b)
{
    return dx7sysex::classify (b.data(), static_cast<int> (b.size()));
}

// A sealed cartridge whose 4096 data bytes are a 7-bit pattern.
CartridgeImage patternCartridge()
{
    CartridgeImage c;
    for (int i = 0; i < dx7::kCartridgeDataSize; ++i)
        c.bytes[dx7::kCartridgeDataOffset + i] = static_cast<uint8_t> ((i * 31 + 7) & 0x7F);
    sealCartridge (c);
    return c;
}

Bytes bytesOf (const CartridgeImage& c)
{
    return Bytes (c.bytes, c.bytes + dx7::kCartridgeSize);
}
} // namespace

TEST (Dx7Sysex, ParameterChanges)
{
    struct Case
    {
        Bytes message;
        Kind kind;
        int parameter;
        int value;
    };
    const Case cases[] = {
        // The operator mask: operators 6 and 4 on.
        { { 0xF0, 0x43, 0x10, 0x01, 0x1B, 0x05, 0xF7 }, Kind::parameterChange, 155, 5 },
        // The channel is never compared; bit 7 of a value is not a value.
        { { 0xF0, 0x43, 0x1F, 0x00, 0x00, 0x85, 0xF7 }, Kind::parameterChange, 0, 5 },
        // Values are clamped to their byte: ALGORITHM 0..31, TRANSPOSE 0..48, detune 0..14,
        // name bytes 7-bit, the mask 6-bit.
        { { 0xF0, 0x43, 0x10, 0x01, 0x06, 0x7F, 0xF7 }, Kind::parameterChange, 134, 31 },
        { { 0xF0, 0x43, 0x10, 0x01, 0x10, 0x60, 0xF7 }, Kind::parameterChange, 144, 48 },
        { { 0xF0, 0x43, 0x10, 0x00, 0x14, 0x63, 0xF7 }, Kind::parameterChange, 20, 14 },
        { { 0xF0, 0x43, 0x10, 0x01, 0x1A, 0x7F, 0xF7 }, Kind::parameterChange, 154, 127 },
        { { 0xF0, 0x43, 0x10, 0x01, 0x1B, 0x7F, 0xF7 }, Kind::parameterChange, 155, 63 },
        // Parameter 156 and above are no voice byte.
        { { 0xF0, 0x43, 0x10, 0x01, 0x1C, 0x05, 0xF7 }, Kind::ignored, 0, 0 },
        // Number bits above bit 8 do not wrap around onto byte 10.
        { { 0xF0, 0x43, 0x10, 0x02, 0x0A, 0x05, 0xF7 }, Kind::ignored, 0, 0 },
        // A function parameter (group 2) never edits the voice.
        { { 0xF0, 0x43, 0x10, 0x08, 0x06, 0x05, 0xF7 }, Kind::ignored, 0, 0 },
        { { 0xF0, 0x43, 0x10, 0x09, 0x06, 0x05, 0xF7 }, Kind::ignored, 0, 0 },
        // Cut short.
        { { 0xF0, 0x43, 0x10, 0x01, 0x06, 0x05 }, Kind::ignored, 0, 0 },
    };
    for (const auto& c : cases)
    {
        const auto m = classify (c.message);
        EXPECT_EQ (m.kind, c.kind) << testing::PrintToString (c.message);
        if (c.kind == Kind::parameterChange)
        {
            EXPECT_EQ (m.parameter, c.parameter);
            EXPECT_EQ (m.value, c.value);
        }
    }
}

TEST (Dx7Sysex, LengthIsCheckedBeforeTheHeaderIsRead)
{
    // Every prefix of a valid parameter change, and messages not ours: nothing is read past
    // the given length (the sanitizer build would catch it) and nothing is taken.
    const Bytes full { 0xF0, 0x43, 0x10, 0x01, 0x1B, 0x05, 0xF7 };
    for (size_t n = 0; n < full.size(); ++n)
    {
        const Bytes prefix (full.begin(), full.begin() + static_cast<long> (n));
        const auto m = dx7sysex::classify (n == 0 ? nullptr : prefix.data(), static_cast<int> (n));
        EXPECT_EQ (m.kind, Kind::ignored) << n;
    }
    EXPECT_EQ (classify ({ 0xF0, 0x41, 0x10, 0x01, 0x1B, 0x05, 0xF7 }).kind, Kind::ignored);  // another maker
    EXPECT_EQ (classify ({ 0x90, 0x43, 0x10, 0x01, 0x1B, 0x05, 0xF7 }).kind, Kind::ignored);  // no SysEx
    EXPECT_EQ (classify ({ 0xF0, 0x43, 0x30, 0x01, 0x1B, 0x05, 0xF7 }).kind, Kind::ignored);  // unknown kind
}

TEST (Dx7Sysex, DumpRequestsAndVoiceData)
{
    EXPECT_EQ (classify ({ 0xF0, 0x43, 0x20, 0x00, 0xF7 }).kind, Kind::voiceRequest);
    EXPECT_EQ (classify ({ 0xF0, 0x43, 0x2A, 0x09, 0xF7 }).kind, Kind::cartridgeRequest);
    EXPECT_EQ (classify ({ 0xF0, 0x43, 0x20, 0x05, 0xF7 }).kind, Kind::ignored);
    EXPECT_EQ (classify ({ 0xF0, 0x43, 0x20, 0x09 }).kind, Kind::ignored);

    // A single-voice dump needs 163 bytes and is taken whatever its checksum.
    Bytes voice (163, 0x11);
    voice[0] = 0xF0;
    voice[1] = 0x43;
    voice[2] = 0x05;
    voice[3] = 0x00;
    voice[162] = 0xF7;
    EXPECT_EQ (classify (voice).kind, Kind::singleVoice);
    voice.resize (162);
    EXPECT_EQ (classify (voice).kind, Kind::ignored);

    // Other voice-data formats are not loaded, but the editor refreshes.
    Bytes other (200, 0);
    other[0] = 0xF0;
    other[1] = 0x43;
    other[3] = 0x03;
    EXPECT_EQ (classify (other).kind, Kind::refreshOnly);
}

TEST (Dx7Sysex, BulkDumpNeedsItsLengthEndAndChecksum)
{
    const Bytes good = bytesOf (patternCartridge());
    EXPECT_EQ (classify (good).kind, Kind::cartridge);

    Bytes badSum = good;
    badSum[4102] = static_cast<uint8_t> ((badSum[4102] + 1) & 0x7F);
    EXPECT_EQ (classify (badSum).kind, Kind::refreshOnly);

    Bytes earlyEnd = good;
    earlyEnd[3000] = 0xF7;
    EXPECT_EQ (classify (earlyEnd).kind, Kind::refreshOnly);

    Bytes longer = good;
    longer.push_back (0xF7);
    EXPECT_EQ (classify (longer).kind, Kind::cartridge);  // the first 4104 bytes are the dump

    Bytes shorter (good.begin(), good.end() - 1);
    EXPECT_EQ (classify (shorter).kind, Kind::ignored);
}

TEST (Dx7Sysex, BuiltMessages)
{
    uint8_t change[7];
    dx7sysex::buildParameterChange (3, 134, 5, change);
    EXPECT_EQ (Bytes (change, change + 7), (Bytes { 0xF0, 0x43, 0x13, 0x01, 0x06, 0x05, 0xF7 }));
    dx7sysex::buildParameterChange (0, 20, 7, change);
    EXPECT_EQ (Bytes (change, change + 7), (Bytes { 0xF0, 0x43, 0x10, 0x00, 0x14, 0x07, 0xF7 }));
    dx7sysex::buildParameterChange (15, 155, 63, change);
    EXPECT_EQ (Bytes (change, change + 7), (Bytes { 0xF0, 0x43, 0x1F, 0x01, 0x1B, 0x3F, 0xF7 }));

    uint8_t voice[dx7::kVoiceSize];
    for (int i = 0; i < dx7::kVoiceSize; ++i)
        voice[i] = static_cast<uint8_t> (i);
    voice[7] = 0xC1;  // damaged: sent as its low 7 bits
    uint8_t dump[dx7sysex::kSingleVoiceDumpSize];
    dx7sysex::buildSingleVoiceDump (2, voice, dump);
    EXPECT_EQ (Bytes (dump, dump + 6), (Bytes { 0xF0, 0x43, 0x02, 0x00, 0x01, 0x1B }));
    EXPECT_EQ (dump[6 + 100], 100);
    EXPECT_EQ (dump[6 + 7], 0x41);
    EXPECT_EQ (dump[161], dx7Checksum (dump + 6, 155));
    EXPECT_EQ (dump[162], 0xF7);
    EXPECT_EQ (dx7sysex::classify (dump, 163).kind, Kind::singleVoice);

    // The bulk dump is the sealed image with the channel in byte 2, and is taken back whole.
    const CartridgeImage cart = patternCartridge();
    Bytes bulk (dx7sysex::kBulkDumpSize);
    dx7sysex::buildBulkDump (9, cart, bulk.data());
    Bytes expected = bytesOf (cart);
    expected[2] = 9;
    EXPECT_EQ (bulk, expected);
    EXPECT_EQ (classify (bulk).kind, Kind::cartridge);

    // Damaged data bytes go out as 7-bit values with their checksum: still one valid dump.
    CartridgeImage damaged = cart;
    damaged.bytes[100] = 0xF7;
    damaged.bytes[200] = 0x80;
    sealCartridge (damaged);
    dx7sysex::buildBulkDump (0, damaged, bulk.data());
    EXPECT_EQ (bulk[100], 0x77);
    EXPECT_EQ (bulk[200], 0x00);
    EXPECT_EQ (classify (bulk).kind, Kind::cartridge);
}

TEST (Dx7Sysex, SingleVoiceBytesAreMaskedAndClamped)
{
    uint8_t data[dx7::kVoiceSize];
    for (auto& b : data)
        b = 0xFF;
    uint8_t voice[dx7::kVoiceSize];
    dx7sysex::unpackSingleVoice (data, voice);
    for (int i = 0; i < dx7::kVoiceSize; ++i)
        EXPECT_EQ (voice[i], dx7::voiceByteMax (i)) << i;
    data[dx7::global::kAlgorithm] = 0x85;
    dx7sysex::unpackSingleVoice (data, voice);
    EXPECT_EQ (voice[dx7::global::kAlgorithm], 5);
}

TEST (Dx7Sysex, SyxFileContents)
{
    const CartridgeImage cart = patternCartridge();
    CartridgeImage image;

    // A 32-voice dump file gives the image as received, header and checksum included.
    Bytes file = bytesOf (cart);
    file[2] = 0x05;
    ASSERT_TRUE (dx7sysex::cartridgeFromSyxFile (file.data(), static_cast<int> (file.size()), image));
    EXPECT_EQ (bytesOf (image), file);

    // 4096 bytes are a bare voice area.
    const Bytes bare (cart.bytes + 6, cart.bytes + 4102);
    ASSERT_TRUE (dx7sysex::cartridgeFromSyxFile (bare.data(), 4096, image));
    EXPECT_EQ (Bytes (image.bytes + 6, image.bytes + 4102), bare);
    EXPECT_EQ (image.bytes[0], 0);

    // A file without the dump's form, 4104 bytes or more, is a voice area from its start.
    Bytes noHeader = bytesOf (cart);
    noHeader[0] = 0x00;
    ASSERT_TRUE (dx7sysex::cartridgeFromSyxFile (noHeader.data(), 4104, image));
    EXPECT_EQ (Bytes (image.bytes + 6, image.bytes + 4102), Bytes (noHeader.begin(), noHeader.begin() + 4096));

    // A short file fills the first bytes; the rest stays 0.
    ASSERT_TRUE (dx7sysex::cartridgeFromSyxFile (bare.data(), 100, image));
    EXPECT_EQ (Bytes (image.bytes + 6, image.bytes + 106), Bytes (bare.begin(), bare.begin() + 100));
    EXPECT_EQ (image.bytes[106], 0);

    // Nothing at all is refused and leaves the image as it was.
    image.bytes[10] = 0x55;
    EXPECT_FALSE (dx7sysex::cartridgeFromSyxFile (bare.data(), 0, image));
    EXPECT_FALSE (dx7sysex::cartridgeFromSyxFile (nullptr, 10, image));
    EXPECT_EQ (image.bytes[10], 0x55);
}
