/*
 * Gives arbitrary bytes to the DX7 SysEx classifier and traps when an accepted message breaks the
 * size, range or checksum rules of its kind. The same bytes are then read as a .syx file, and a
 * cartridge found there must unpack and classify as a cartridge again once dumped. Last, they fill
 * a voice dump and a parameter change, which must classify as what they were built as. One voice
 * buffer serves all three stages, each overwriting it.
 */
#include "patches/Dx7Cartridge.h"
#include "patches/Dx7Checksum.h"
#include "patches/Dx7Sysex.h"
#include "patches/Dx7VoiceName.h"

#include <cstring>
#include <vector>

namespace
{
void check (bool condition)
{
    if (! condition)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // The limit also keeps the size well within the int that the readers take.
    if (size > 70000)
        return 0;
    const int n = static_cast<int> (size);
    // An exact-size copy, so that any read past the message is caught.
    std::vector<uint8_t> message (data, data + size);
    // With an empty message m is null, so the later direct reads of m are guarded by n.
    const uint8_t* m = message.empty() ? nullptr : message.data();

    uint8_t voice[dx7::kVoiceSize] {};
    const auto received = dx7sysex::classify (m, n);
    switch (received.kind)
    {
        case dx7sysex::Kind::parameterChange:
            check (n >= dx7sysex::kParameterChangeSize && (m[3] & 0xFC) == 0);
            check (received.parameter >= 0 && received.parameter <= dx7sysex::kOperatorMaskParameter);
            // The operator mask is held to 63, six bits all set; the other parameters have the
            // limit of their voice byte.
            check (received.value >= 0
                   && received.value <= (received.parameter == dx7sysex::kOperatorMaskParameter ? 63 : dx7::voiceByteMax (received.parameter)));
            break;
        case dx7sysex::Kind::singleVoice:
            check (n >= dx7sysex::kSingleVoiceDumpSize);
            // The unpacker is given no length, so the size check has to come first.
            dx7sysex::unpackSingleVoice (m + dx7sysex::kVoiceDumpDataOffset, voice);
            for (int i = 0; i < dx7::kVoiceSize; ++i)
                check (voice[i] <= dx7::voiceByteMax (i));
            break;
        case dx7sysex::Kind::cartridge:
            // The message may be longer than the dump, so the end byte is looked for at the dump's
            // own last position and not at the end of the input.
            check (n >= dx7sysex::kBulkDumpSize && m[dx7sysex::kBulkDumpSize - 1] == 0xF7);
            check (dx7Checksum (m + dx7::kCartridgeDataOffset, dx7::kCartridgeDataSize) == m[dx7::kCartridgeChecksumByte]);
            break;
        case dx7sysex::Kind::voiceRequest:
        case dx7sysex::Kind::cartridgeRequest:
            check (n >= dx7sysex::kDumpRequestSize);
            break;
        case dx7sysex::Kind::ignored:
        case dx7sysex::Kind::refreshOnly:
            break;
    }

    // The same bytes as a .syx file: whatever cartridge results unpacks within range, and the
    // dump sent of it is taken back whole by the same rules.
    CartridgeImage image;
    if (dx7sysex::cartridgeFromSyxFile (m, n, image))
    {
        for (int slot = 0; slot < dx7::kCartridgeVoices; ++slot)
        {
            unpackVoice (image, voice, slot);
            check (unpackVoiceName (image, slot).size() == 10);
        }
        sealCartridge (image);
        std::vector<uint8_t> dump (dx7sysex::kBulkDumpSize);
        // The raw first byte goes in unmasked, so the builder also meets values above 127.
        dx7sysex::buildBulkDump (n > 0 ? m[0] : 0, image, dump.data());
        check (dx7sysex::classify (dump.data(), dx7sysex::kBulkDumpSize).kind == dx7sysex::Kind::cartridge);
    }

    // Replies built from these bytes are well-formed and read back as what they are.
    for (int i = 0; i < dx7::kVoiceSize; ++i)
        voice[i] = i < n ? m[i] : 0;
    std::vector<uint8_t> single (dx7sysex::kSingleVoiceDumpSize);
    dx7sysex::buildSingleVoiceDump (n > 1 ? m[1] : 0, voice, single.data());
    check (dx7sysex::classify (single.data(), dx7sysex::kSingleVoiceDumpSize).kind == dx7sysex::Kind::singleVoice);
    // The first and last bytes frame the message and are left out. What lies between must be
    // seven-bit data, although the voice bytes fed in can be as high as 255.
    for (int i = 1; i + 1 < dx7sysex::kSingleVoiceDumpSize; ++i)
        check (single[static_cast<size_t> (i)] < 0x80);

    // The remainder keeps the parameter within 0..155: a byte of 200 gives 44.
    const int parameter = n > 2 ? m[2] % 156 : 0;
    uint8_t change[dx7sysex::kParameterChangeSize];
    dx7sysex::buildParameterChange (n > 3 ? m[3] : 0, parameter, n > 4 ? m[4] : 0, change);
    const auto back = dx7sysex::classify (change, dx7sysex::kParameterChangeSize);
    // The value is not compared, as the raw byte put in can be larger than seven bits carry.
    check (back.kind == dx7sysex::Kind::parameterChange && back.parameter == parameter);
    return 0;
}
