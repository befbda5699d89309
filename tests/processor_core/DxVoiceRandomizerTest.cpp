/*
 * Checks the random voice maker and the mutator, which change a packed voice and its six wave rows
 * in place and take all their chance from a PatchRandom passed by reference. Some tests start from
 * a known state and pin exact bytes along with the final generator state, so an added, dropped or
 * reordered draw shows up. Others run many seeds and check rules that must hold for every voice,
 * such as byte limits and minimum carrier levels. Operator blocks are stored from OP6 to OP1, so
 * block k is OP(6 - k).
 */
#include "processor/core/DxVoiceRandomizer.h"

#include "engine/params/Dx7VoiceLayout.h"
#include "patches/Dx7InitVoice.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace
{
using Voice = std::array<uint8_t, dx7::kVoiceSize>;

// Returned by value, so each test can change its voice without touching another's.
Voice initVoice()
{
    Voice v {};
    writeInitVoice (v.data());
    return v;
}

// Widens the bytes of one operator block to int, so that they compare with a plain list and a
// failure prints numbers instead of characters.
std::vector<int> block (const Voice& v, int k)
{
    return { v.begin() + dx7::operatorOffset (k), v.begin() + dx7::operatorOffset (k) + dx7::kOperatorBlockSize };
}

// k is a block index, not an operator number: 0 is OP6 and 5 is OP1. The int result also keeps
// failure messages numeric.
int at (const Voice& v, int k, int byte) { return v[static_cast<size_t> (dx7::operatorOffset (k) + byte)]; }

// The default rows all differ, so a row that was changed or swapped with another is visible. Tests
// that need the neutral setting pass zeros instead.
struct Waves
{
    int32_t rows[6] { 0, 1, 2, 3, 4, 5 };
};
} // namespace

TEST (DxVoiceRandomizer, DrawsAreTheVoicesGenerator)
{
    PatchRandom random;
    // The state moves first, from 0 to 1013904223, and the draw is that state xored with itself
    // shifted right by 15: 1013904223 ^ 30941 = 1013877634. The state itself is never what next
    // returns here, which is why both are checked.
    EXPECT_EQ (random.next(), 1013877634u);
    EXPECT_EQ (random.state, 1013904223u);
    EXPECT_EQ (random.next(), 1196468114u);
    EXPECT_EQ (random.state, 1196435762u);
}

// Algorithm 7 (index 6): OP4 adds into a bus, so it is a modulator, not a carrier.
TEST (DxVoiceRandomizer, CarriersAreTheOperatorsOnTheNoteOutput)
{
    auto carriers = [] (int algorithm) {
        // The string runs in block order, OP6 first, so "000101" marks blocks 3 and 5.
        std::string s;
        for (int k = 0; k < 6; ++k)
            s += dxrandom::isCarrier (algorithm, k) ? '1' : '0';
        return s;
    };
    EXPECT_EQ (carriers (0), "000101");   // OP3, OP1
    EXPECT_EQ (carriers (6), "000101");
    EXPECT_EQ (carriers (31), "111111");
    // An algorithm or operator index outside the tables answers false instead of reading past
    // them.
    EXPECT_FALSE (dxrandom::isCarrier (32, 5));
    EXPECT_FALSE (dxrandom::isCarrier (0, 6));
}

