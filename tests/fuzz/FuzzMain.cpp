// Drives a libFuzzer-style target without libFuzzer: random mutations of the seed inputs
// (files and folders given as arguments) for a bounded time. Used when the compiler has no
// libFuzzer; the sanitizers still catch what the target does wrong.
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

namespace
{
// Reads the whole file in binary mode. A file that cannot be opened adds an empty seed.
void addSeed (std::vector<std::vector<uint8_t>>& seeds, const std::filesystem::path& p)
{
    std::ifstream in (p, std::ios::binary);
    seeds.emplace_back (std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>());
}
} // namespace

int main (int argc, char** argv)
{
    double seconds = 20.0;
    // The one empty seed lets the program run without arguments and keeps the remainder by
    // seeds.size() below from dividing by zero.
    std::vector<std::vector<uint8_t>> seeds { {} };
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        // Searching from position 0 only makes this a prefix test, and 10 is the length of the
        // prefix: --seconds=5 gives 5. An argument that is neither this nor an existing file or
        // folder is ignored.
        if (arg.rfind ("--seconds=", 0) == 0)
            seconds = std::stod (arg.substr (10));
        else if (std::filesystem::is_directory (arg))
        {
            for (const auto& e : std::filesystem::recursive_directory_iterator (arg))
                if (e.is_regular_file())
                    addSeed (seeds, e.path());
        }
        else if (std::filesystem::is_regular_file (arg))
            addSeed (seeds, arg);
    }

    // The fixed seed repeats the same series of mutations for the same seed list; the clock
    // decides how far it gets.
    std::mt19937 rng (1);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double> (seconds);
    // The seeds run unchanged first and without a look at the clock, so --seconds=0 replays them
    // all.
    for (const auto& s : seeds)
        LLVMFuzzerTestOneInput (s.data(), s.size());
    while (std::chrono::steady_clock::now() < end)
    {
        // A copy is edited, so mutations do not build up from one round to the next.
        std::vector<uint8_t> input = seeds[rng() % seeds.size()];
        const int edits = 1 + static_cast<int> (rng() % 8);
        for (int e = 0; e < edits; ++e)
        {
            // Overwrite, insert, erase or shorten. An empty input can only grow, as the other
            // edits would take a remainder by zero.
            switch (rng() % 4)
            {
                case 0: if (! input.empty()) input[rng() % input.size()] = static_cast<uint8_t> (rng()); break;
                case 1: input.insert (input.begin() + static_cast<long> (input.empty() ? 0 : rng() % input.size()), static_cast<uint8_t> (rng())); break;
                case 2: if (! input.empty()) input.erase (input.begin() + static_cast<long> (rng() % input.size())); break;
                default: if (! input.empty()) input.resize (rng() % input.size()); break;
            }
        }
        LLVMFuzzerTestOneInput (input.data(), input.size());
    }
    return 0;
}
