#pragma once

#include "patches/Dx7Cartridge.h"
#include "patches/Dx7Checksum.h"
#include "patches/Dx7InitVoice.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <string>
#include <vector>

// DX7 SysEx messages built from the patch library: shared by the tests that construct the
// processor and those that load the built plug-in.
namespace audiotest
{
// 32 voices named "VOICE 00" .. "VOICE 31" whose algorithm is their slot number, sealed.
inline CartridgeImage numberedCartridge()
{
    CartridgeImage c;
    uint8_t voice[dx7::kVoiceSize];
    writeInitVoice (voice);
    for (int slot = 0; slot < dx7::kCartridgeVoices; ++slot)
    {
        voice[dx7::global::kAlgorithm] = static_cast<uint8_t> (slot);
        const std::string name = "VOICE " + std::string (slot < 10 ? "0" : "") + std::to_string (slot);
        packVoice (c, voice, slot, name, "111111");
    }
    sealCartridge (c);
    return c;
}

inline std::vector<uint8_t> bulkDumpOf (const CartridgeImage& c)
{
    return std::vector<uint8_t> (c.bytes, c.bytes + dx7::kCartridgeSize);
}

// A single-voice dump of the initial voice with the given algorithm and name bytes.
inline std::vector<uint8_t> singleVoiceDump (int algorithm, int length = 163)
{
    std::vector<uint8_t> m { 0xF0, 0x43, 0x00, 0x00, 0x01, 0x1B };
    uint8_t voice[dx7::kVoiceSize];
    writeInitVoice (voice);
    voice[dx7::global::kAlgorithm] = static_cast<uint8_t> (algorithm);
    voice[dx7::global::kName] = 'S';
    m.insert (m.end(), voice, voice + dx7::kVoiceSize);
    m.push_back (static_cast<uint8_t> (dx7Checksum (voice, dx7::kVoiceSize)));
    m.push_back (0xF7);
    m.resize (static_cast<size_t> (length), 0xF7);
    return m;
}

// The bytes as one MIDI message.
inline juce::MidiMessage sysex (const std::vector<uint8_t>& bytes)
{
    return juce::MidiMessage (bytes.data(), static_cast<int> (bytes.size()));
}
} // namespace audiotest