TEST (DxVoiceRandomizer, RandomizeFromStateZero)
{
    Voice v = initVoice();
    const Voice before = v;
    Waves w { { 0, 0, 0, 0, 0, 0 } };   // the defaults
    PatchRandom random;
    dxrandom::randomizeVoice (v.data(), w.rows, random);

    // The stored algorithm counts from 0, so 2 is algorithm 3. The carriers checked below follow
    // from this drawn value, not from the algorithm the voice started with.
    EXPECT_EQ (v[dx7::global::kAlgorithm], 2);
    EXPECT_EQ (v[dx7::global::kFeedback], 4);
    // Coarse 23 survives its fix-up draw.
    EXPECT_EQ (block (v, 0), (std::vector<int> { 14, 96, 82, 34, 43, 65, 54, 48, 99, 17, 26, 0, 3, 1, 1, 4, 49, 0, 23, 66, 10 }));
    // Algorithm 3: carriers OP4 (block 2) and OP1 (block 5).
    for (const int k : { 2, 5 })
    {
        // Both values are exactly the carrier minimums of 82 and 90, so this seed shows levels
        // being raised to them.
        EXPECT_EQ (at (v, k, dx7::op::kOutputLevel), 82) << k;
        EXPECT_EQ (at (v, k, dx7::op::kEgLevel1), 90) << k;
    }
    EXPECT_EQ (std::vector<int> (std::begin (w.rows), std::end (w.rows)), (std::vector<int> { 0, 0, 0, 7, 14, 0 }));
    // The name field is ten characters and has no terminator, so the text is padded with spaces to
    // its end.
    EXPECT_EQ (std::string (v.begin() + dx7::global::kName, v.end()), "RANDOM    ");
    // The final state depends on how many draws were made, so this also catches an extra or
    // missing draw whose result was thrown away.
    EXPECT_EQ (random.state, 2633592203u);

    // The global bytes between the operator blocks and the name must come through untouched, apart
    // from the two that are drawn.
    for (int i = dx7::global::kPitchEgRate1; i < dx7::global::kName; ++i)
    {
        if (i != dx7::global::kAlgorithm && i != dx7::global::kFeedback)
        {
            EXPECT_EQ (v[i], before[i]) << i;
        }
    }
}

// Over many voices: every carrier is heard, the mode changes about once in eight, and about
// 1/4 * 15/32 of the coarse values stay above 16.
TEST (DxVoiceRandomizer, RandomizedVoicesKeepTheirRules)
{
    // One generator runs through all the voices from a fixed seed, so the counts below are the
    // same on every run and the tolerances cannot fail by chance.
    PatchRandom random { 99 };
    int highCoarse = 0, modeChanges = 0, quietModulators = 0;
    constexpr int kVoices = 2000;
    for (int n = 0; n < kVoices; ++n)
    {
        Voice v = initVoice();
        Waves w;
        dxrandom::randomizeVoice (v.data(), w.rows, random);
        const int algorithm = v[dx7::global::kAlgorithm];
        for (int k = 0; k < 6; ++k)
        {
            for (int i = 0; i < dx7::kOperatorBlockSize; ++i)
                ASSERT_LE (at (v, k, i), dx7::kOperatorByteMax[i]);
            if (dxrandom::isCarrier (algorithm, k))
            {
                ASSERT_GE (at (v, k, dx7::op::kOutputLevel), 82);
                ASSERT_GE (at (v, k, dx7::op::kEgLevel1), 90);
            }
            else if (at (v, k, dx7::op::kOutputLevel) == 0)
            {
                // Only carriers have a minimum level. A count above zero at the end shows that the
                // minimum is not applied to modulators too.
                ++quietModulators;
            }
            highCoarse += at (v, k, dx7::op::kCoarse) > 16;
            modeChanges += at (v, k, dx7::op::kOscillatorMode) == 1;
        }
    }
    // 12000 operators in all. The expected shares are about 0.117 and 0.0625, and a tolerance of
    // 0.01 allows 120 operators either way.
    const double ops = kVoices * 6.0;
    EXPECT_NEAR (highCoarse / ops, 15.0 / 128.0, 0.01);
    EXPECT_NEAR (modeChanges / ops, 1.0 / 16.0, 0.01);  // one in eight changes, half of them to 1
    EXPECT_GT (quietModulators, 0);
}

TEST (DxVoiceRandomizer, MutateTheInitialVoice)
{
    Voice v = initVoice();
    Waves w;
    PatchRandom random;
    dxrandom::mutateVoice (v.data(), w.rows, 99, random);
    // Right depth 0 drew a step of -32 and stays 0.
    EXPECT_EQ (block (v, 0), (std::vector<int> { 72, 99, 99, 81, 99, 75, 78, 47, 27, 26, 0, 1, 0, 0, 0, 0, 1, 0, 3, 0, 13 }));
    EXPECT_EQ (v[dx7::global::kFeedback], 3);
    // At this amount the wave rows may move too: the third goes from 2 to 26 while the others keep
    // their starting values.
    EXPECT_EQ (std::vector<int> (std::begin (w.rows), std::end (w.rows)), (std::vector<int> { 0, 1, 26, 3, 4, 5 }));
    EXPECT_EQ (random.state, 2065617536u);
    // Mutation keeps the name, where randomizing replaces it.
    EXPECT_EQ (std::string (v.begin() + dx7::global::kName, v.end()), "INIT VOICE");
}

