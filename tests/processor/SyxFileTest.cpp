/*
 * Loads voice banks from files with loadSysexFile and compares the result with the same bank
 * received as MIDI. A successful load replaces the cartridge, selects program 0 and takes the
 * bank's name from the file; a failed one returns false and leaves all three alone.
 */
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

using namespace kovratest;

namespace
{
// Owns a file on disk for one test. It cannot be copied, because both copies would delete the same
// file.
struct TempFile
{
    juce::File file = juce::File::createTempFile (".syx");
    explicit TempFile (const std::vector<uint8_t>& bytes) { file.replaceWithData (bytes.data(), bytes.size()); }
    ~TempFile() { file.deleteFile(); }
    TempFile (const TempFile&) = delete;
    TempFile& operator= (const TempFile&) = delete;
};

bool sameCartridge (const CartridgeImage& a, const CartridgeImage& b)
{
    return std::equal (a.bytes, a.bytes + dx7::kCartridgeSize, b.bytes);
}
} // namespace

// A 32-voice dump file loads as receiving it does; 4096 bytes are a bare voice area.
TEST (SyxFile, DumpsAndBareVoiceAreas)
{
    const auto cart = numberedCartridge();
    PreparedProcessor received;
    received.block (64, { { 0, juce::MidiMessage (cart.bytes, dx7::kCartridgeSize) } });

    VantuAudioProcessor p;
    // A program other than 0, so that the load's return to 0 can be seen.
    p.setCurrentProgram (9);
    TempFile dump (bulkDumpOf (cart));
    ASSERT_TRUE (p.loadSysexFile (dump.file));
    EXPECT_TRUE (sameCartridge (p.cartridge, received->cartridge));
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (5), "VOICE 05");
    EXPECT_EQ (p.programChangeGuardTime.load(), 0);
    EXPECT_EQ (p.bankName, dump.file.getFileNameWithoutExtension());
    EXPECT_EQ (p.activeBankFile, dump.file);

    // Bytes 6 to 4101 of the dump are the 4096 voice bytes, without header, checksum and end byte.
    TempFile bare (std::vector<uint8_t> (cart.bytes + 6, cart.bytes + 4102));
    VantuAudioProcessor q;
    ASSERT_TRUE (q.loadSysexFile (bare.file));
    // Compares the voice area only, since the file supplied no header.
    EXPECT_TRUE (std::equal (cart.bytes + 6, cart.bytes + 4102, q.cartridge.bytes + 6));
    EXPECT_EQ (q.getProgramName (31), "VOICE 31");
    q.setCurrentProgram (12);
    EXPECT_EQ (q.currentVoice[dx7::global::kAlgorithm], 12);

    // A large file is read for its first 65535 bytes: still the dump at its start.
    auto big = bulkDumpOf (cart);
    // The filler takes the file past the 65535 bytes that are read, while the dump fits well
    // within them.
    big.resize (70000, 0x11);
    TempFile large (big);
    VantuAudioProcessor r;
    ASSERT_TRUE (r.loadSysexFile (large.file));
    EXPECT_TRUE (sameCartridge (r.cartridge, cart));
}

// Nothing to read: the bank stays and the caller hears of the failure.
TEST (SyxFile, UnreadableOrEmptyFilesChangeNothing)
{
    VantuAudioProcessor p;
    const CartridgeImage before = p.cartridge;
    // A failed load that still reset the program would show 0 at the end instead of 4.
    p.setCurrentProgram (4);

    TempFile empty ({});
    EXPECT_FALSE (p.loadSysexFile (empty.file));
    EXPECT_FALSE (p.loadSysexFile (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("kovra-no-such.syx")));
    EXPECT_FALSE (p.loadSysexFile (juce::File::getSpecialLocation (juce::File::tempDirectory)));  // a folder
    EXPECT_FALSE (p.loadSysexFile (juce::File()));
    EXPECT_TRUE (sameCartridge (p.cartridge, before));
    EXPECT_EQ (p.getCurrentProgram(), 4);
    EXPECT_EQ (p.bankName, "Kovra Bank A");
}
