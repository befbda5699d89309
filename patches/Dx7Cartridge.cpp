/*
 * Converts voices between the unpacked form, one parameter per byte, and the packed cartridge
 * slot, where small parameters share bytes, and finishes a cartridge image with its frame and
 * checksum. Packing and unpacking mirror each other field by field, so a change to a shift or mask
 * in one needs its counterpart in the other. Packing leaves the checksum alone, so sealing comes
 * after the last voice is packed.
 */
#include "Dx7Cartridge.h"

#include "Dx7Checksum.h"
#include "Dx7VoiceName.h"

namespace
{
using namespace dx7;

// 7-bit value; above 99 it is mapped back into 0..99 as v / 255 * 99 in single precision,
// the scale old editors wrote such bytes in (100 -> 38, 127 -> 49).
uint8_t rescaled (uint8_t packed) noexcept
{
    const int v = packed & 0x7F;
    if (v <= 99)
        return static_cast<uint8_t> (v);
    return static_cast<uint8_t> (static_cast<float> (v) / 255.0f * 99.0f);
}

uint8_t low7 (uint8_t b) noexcept { return static_cast<uint8_t> (b & 0x7F); }
} // namespace

// The name comes from the argument, not from the name bytes in voice. A slot out of range returns
// false and leaves the cartridge untouched.
bool packVoice (CartridgeImage& cartridge, const uint8_t* voice, int slot, std::string_view name,
                const char* switches) noexcept
{
    if (slot < 0 || slot >= kCartridgeVoices)
        return false;
    uint8_t* d = cartridge.slot (slot);
    bool switchesEnded = switches == nullptr;  // a short switch text leaves the rest on

    for (int k = 0; k < kNumOperators; ++k)
    {
        const uint8_t* s = voice + operatorOffset (k);
        uint8_t* p = d + kPackedOperatorSize * k;
        for (int i = 0; i <= op::kRightDepth; ++i)
            p[i] = s[i];
        // Masking after the shift keeps an oversized value out of its neighbour's bits. Right
        // curve 1 and left curve 3 give 4 | 3 = 7.
        p[11] = static_cast<uint8_t> (((s[op::kRightCurve] << 2) & 12) | (s[op::kLeftCurve] & 3));
        p[12] = static_cast<uint8_t> (((s[op::kDetune] << 3) & 120) | (s[op::kRateScaling] & 7));
        p[13] = static_cast<uint8_t> (((s[op::kVelocitySensitivity] << 2) & 28) | (s[op::kAmpModSensitivity] & 3));
        // Once the terminating zero is met the flag stays set, and the short-circuit keeps later
        // operators from reading past the end of the text.
        switchesEnded = switchesEnded || switches[k] == 0;
        const bool off = ! switchesEnded && switches[k] == '0';
        // Switching off overwrites the level, so unpacking cannot bring the old one back.
        p[14] = off ? 0 : s[op::kOutputLevel];
        p[15] = static_cast<uint8_t> (((s[op::kCoarse] << 1) & 62) | (s[op::kOscillatorMode] & 1));
        p[16] = s[op::kFine];
    }

    for (int i = 0; i < 8; ++i)
        d[102 + i] = voice[global::kPitchEgRate1 + i];
    d[110] = voice[global::kAlgorithm];
    d[111] = static_cast<uint8_t> (((voice[global::kOscillatorKeySync] << 3) & 8) | (voice[global::kFeedback] & 7));
    for (int i = 0; i < 4; ++i)
        d[112 + i] = voice[global::kLfoSpeed + i];
    // Wave 4, pitch sensitivity 3 and key sync 1 give 8 | 48 | 1 = 57.
    d[116] = static_cast<uint8_t> (((voice[global::kLfoWave] << 1) & 14) | ((voice[global::kPitchModSensitivity] << 4) & 112)
                                   | (voice[global::kLfoKeySync] & 1));
    d[117] = voice[global::kTranspose];
    packVoiceName (name, d + kPackedNameOffset);
    return true;
}

bool unpackVoice (const CartridgeImage& cartridge, uint8_t* voice, int slot) noexcept
{
    if (slot < 0 || slot >= kCartridgeVoices)
        return false;
    const uint8_t* p = cartridge.slot (slot);

    for (int k = 0; k < kNumOperators; ++k)
    {
        const uint8_t* s = p + kPackedOperatorSize * k;
        uint8_t* o = voice + operatorOffset (k);
        for (int i = 0; i <= op::kRightDepth; ++i)
            o[i] = rescaled (s[i]);
        const uint8_t curves = low7 (s[11]);
        const uint8_t scalingDetune = low7 (s[12]);
        const uint8_t sensitivities = low7 (s[13]);
        const uint8_t modeCoarse = low7 (s[15]);
        o[op::kLeftCurve] = curves & 3;
        o[op::kRightCurve] = (curves >> 2) & 3;
        o[op::kRateScaling] = scalingDetune & 7;
        o[op::kDetune] = (scalingDetune >> 3) & 15;
        o[op::kAmpModSensitivity] = sensitivities & 3;
        o[op::kVelocitySensitivity] = (sensitivities >> 2) & 7;
        o[op::kOutputLevel] = low7 (s[14]);
        o[op::kOscillatorMode] = modeCoarse & 1;
        o[op::kCoarse] = (modeCoarse >> 1) & 31;
        o[op::kFine] = low7 (s[16]);
    }

    for (int i = 0; i < 8; ++i)
        voice[global::kPitchEgRate1 + i] = rescaled (p[102 + i]);
    const uint8_t feedbackSync = low7 (p[111]);
    const uint8_t lfoFlags = low7 (p[116]);
    voice[global::kAlgorithm] = p[110] & 31;
    voice[global::kFeedback] = feedbackSync & 7;
    voice[global::kOscillatorKeySync] = (feedbackSync >> 3) & 1;
    for (int i = 0; i < 4; ++i)
        voice[global::kLfoSpeed + i] = low7 (p[112 + i]);
    voice[global::kLfoKeySync] = lfoFlags & 1;
    voice[global::kLfoWave] = (lfoFlags >> 1) & 7;
    // No mask is needed: low7 has already cleared bit 7, so at most 7 remains. The 57 from packing
    // gives 3 here.
    voice[global::kPitchModSensitivity] = lfoFlags >> 4;
    voice[global::kTranspose] = low7 (p[117]);
    for (int i = 0; i < kNameLength; ++i)
        voice[global::kName + i] = low7 (p[kPackedNameOffset + i]);
    return true;
}

// The checksum covers the voice data only, not the header or the closing byte, so packing a voice
// afterwards makes it stale and calls for sealing again. Sealing twice without a change in between
// gives the same bytes.
void sealCartridge (CartridgeImage& cartridge) noexcept
{
    constexpr uint8_t header[dx7::kCartridgeDataOffset] = { 0xF0, 0x43, 0x00, 0x09, 0x20, 0x00 };
    for (int i = 0; i < dx7::kCartridgeDataOffset; ++i)
        cartridge.bytes[i] = header[i];
    cartridge.bytes[dx7::kCartridgeChecksumByte] =
        static_cast<uint8_t> (dx7Checksum (cartridge.bytes + dx7::kCartridgeDataOffset, dx7::kCartridgeDataSize));
    cartridge.bytes[dx7::kCartridgeSize - 1] = 0xF7;
}
