#include "patches/Dx7InitVoice.h"
#include "patches/PatchFile.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// The library as a user leaves it who has replaced factory bank A with 32 DX7 initial voices
// ("INIT VOICE", one sine carrier): every hosted instance starts on that plain sound, which
// the host tests measure.
void seedInitVoiceLibrary (const std::filesystem::path& home)
{
    const auto factory = home / "Documents" / "Kovra" / "Factory";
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
} // namespace

// Every instance under test reads and writes its user folders below HOME, so the run gets a
// fresh one that nothing else sees.
int main (int argc, char** argv)
{
    std::string home = (std::filesystem::temp_directory_path() / "kovra-host-XXXXXX").string();
    if (mkdtemp (home.data()) == nullptr)
        return 1;
    setenv ("HOME", home.c_str(), 1);
    seedInitVoiceLibrary (home);

    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest (&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::filesystem::remove_all (home);
    return result;
}
