#include "ProcessorTestSupport.h"

#include "engine/fmx/FmxProgramFormat.h"
#include "patches/PatchCategories.h"
#include "patches/PatchFile.h"
#include "processor/FactoryContent.h"
#include "tests/support/FactoryBar.h"
#include "tests/support/FactoryLibrary.h"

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

// Each sound of the bank at 48 kHz: a held note neither collapses nor turns into a bare sine
// where the instrument would not, a bell keeps its partials while it rings, no key starts
// with a step, the top C is free of aliasing, and the riser builds.
TEST_P (FactoryBankBar, EverySoundIsCleanAndAlive)
{
    using namespace factoryfigures;
    int size = 0;
    const void* data = getEmbeddedResource (kBanks[GetParam()], size);
    for (int slot = 0; slot < 32; ++slot)
    {
        SoundBench bench (data, static_cast<size_t> (size), slot), doubleRate (data, static_cast<size_t> (size), slot, 2.0 * kRate);
        auto f = measureHeldNote (bench);
        measureEdges (bench, doubleRate, f);
        const auto& name = f.name;
        EXPECT_TRUE (f.category == "FX" || f.deepestDipDb <= kDeepestDipDb) << name << " falls " << f.deepestDipDb << " dB and comes back";
        EXPECT_FALSE (mustKeepOvertones (f.category) && f.sineBody()) << name << ": " << f.bodyShare << " of 0.25-1 s at or below the fundamental";
        EXPECT_TRUE (f.category != "Bell" || ! f.ringsLate() || f.overtoneShare >= kLeastOvertoneShare) << name << " rings on as a sine";
        for (int k = 0; k < 3; ++k)
            EXPECT_LE (f.onsetStepDb[k], kLargestOnsetStepDb) << name << " at C" << (k == 0 ? 2 : k == 1 ? 4 : 7);
        EXPECT_LT (f.aliasingDb, kMostAliasingDb) << name;
        EXPECT_TRUE (name != "Riser FX" || f.buildDb >= kLeastBuildDb) << name << " grows only " << f.buildDb << " dB";
    }
}

// The library at 48 kHz: every sound within 3 dB of the median loudness, every pair at least
// 5 dB apart, few sine bodies, and velocity in the timbre of what is struck, plucked and
// blown. Prints the library's figures.
TEST (FactoryBanks, LibraryFigures)
{
    using namespace factoryfigures;
    std::vector<Figures> sounds;
    for (int bank = 0; bank < 4; ++bank)
    {
        int size = 0;
        const void* data = getEmbeddedResource (kBanks[bank], size);
        for (int slot = 0; slot < 32; ++slot)
        {
            SoundBench bench (data, static_cast<size_t> (size), slot);
            sounds.push_back (measureHeldNote (bench));
            measureDynamics (bench, sounds.back());
        }
    }
    const auto library = summarise (sounds);
    for (size_t i = 0; i < sounds.size(); ++i)
    {
        EXPECT_NEAR (sounds[i].levelLufs, library.medianLufs, kLevelToleranceDb) << sounds[i].name;
        for (size_t j = i + 1; j < sounds.size(); ++j)
            EXPECT_GE (cells::distance (sounds[i].cells, sounds[j].cells), kFewestDb) << sounds[i].name << " and " << sounds[j].name;
    }
    EXPECT_LE (library.sineBodies, kMostSineBodies);
    EXPECT_GE (library.velocityShift, kLeastVelocityShift);

    std::vector<juce::String> names;
    for (const auto& f : sounds)
        names.push_back (f.name);
    const auto text = factoryfigures::describe (library, names);
    std::printf ("factory library: %s\n", text.toRawUTF8());
    RecordProperty ("figures", text.toStdString());
}

// What the plug-in carries is what the bank files hold: a bank written anew is embedded in the
// next build.
TEST (FactoryBanks, EmbeddedAsTheFilesHoldThem)
{
    for (const char* resource : kBanks)
    {
        int size = 0;
        const void* data = getEmbeddedResource (resource, size);
        juce::MemoryBlock file;
        ASSERT_TRUE (juce::File (KOVRA_RESOURCES_DIR).getChildFile (getEmbeddedResourceFileName (resource)).loadFileAsData (file)) << resource;
        EXPECT_TRUE (file == juce::MemoryBlock (data, static_cast<size_t> (size))) << resource;
    }
}

// Four banks of 32, named "Kovra Bank A".."D"; C and D carry an FMX program in every sound
// and A and B in none. Every name has 1 to 16 printable characters and is unique over all 128
// sounds, also as a file name in any case, and its first ten characters (the voice name) are
// unique within its bank; every sound has a category, and one that names what it is.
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
            EXPECT_NE (record.category, "Other") << name << " says what it is";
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
