#pragma once

#include "patches/Dx7InitVoice.h"
#include "patches/PatchFile.h"

#include <filesystem>
#include <fstream>
#include <vector>

// The library as a user leaves it who has replaced factory bank A with 32 DX7 initial voices
// ("INIT VOICE", one sine carrier, every extended parameter at its default), in the user's
// documents folder: an instance started then plays that plain sound rather than a factory
// sound with effects of its own.
inline void seedInitVoiceLibraryIn (const std::filesystem::path& documents)
{
    const auto factory = documents / "Kovra" / "Factory";
    std::filesystem::create_directories (factory);
    std::vector<xdsp::PatchRecord> records (32);
    for (auto& record : records)
    {
        writeInitVoice (record.voice.data());
        record.operatorMask = 63;
    }
    const auto bank = xdsp::writeBankFile (records.data(), 32, "Kovra Factory");
    std::ofstream (factory / "Kovra Bank A.kvb", std::ios::binary)
        .write (reinterpret_cast<const char*> (bank.data()), static_cast<std::streamsize> (bank.size()));
    std::ofstream (factory / ".kovra-factory-2");
    std::ofstream (factory / ".kovra-factory-content-3");
}

// The same for an instance created with `home` as HOME.
inline void seedInitVoiceLibrary (const std::filesystem::path& home)
{
    seedInitVoiceLibraryIn (home / "Documents");
}
