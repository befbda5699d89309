#include "ProcessorTestSupport.h"

#include "engine/fmx/FmxProgramFormat.h"
#include "patches/PatchCategories.h"
#include "patches/PatchFile.h"
#include "processor/FactoryContent.h"
#include "tests/support/FactoryBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace kovratest;

// Every factory sound, played through the processor, meets the bar; the banks are complete
// and their names usable everywhere a name goes (program lists, file names).
namespace
{
const char* const kBanks[] = { "Kovra_Bank_A_kvb", "Kovra_Bank_B_kvb", "Kovra_Bank_C_kvb", "Kovra_Bank_D_kvb" };

struct Bank
{
    std::vector<xdsp::PatchRecord> records = std::vector<xdsp::PatchRecord> (32);
    std::string name;
    bool read = false;
};

Bank readBank (int index)
{
    Bank bank;
    int size = 0;
    const void* data = getEmbeddedResource (kBanks[index], size);
    bank.read = xdsp::readBankFile (data, static_cast<size_t> (size), bank.records.data(), 32, bank.name);
    return bank;
}

// A processor with the bank's sounds in its slots, prepared as the bar measures.
std::unique_ptr<VantuAudioProcessor> playing (int index)
{
    auto p = std::make_unique<VantuAudioProcessor>();
    int size = 0;
    const void* data = getEmbeddedResource (kBanks[index], size);
    EXPECT_TRUE (p->loadBankData (data, static_cast<size_t> (size), "", false));
    p->setRateAndBufferSizeDetails (factorybar::kRate, factorybar::kBlock);
    p->prepareToPlay (factorybar::kRate, factorybar::kBlock);
    return p;
}

struct FactoryBankBar : ::testing::TestWithParam<int>
{
};
} // namespace

// Loud enough on every test note, never clipping when played hard, silent 10 s after the
// release.
TEST_P (FactoryBankBar, EverySoundMeetsTheBar)
{
    auto p = playing (GetParam());
    for (int slot = 0; slot < 32; ++slot)
    {
        const auto m = factorybar::measure (*p, slot);
        const auto name = p->getProgramName (slot);
        for (size_t i = 0; i < 5; ++i)
            EXPECT_GE (m.reachDb[i], -40.0) << name << " note " << factorybar::kTestNotes[i];
        EXPECT_LT (m.peakDb, 0.0) << name;
        EXPECT_LT (m.tailDb, -80.0) << name;
    }
}

INSTANTIATE_TEST_SUITE_P (Banks, FactoryBankBar, ::testing::Range (0, 4));

// No two sounds alike on middle C: some third-octave band differs by more than 3 dB.
TEST (FactoryBanks, NoTwoSoundsAlike)
{
    std::vector<std::pair<juce::String, std::array<double, factorybar::kBands>>> sounds;
    for (int bank = 0; bank < 4; ++bank)
        for (int slot = 0; slot < 32; ++slot)
        {
            auto p = playing (bank);  // nothing left of the sound before
            factorybar::Player player (*p);
            sounds.emplace_back (p->getProgramName (slot), factorybar::middleCBands (*p, slot, player));
        }
    for (size_t i = 0; i < sounds.size(); ++i)
        for (size_t j = i + 1; j < sounds.size(); ++j)
        {
            double distance = 0.0;
            for (int b = 0; b < factorybar::kBands; ++b)
                distance = std::max (distance, std::fabs (sounds[i].second[static_cast<size_t> (b)] - sounds[j].second[static_cast<size_t> (b)]));
            EXPECT_GT (distance, 3.0) << sounds[i].first << " and " << sounds[j].first;
        }
}

// Four banks of 32, named "Kovra Bank A".."D"; C and D carry an FMX program in every sound
// and A and B in none. Every name has 1 to 16 printable characters and is unique over all 128
// sounds, also as a file name in any case, and its first ten characters (the voice name) are
// unique within its bank; every sound has a category.
TEST (FactoryBanks, CompleteAndWellNamed)
{
    std::set<juce::String> names, fileNames;
    const auto& categories = xdsp::getCategories();
    for (int index = 0; index < 4; ++index)
    {
        const auto bank = readBank (index);
        ASSERT_TRUE (bank.read);
        EXPECT_EQ (bank.name, std::string ("Kovra Bank ") + static_cast<char> ('A' + index));
        std::set<std::string> voiceNames;
        for (const auto& record : bank.records)
        {
            const juce::String name (record.name);
            EXPECT_TRUE (record.name.size() >= 1 && record.name.size() <= 16) << name;
            EXPECT_TRUE (std::all_of (record.name.begin(), record.name.end(), [] (char c) { return c >= 32 && c <= 126; })) << name;
            EXPECT_EQ (record.name, name.trim().toStdString());
            EXPECT_TRUE (names.insert (name.toLowerCase()).second) << name;
            EXPECT_TRUE (fileNames.insert (juce::File::createLegalFileName (name).toLowerCase()).second) << name;
            EXPECT_TRUE (voiceNames.insert (juce::String (name).substring (0, 10).toLowerCase().trimEnd().toStdString()).second) << name;
            EXPECT_NE (std::find (categories.begin() + 1, categories.end(), record.category), categories.end()) << name;
            EXPECT_EQ (record.operatorMask, 63);
            if (index < 2)
            {
                EXPECT_TRUE (record.fmxBytes.empty()) << name;
            }
            else
            {
                auto program = xdsp::FmxProgram::blank();
                EXPECT_TRUE (loadFmxProgramBytes (record.fmxBytes, record.fmxBigEndian, program)) << name;
                EXPECT_EQ (program.name, record.name);
            }
        }
    }
    EXPECT_EQ (names.size(), 128u);
}
