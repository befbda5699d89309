/*
 * Feeds system exclusive messages to a prepared processor through its MIDI input and checks what
 * they change: the whole bank, the current voice, or one parameter of it. Each call to block
 * handles its events at their sample positions, so a message can be tested against notes before
 * and after it. Bank and voice data change within the block, but program names follow only when
 * serviceMessageThreadRequests is called. Rejected messages must leave the stored bytes as they
 * were.
 */
#include "FakeMidiPorts.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

using namespace kovratest;

// A 32-voice dump in the host's MIDI becomes the bank: the programs take the voices' names
// (on the message thread), program 0 is selected, and the editor refreshes.
TEST (SysexReception, BulkDumpBecomesTheBank)
{
    PreparedProcessor p;
    // Moves away from program 0, so that the dump's return to it can be seen.
    p->setCurrentProgram (7);
    const auto cart = numberedCartridge();
    p->uiRefreshFlag = false;
    p.block (256, { { 10, noteOn (1, 60) }, { 100, sysex (bulkDumpOf (cart)) } });
    EXPECT_EQ (p->getCurrentProgram(), 0);
    EXPECT_EQ (p->currentVoice[dx7::global::kAlgorithm], 0);
    EXPECT_TRUE (p->uiRefreshFlag.load());
    EXPECT_TRUE (std::equal (cart.bytes, cart.bytes + dx7::kCartridgeSize, p->cartridge.bytes));
    p->serviceMessageThreadRequests();
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ (p->getProgramName (i), juce::String::formatted ("VOICE %02d", i));
    // In the numbered cartridge a voice's algorithm equals its index, so 17 proves that the right
    // voice was loaded.
    p->setCurrentProgram (17);
    EXPECT_EQ (p->currentVoice[dx7::global::kAlgorithm], 17);
}

TEST (SysexReception, DamagedBulkDumpsAreNotInstalled)
{
    PreparedProcessor p;
    const CartridgeImage before = p->cartridge;
    auto bad = bulkDumpOf (numberedCartridge());
    // The checksum follows 6 header bytes and 4096 voice bytes, at index 4102. Adding one and
    // masking to seven bits gives a value that is always wrong but still a legal data byte.
    bad[4102] = static_cast<uint8_t> ((bad[4102] + 1) & 0x7F);
    p->uiRefreshFlag = false;
    p.block (64, { { 0, sysex (bad) } });
    EXPECT_TRUE (std::equal (before.bytes, before.bytes + dx7::kCartridgeSize, p->cartridge.bytes));
    EXPECT_TRUE (p->uiRefreshFlag.load()) << "the editor still refreshes";

    auto cut = bulkDumpOf (numberedCartridge());
    cut.resize (4103);
    p->uiRefreshFlag = false;
    p.block (64, { { 0, sysex (cut) } });
    EXPECT_TRUE (std::equal (before.bytes, before.bytes + dx7::kCartridgeSize, p->cartridge.bytes));
    EXPECT_FALSE (p->uiRefreshFlag.load()) << "too short: ignored";
}

TEST (SysexReception, SingleVoiceDumps)
{
    PreparedProcessor p;
    // Switched off so that the reset of the operator switches to 111111 by an accepted dump shows.
    p->setParameter (24 + 21, 0.0f);  // OP1 off
    p.block (64, { { 0, noteOn (1, 60) } });

    p.block (64, { { 0, sysex (singleVoiceDump (9, 162)) } });
    EXPECT_EQ (p->currentVoice[dx7::global::kAlgorithm], 0) << "162 bytes are ignored";
    // The held note survives, as an ignored message must not reset the voices.
    EXPECT_EQ (heldSlots (*p.processor).size(), 1u);

    auto dump = singleVoiceDump (9);
    // Index 161 is 6 header bytes plus 155 voice bytes.
    dump[161] = static_cast<uint8_t> ((dump[161] + 1) & 0x7F);  // a wrong checksum is taken
    dump[6 + dx7::global::kTranspose] = 0x7F;                   // out of range: clamped
    p.block (64, { { 0, sysex (dump) }, { 1, noteOn (1, 62) } });
    EXPECT_EQ (p->currentVoice[dx7::global::kAlgorithm], 9);
    EXPECT_EQ (p->currentVoice[dx7::global::kTranspose], 48);
    EXPECT_EQ (p->currentVoice[dx7::global::kName], 'S');
    EXPECT_EQ (p->getEffectiveVoice()[dx7::global::kAlgorithm], 9) << "notes after it in the block use it";
    char switches[7];
    p->synthControls.copyOperatorSwitches (switches);
    EXPECT_STREQ (switches, "111111");
    EXPECT_EQ (heldSlots (*p.processor).size(), 1u) << "the held note was reset, the new one plays";
}

TEST (SysexReception, ParameterChanges)
{
    PreparedProcessor p;
    // The number is 1 * 128 + 27 = 155, just after the voice bytes 0 to 154, and sets the operator
    // switches. The value 5 is binary 000101 and the lowest bit comes first in the string, which
    // gives 101000.
    p.block (64, { { 0, sysex ({ 0xF0, 0x43, 0x10, 0x01, 0x1B, 0x05, 0xF7 }) } });
    char switches[7];
    p->synthControls.copyOperatorSwitches (switches);
    EXPECT_STREQ (switches, "101000");
    EXPECT_TRUE (p->uiRefreshFlag.load());

    // ALGORITHM while a note sounds: from the next block on, and for new notes.
    p.block (64, { { 0, noteOn (1, 60) } });
    // Number 1 * 128 + 6 = 134 is the algorithm. The 3 in the third byte is another channel than
    // in the message above, and the change is still taken.
    p.block (64, { { 0, sysex ({ 0xF0, 0x43, 0x13, 0x01, 0x06, 0x0B, 0xF7 }) } });
    EXPECT_EQ (p->currentVoice[dx7::global::kAlgorithm], 11);
    p.block (64);
    EXPECT_EQ (p->getEffectiveVoice()[dx7::global::kAlgorithm], 11);

    // A function parameter, a number past the voice, or a value past the byte's range.
    p.block (64, { { 0, sysex ({ 0xF0, 0x43, 0x10, 0x08, 0x06, 0x05, 0xF7 }) },
                   { 0, sysex ({ 0xF0, 0x43, 0x10, 0x02, 0x06, 0x05, 0xF7 }) },
                   { 0, sysex ({ 0xF0, 0x43, 0x10, 0x01, 0x1C, 0x05, 0xF7 }) },
                   { 0, sysex ({ 0xF0, 0x43, 0x10, 0x01, 0x06, 0x05 }) } });
    // The four messages fail for different reasons: the function group, number 262, number 156,
    // and a missing closing F7. Each carries the value 5, so a wrongly accepted algorithm change
    // would no longer read 11.
    EXPECT_EQ (p->currentVoice[dx7::global::kAlgorithm], 11);
    EXPECT_EQ (p->currentVoice[6], 99) << "byte 6 is untouched";
    p.block (64, { { 0, sysex ({ 0xF0, 0x43, 0x10, 0x01, 0x06, 0x7F, 0xF7 }) } });
    // The value 127 is clamped to the highest algorithm, 31.
    EXPECT_EQ (p->currentVoice[dx7::global::kAlgorithm], 31);
}
