// Writes the four factory bank files from the sounds' code, or checks that the files in a
// folder are exactly what the code gives. The same code gives the same bytes on every run.
//   kovra_factory_banks write <folder>
//   kovra_factory_banks check <folder>
#include "FactoryBanks.h"

#include "patches/PatchFile.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// The letter ends up both in the bank's stored name and in its file name.
struct Bank
{
    const char* letter;
    std::vector<factory::Sound> (*sounds)();
};

const Bank banks[] = { { "A", factory::bankA }, { "B", factory::bankB }, { "C", factory::bankC }, { "D", factory::bankD } };

// Exactly 32 sounds are required because writeBankFile is told to take 32 records from the
// vector's data. A wrong count ends the program at once with code 2, and in write mode the banks
// before it are already on disk.
std::vector<uint8_t> bankBytes (const Bank& bank)
{
    const auto sounds = bank.sounds();
    if (sounds.size() != 32)
    {
        std::fprintf (stderr, "bank %s has %zu sounds, not 32\n", bank.letter, sounds.size());
        std::exit (2);
    }
    std::vector<xdsp::PatchRecord> records;
    for (const auto& sound : sounds)
        records.push_back (factory::recordOf (sound));
    return xdsp::writeBankFile (records.data(), 32, std::string ("Kovra Bank ") + bank.letter);
}
} // namespace

int main (int argc, char** argv)
{
    // Any other argument count leaves the mode empty and ends in the usage message, so argv[2] is
    // read only when it exists.
    const std::string mode = argc == 3 ? argv[1] : "";
    if (mode != "write" && mode != "check")
    {
        std::fprintf (stderr, "usage: %s write|check <folder>\n", argv[0]);
        return 2;
    }
    // Counted rather than returned at once, so one run reports on every bank.
    int failures = 0;
    for (const auto& bank : banks)
    {
        const std::string path = std::string (argv[2]) + "/Kovra_Bank_" + bank.letter + ".kvb";
        const auto bytes = bankBytes (bank);
        if (mode == "write")
        {
            std::ofstream out (path, std::ios::binary | std::ios::trunc);
            out.write (reinterpret_cast<const char*> (bytes.data()), static_cast<std::streamsize> (bytes.size()));
            // A file that failed to open is caught here too, since the stream stays in its failed
            // state through the write.
            if (! out)
            {
                std::fprintf (stderr, "cannot write %s\n", path.c_str());
                ++failures;
            }
            continue;
        }
        std::ifstream in (path, std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration.
        const std::vector<uint8_t> stored ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
        // A missing file reads as empty and is reported with 0 bytes stored.
        if (stored != bytes)
        {
            std::fprintf (stderr, "%s differs from what the sounds' code gives (%zu bytes stored, %zu generated)\n",
                          path.c_str(), stored.size(), bytes.size());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