// Amount 2 moves no byte (2 * 99 is not above 199) and draws nothing, but the carrier rule
// lifts OP3; on algorithm 7 the bus-adding OP4 is no carrier.
TEST (DxVoiceRandomizer, SmallMutationsOnlyLimitAndFixUp)
{
    {
        Voice v = initVoice();
        Voice expected = v;
        // Block 3 is OP3. OP1, the other carrier of algorithm 1, needs no entry here because the
        // initial voice already has it loud enough.
        expected[static_cast<size_t> (dx7::operatorOffset (3) + dx7::op::kOutputLevel)] = 82;
        Waves w;
        PatchRandom random;
        dxrandom::mutateVoice (v.data(), w.rows, 2, random);
        EXPECT_EQ (v, expected);
        // PatchRandom starts at 0 and any draw would move it, so 0 proves that none was made.
        EXPECT_EQ (random.state, 0u);
    }
    {
        Voice v = initVoice();
        v[dx7::global::kAlgorithm] = 6;
        // 50 is below the carrier minimum of 82, so the blocks that get raised show exactly which
        // operators count as carriers: 3 and 5, but not OP4 in block 2.
        for (int k = 0; k < 6; ++k)
            v[static_cast<size_t> (dx7::operatorOffset (k) + dx7::op::kOutputLevel)] = 50;
        Waves w;
        PatchRandom random;
        dxrandom::mutateVoice (v.data(), w.rows, 2, random);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ (at (v, k, dx7::op::kOutputLevel), k == 3 || k == 5 ? 82 : 50) << k;
    }
}

// Over many states: the mode never moves, the feedback only limits below 30, the waves stay
// below 50, amounts 0 and -5 act as 1.
TEST (DxVoiceRandomizer, MutateLimitsByAmount)
{
    // The amounts lie on both sides of the limits at 1, 30 and 50, where the behaviour changes.
    for (const int amount : { -5, 0, 1, 29, 30, 49, 50, 99 })
    {
        for (uint32_t seed = 0; seed < 200; ++seed)
        {
            Voice v = initVoice();
            // Alternating modes, so that a mode forced to either 0 or 1 would be noticed.
            for (int k = 0; k < 6; ++k)
                v[static_cast<size_t> (dx7::operatorOffset (k) + dx7::op::kOscillatorMode)] = static_cast<uint8_t> (k & 1);
            v[dx7::global::kFeedback] = 9;   // beyond its range
            Waves w;
            PatchRandom random { seed };
            dxrandom::mutateVoice (v.data(), w.rows, amount, random);
            for (int k = 0; k < 6; ++k)
                ASSERT_EQ (at (v, k, dx7::op::kOscillatorMode), k & 1);
            if (amount < 30)
            {
                // Without a feedback step the 9 can only be limited, so it must be exactly 7. From
                // 30 up a step may be added, and only the upper limit is certain.
                ASSERT_EQ (v[dx7::global::kFeedback], 7);
            }
            ASSERT_LE (v[dx7::global::kFeedback], 7);
            if (amount < 50)
            {
                ASSERT_EQ (std::vector<int> (std::begin (w.rows), std::end (w.rows)), (std::vector<int> { 0, 1, 2, 3, 4, 5 }));
            }
            if (amount < 1)
            {
                // The same start and seed are run again with amount 1. Equal voices alone could
                // hide a different number of draws, so the generator states are compared as well.
                Voice one = initVoice();
                for (int k = 0; k < 6; ++k)
                    one[static_cast<size_t> (dx7::operatorOffset (k) + dx7::op::kOscillatorMode)] = static_cast<uint8_t> (k & 1);
                one[dx7::global::kFeedback] = 9;
                Waves w1;
                PatchRandom r1 { seed };
                dxrandom::mutateVoice (one.data(), w1.rows, 1, r1);
                ASSERT_EQ (v, one);
                ASSERT_EQ (random.state, r1.state);
            }
        }
    }
}
