/*
 * Translates voice names between DX7 name bytes and text. unpackVoiceName locates the name inside
 * a packed slot and leaves the character rules to voiceNameText; packVoiceName walks UTF-8 text
 * through nextCodePoint. The two directions are not exact inverses: byte 126 reads as '>', but '>'
 * is packed as 62.
 */
#include "Dx7VoiceName.h"

#include "Dx7Cartridge.h"

namespace
{
// Decodes one UTF-8 character at text[pos]; advances pos past it.
uint32_t nextCodePoint (std::string_view text, size_t& pos) noexcept
{
    const auto lead = static_cast<uint8_t> (text[pos]);
    int length = 0;
    uint32_t cp = 0;
    if (lead < 0x80)
        length = 1, cp = lead;
    else if ((lead & 0xE0) == 0xC0)
        length = 2, cp = lead & 0x1Fu;
    else if ((lead & 0xF0) == 0xE0)
        length = 3, cp = lead & 0x0Fu;
    else if ((lead & 0xF8) == 0xF0)
        length = 4, cp = lead & 0x07u;

    // A bad lead byte or a sequence cut off by the end of the text uses up one byte only, so pos
    // still advances and decoding resumes at the next byte.
    if (length == 0 || pos + static_cast<size_t> (length) > text.size())
    {
        ++pos;
        return lead;
    }
    for (int i = 1; i < length; ++i)
    {
        const auto c = static_cast<uint8_t> (text[pos + static_cast<size_t> (i)]);
        if ((c & 0xC0) != 0x80)
        {
            ++pos;
            return lead;
        }
        // Example: C3 A9 gives (3 << 6) | 0x29 = 0xE9, which packVoiceName then writes as a blank.
        cp = (cp << 6) | (c & 0x3Fu);
    }
    pos += static_cast<size_t> (length);
    return cp;
}
} // namespace

std::string voiceNameText (const uint8_t* nameBytes)
{
    std::string text (dx7::kNameLength, ' ');
    for (int i = 0; i < dx7::kNameLength; ++i)
    {
        const int c = nameBytes[i] & 0x7F;
        char out = static_cast<char> (c);
        if (c == 126)
            out = '>';
        else if (c == 127)
            out = '<';
        else if (c == 92)
            out = 'Y';
        else if ((c & 0x60) == 0)
            out = ' ';
        text[static_cast<size_t> (i)] = out;
    }
    return text;
}

std::string unpackVoiceName (const CartridgeImage& cartridge, int slot)
{
    if (slot < 0 || slot >= dx7::kCartridgeVoices)
        return {};
    return voiceNameText (cartridge.slot (slot) + dx7::kPackedNameOffset);
}

void packVoiceName (std::string_view name, uint8_t* nameBytes) noexcept
{
    size_t pos = 0;
    bool ended = false;
    for (int i = 0; i < dx7::kNameLength; ++i)
    {
        if (! ended && pos < name.size())
        {
            // Only the low byte counts: U+0141 is stored as 65, 'A', while U+0100 yields 0 and
            // ends the name.
            const uint32_t b = nextCodePoint (name, pos) & 0xFFu;
            if (b == 0)
                ended = true;
            else
            {
                nameBytes[i] = static_cast<uint8_t> (b >= 32 && b <= 127 ? b : 32);
                continue;
            }
        }
        ended = true;
        nameBytes[i] = 32;
    }
}
