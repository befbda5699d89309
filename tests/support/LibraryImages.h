#pragma once

#include "engine/fmx/FmxProgramFormat.h"
#include "patches/Dx7InitVoice.h"
#include "patches/PatchFile.h"

#include <cstdint>
#include <string>
#include <vector>

// Bank, patch and FMX program-list images built with the landed writers, for the tests of
// the library's readers and operations.
namespace librarytest
{
// The initial voice with the given algorithm and voice name, under a record name and category.
inline xdsp::PatchRecord namedRecord (const std::string& name, int algorithm = 0, const std::string& category = "Keys")
{
    xdsp::PatchRecord r;
    writeInitVoice (r.voice.data());
    r.voice[dx7::global::kAlgorithm] = static_cast<uint8_t> (algorithm);
    for (int i = 0; i < dx7::kNameLength; ++i)
        r.voice[static_cast<size_t> (dx7::global::kName + i)] = static_cast<uint8_t> (i < static_cast<int> (name.size()) ? name[static_cast<size_t> (i)] : ' ');
    r.operatorMask = 63;
    r.name = name;
    r.category = category;
    return r;
}

// Records "P0", "P1", ... whose algorithm is their number.
inline std::vector<xdsp::PatchRecord> numberedRecords (int count)
{
    std::vector<xdsp::PatchRecord> records;
    for (int i = 0; i < count; ++i)
        records.push_back (namedRecord ("P" + std::to_string (i), i % 32));
    return records;
}

inline std::vector<uint8_t> bankImage (const std::vector<xdsp::PatchRecord>& records, const std::string& bankName = "Test Bank")
{
    return xdsp::writeBankFile (records.data(), static_cast<int> (records.size()), bankName);
}

// A program-list stream: each program's little-endian image behind its marker.
inline std::vector<uint8_t> fmxListImage (const std::vector<std::string>& names)
{
    std::vector<uint8_t> stream;
    for (const auto& name : names)
    {
        const uint8_t marker[] = { 0x66, 0, 0, 0, 0xBD, 0x20, 0, 0 };
        stream.insert (stream.end(), marker, marker + sizeof (marker));
        xdsp::FmxProgram program;
        program.name = name;
        const auto image = serializeFmxProgram (program);
        stream.insert (stream.end(), image.begin(), image.end());
    }
    return stream;
}
} // namespace librarytest
