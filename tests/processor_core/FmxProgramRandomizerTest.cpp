/*
 * Checks the program randomizer and mutator against fixed generator states, so a run always sees
 * the same draws. Two states pin exact results; the remaining tests loop over many programs or
 * seeds and check bounds that must hold for each. To show that a field was left alone, a test
 * marks it, runs the randomizer and compares serialized images through expectOnlyChanged. A change
 * in the number or order of draws shifts the pinned values even when the musical rules stay the
 * same.
 */
#include "processor/core/FmxProgramRandomizer.h"

#include "engine/fmx/FmxProgramFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace xdsp;

namespace
{
// A program with something in every field the randomizers must leave alone.
FmxProgram markedProgram()
{
    // The marks at index 6 and 8 lie past the operators that the randomizers rewrite, so a loop
    // that runs too far overwrites one of them. The velocityRate mark at index 2 lies inside the
    // operator range and catches a write to that field itself.
    FmxProgram p;
    p.name = "Keep";
    p.comment = "c";
    p.unitWave[6] = 5;
    p.unitWave[8] = 7;
    p.ratio[6] = 3.0f;
    p.offsetHz[8] = 2.0f;
    p.velocitySens[6] = 40;
    p.keyRate[8] = -20;
    p.velocityRate[2] = 30;
    p.envelopes[8].level[1] = 0.25f;
    p.envelopes[6].time[1] = 77.0f;
    p.modTable[FmxModRow::lfo1Depth][FmxModRow::pitchColumn] = 33;
    p.curves[7].value[1] = 4.0f;
    p.globals[FmxGlobal::noiseLevel] = 77;
    p.globals[FmxGlobal::transpose] = 0xF4;   // -12
    p.envTempoSync[8] = 1;
    return p;
}

// What `after` holds, but with `before`'s values outside the fields `copyChanged` takes from
// `after`: equal images mean nothing else moved.
template <typename CopyChanged>
void expectOnlyChanged (const FmxProgram& before, const FmxProgram& after, CopyChanged copyChanged)
{
    // Fields taken over by copyChanged are equal by construction and so go unchecked here; the
    // caller has to test their values itself. A field left out of copyChanged must still hold its
    // old value, or the two images differ.
    FmxProgram expected = before;
    copyChanged (expected, after);
    EXPECT_EQ (serializeFmxProgram (expected), serializeFmxProgram (after));
}

// Takes the matrix whole, with the Z row and the output and pan columns, but the other three
// arrays only up to kFmxOperators. The marks in unitWave[6], ratio[6] and offsetHz[8] are
// therefore still compared.
void copyOperators (FmxProgram& to, const FmxProgram& from)
{
    std::copy (&from.matrix[0][0], &from.matrix[0][0] + kFmxMatrixRows * kFmxMatrixColumns, &to.matrix[0][0]);
    for (int i = 0; i < kFmxOperators; ++i)
    {
        to.ratio[i] = from.ratio[i];
        to.offsetHz[i] = from.offsetHz[i];
        to.unitWave[i] = from.unitWave[i];
    }
}

// Replays the generator from one state and counts the steps until it reaches the other, which
// gives the number of draws a call consumed. Equal states give 0.
uint32_t drawsBetween (uint32_t from, uint32_t to)
{
    PatchRandom counter { from };
    uint32_t n = 0;
    // The limit ends the search when the target state is not met, and the result is then 100000
    // instead of an endless loop.
    while (counter.state != to && n < 100000)
    {
        counter.next();
        ++n;
    }
    return n;
}

// A full program: every operator routes into every operator at 100 and is heard at 100.
FmxProgram fullMatrix()
{
    FmxProgram p;
    for (int row = 0; row <= 7; ++row)
        for (int column = 0; column <= FmxMatrix::out; ++column)
            p.matrix[row][column] = 100;
    // Even rows sit at the right limit of the pan and odd rows at the left one, so a single
    // program tests both ends of the range.
    for (int row = 0; row <= 7; ++row)
        p.matrix[row][FmxMatrix::pan] = row % 2 == 0 ? 100 : -100;
    return p;
}
} // namespace

TEST (FmxProgramRandomizer, RandomizeFromStateZero)
{
    const FmxProgram before = markedProgram();
    FmxProgram p = before;
    // The default generator starts at state 0, which the draw count below relies on.
    PatchRandom random;
    fmxrandom::randomizeProgram (p, random);

    // One carrier, C (both marks hit it), no Z.
    std::vector<std::vector<int>> matrix (8, std::vector<int> (10, 0));
    matrix[0][4] = 63;                      // A -> E
    matrix[1][0] = 65; matrix[1][1] = 59;   // B -> A, feedback
    matrix[2][8] = 92; matrix[2][9] = -23;  // C heard, pan
    matrix[3][4] = 20;                      // D -> E
    matrix[4][3] = 65;                      // E -> D
    matrix[5][0] = 65; matrix[5][5] = 31;   // F -> A, feedback
    // Whole rows are compared and unlisted cells are expected to be 0, so an extra route fails
    // just as a missing one does.
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ (std::vector<int> (p.matrix[row], p.matrix[row] + 10), matrix[static_cast<size_t> (row)]) << row;
    EXPECT_EQ (std::vector<float> (p.ratio, p.ratio + 6), (std::vector<float> { 6.0f, 14.0f, 1.0f, 0.5f, 14.0f, 3.0f }));
    EXPECT_EQ (std::vector<int> (p.unitOn, p.unitOn + 8), (std::vector<int> { 1, 1, 1, 1, 1, 1, 0, 0 }));
    // The end state also catches a draw that was added or dropped without any effect on the values
    // above.
    EXPECT_EQ (random.state, 1514614395u);
    EXPECT_EQ (drawsBetween (0, random.state), 125u);

    expectOnlyChanged (before, p, [] (FmxProgram& to, const FmxProgram& from) {
        copyOperators (to, from);
        for (int i = 0; i < kFmxOperators; ++i)
        {
            // These per-operator fields may change for operators only; the marks in
            // velocitySens[6], keyRate[8], envelopes 6 and 8 and envTempoSync[8] must survive.
            to.velocitySens[i] = from.velocitySens[i];
            to.keyRate[i] = from.keyRate[i];
            to.envelopes[i] = from.envelopes[i];
            to.envTempoSync[i] = from.envTempoSync[i];
        }
        std::copy (from.unitOn, from.unitOn + 8, to.unitOn);
    });
}

TEST (FmxProgramRandomizer, OneInThreeRoutesTheCarriersThroughZ)
{
    const FmxProgram before = markedProgram();
    FmxProgram p = before;
    PatchRandom random { 1 };
    fmxrandom::randomizeProgram (p, random);

    // Carriers A and C feed Z instead of the output; Z is heard at 90.
    EXPECT_EQ (p.matrix[0][FmxMatrix::toZ], 79);
    EXPECT_EQ (p.matrix[2][FmxMatrix::toZ], 93);
    EXPECT_EQ (p.matrix[0][FmxMatrix::pan], 26);
    EXPECT_EQ (p.matrix[2][FmxMatrix::pan], -30);
    EXPECT_EQ (p.matrix[0][FmxMatrix::out], 0);
    EXPECT_EQ (p.matrix[7][FmxMatrix::out], 90);
    EXPECT_EQ (p.unitOn[7], 1);
    using namespace FmxGlobal;
    // The braces list the filter globals in the same order as the expected numbers, not in index
    // order.
    EXPECT_EQ (std::vector<int> ({ p.global (filterCutoff), p.global (filterResonance), p.global (filterResonance2),
                                   p.global (filterEnvAmount), p.global (filterMode1), p.global (filterMode2),
                                   p.global (filterSerial), p.global (filterSpread), p.global (filterMix) }),
               (std::vector<int> { 28, 10, 10, 26, 0, 0, 100, 44, 17 }));
    EXPECT_EQ (drawsBetween (1, random.state), 128u);

    // Unlike the test from state 0, envTempoSync is not copied here: with this state it has to
    // come out exactly as it went in.
    expectOnlyChanged (before, p, [] (FmxProgram& to, const FmxProgram& from) {
        copyOperators (to, from);
        for (int i = 0; i < kFmxOperators; ++i)
        {
            to.velocitySens[i] = from.velocitySens[i];
            to.keyRate[i] = from.keyRate[i];
            to.envelopes[i] = from.envelopes[i];
        }
        std::copy (from.unitOn, from.unitOn + 8, to.unitOn);
        // The range is copied by index and includes both ends, so it depends on filterSerial
        // coming before filterResonance2 in FmxGlobal. A global moved between these two would no
        // longer be compared.
        std::copy (from.globals + filterSerial, from.globals + filterResonance2 + 1, to.globals + filterSerial);
    });
}

TEST (FmxProgramRandomizer, RandomizedProgramsKeepTheirShape)
{
    // One generator runs through all the programs, each starting from the state the previous one
    // left behind.
    PatchRandom random { 7 };
    int throughZ = 0;
    constexpr int kPrograms = 600;
    for (int n = 0; n < kPrograms; ++n)
    {
        FmxProgram p;
        fmxrandom::randomizeProgram (p, random);
        // unitOn[7] is 1 when Z runs and 0 otherwise, so the sum counts the programs that use Z.
        throughZ += p.unitOn[7];
        EXPECT_EQ (p.unitOn[6], 0);
        for (int i = 0; i < kFmxOperators; ++i)
        {
            ASSERT_EQ (p.unitOn[i], 1);
            // A carrier is an operator that is heard, either directly or by way of Z; the others
            // only modulate.
            const bool carrier = p.matrix[i][FmxMatrix::out] != 0 || p.matrix[i][FmxMatrix::toZ] != 0;
            // Carriers feed Z exactly when Z runs.
            if (carrier)
            {
                // With Z on, the direct output must be 0, since otherwise the carrier would also
                // bypass the filter; with Z off, the feed into Z must be 0.
                ASSERT_EQ (p.matrix[i][p.unitOn[7] ? FmxMatrix::out : FmxMatrix::toZ], 0);
            }
            const FmxEnvelope& env = p.envelopes[i];
            ASSERT_EQ (env.lastPoint, 3);
            ASSERT_EQ (env.level[0], 1.0f);
            ASSERT_EQ (env.level[3], 0.0f);
            // Start and end on the same point make a loop of one point, between the full level at
            // point 0 and silence at point 3.
            ASSERT_EQ (env.loopStart, 2);
            ASSERT_EQ (env.loopEnd, 2);
            // Carriers need at least 0.3 at point 1, while a modulator may drop to 0.
            ASSERT_GE (env.level[1], carrier ? 0.3f : 0.0f);
            ASSERT_LE (env.level[2], env.level[1]);
            ASSERT_GE (p.unitWave[i], 1);
            ASSERT_LE (p.unitWave[i], 32);
            ASSERT_LE (std::abs (p.offsetHz[i]), 1.0f);
        }
        // The image parses again.
        FmxProgram parsed = FmxProgram::blank();
        ASSERT_TRUE (loadFmxProgramBytes (serializeFmxProgram (p), false, parsed));
    }
    // A third of 600 is 200 programs, and the tolerance of 0.06 allows 36 more or fewer, so 164 to
    // 236 pass.
    EXPECT_NEAR (throughZ / double (kPrograms), 1.0 / 3.0, 0.06);
}

// Amount 1 rounds every step of at most 0.3 to 0; the name and the pitch envelope never move.
TEST (FmxProgramRandomizer, MutateAmountOneKeepsTheMatrixAmounts)
{
    const FmxProgram before = fullMatrix();
    for (uint32_t seed = 0; seed < 50; ++seed)
    {
        FmxProgram p = before;
        PatchRandom random { seed };
        fmxrandom::mutateProgram (p, 1, random);
        ASSERT_TRUE (std::equal (&p.matrix[0][0], &p.matrix[0][0] + kFmxMatrixRows * kFmxMatrixColumns, &before.matrix[0][0]));
    }
}

// Sums in int, then the limit: a full route plus 30 stays full instead of wrapping into a lost
// route, and a pan of -100 stays on its side.
TEST (FmxProgramRandomizer, MutatedAmountsStayInRange)
{
    {
        FmxProgram p;
        p.matrix[0][FmxMatrix::out] = 0;
        p.matrix[0][0] = 100;
        // The sum is 100 + 30 = 130, which would turn into -126 in a signed byte; the limit has to
        // be applied before the value is stored.
        PatchRandom random { 1894586932u };   // its first draw is u = 1: a step of +30
        fmxrandom::mutateProgram (p, 100, random);
        EXPECT_EQ (p.matrix[0][0], 100);
    }
    const FmxProgram before = fullMatrix();
    for (uint32_t seed = 0; seed < 100; ++seed)
    {
        FmxProgram p = before;
        PatchRandom random { seed };
        fmxrandom::mutateProgram (p, 100, random);
        for (int row = 0; row <= 7; ++row)
        {
            // At full strength a step is at most 30, so 100 can fall no lower than 70. A sum that
            // wrapped would be negative and fail as well.
            for (int column = 0; column <= FmxMatrix::out; ++column)
                ASSERT_GE (p.matrix[row][column], 70) << row << " " << column;
            const int pan = p.matrix[row][FmxMatrix::pan];
            ASSERT_TRUE (row % 2 == 0 ? pan >= 70 && pan <= 100 : pan >= -100 && pan <= -70) << pan;
        }
    }
}

// The Z envelope amount is signed: -50 moves by at most 25 and stays negative.
TEST (FmxProgramRandomizer, MutateKeepsTheSignOfTheZEnvelopeAmount)
{
    FmxProgram p;
    // The global is stored as a byte, so -50 becomes 206 and has to be read back through
    // signedGlobal.
    p.globals[FmxGlobal::filterEnvAmount] = static_cast<uint8_t> (-50);
    // Both start outside the allowed range of -75 to -25, on the far side, so the first result
    // replaces them.
    int lowest = 0, highest = -100;
    for (uint32_t seed = 0; seed < 100; ++seed)
    {
        FmxProgram q = p;
        PatchRandom random { seed };
        fmxrandom::mutateProgram (q, 100, random);
        lowest = std::min (lowest, q.signedGlobal (FmxGlobal::filterEnvAmount));
        highest = std::max (highest, q.signedGlobal (FmxGlobal::filterEnvAmount));
        ASSERT_EQ (q.global (FmxGlobal::filterResonance), q.global (FmxGlobal::filterResonance2));
    }
    EXPECT_GE (lowest, -75);
    EXPECT_LE (highest, -25);
    // These two limits prove that the amount really moves, by more than 10 in each direction over
    // the 100 seeds; without them a mutation that does nothing would pass.
    EXPECT_LT (lowest, -60);
    EXPECT_GT (highest, -40);
}

TEST (FmxProgramRandomizer, MutateLeavesCarriersPitchAndNameAlone)
{
    FmxProgram before = markedProgram();
    // A is silent and only modulates, while B is heard. B's ratio of 3 must therefore stay, and
    // A's ratio of 2 is free to change.
    before.matrix[0][FmxMatrix::out] = 0;
    before.matrix[0][1] = 50;             // A modulates B
    before.matrix[1][FmxMatrix::out] = 80;
    before.ratio[1] = 3.0f;
    before.ratio[0] = 2.0f;
    // An envelope count beyond its range: the mutation stops at the arrays' last point.
    before.envelopes[7].lastPoint = 1000;
    before.envelopes[7].time[kFmxPoints - 1] = 123.0f;
    int ratioChanges = 0;
    for (uint32_t seed = 0; seed < 100; ++seed)
    {
        FmxProgram p = before;
        PatchRandom random { seed };
        fmxrandom::mutateProgram (p, 100, random);
        ASSERT_EQ (p.ratio[1], 3.0f);
        ratioChanges += p.ratio[0] != 2.0f;
        ASSERT_EQ (p.envelopes[7].time[kFmxPoints - 1], 123.0f);
        ASSERT_EQ (p.envelopes[7].lastPoint, 1000);
        for (int k = 0; k <= 7; ++k)
            for (int j = 0; j <= std::min (p.envelopes[k].lastPoint, kFmxMaxLastPoint); ++j)
            {
                ASSERT_GE (p.envelopes[k].time[j], 0.5f);
                ASSERT_LE (p.envelopes[k].level[j], 1.0f);
            }
        // Point 0 at full level stays there.
        ASSERT_EQ (p.envelopes[0].level[0], 1.0f);
        p.envelopes[7].lastPoint = 2;   // so that the image can be written
        FmxProgram b = before;
        b.envelopes[7].lastPoint = 2;
        expectOnlyChanged (b, p, [] (FmxProgram& to, const FmxProgram& from) {
            copyOperators (to, from);
            // Envelopes 0 to 7 may change, but envelope 8 is compared, and its mark of 0.25 has to
            // stay.
            for (int k = 0; k <= 7; ++k)
                to.envelopes[k] = from.envelopes[k];
            using namespace FmxGlobal;
            // Only these five globals may move; noise level and transpose, like the name, the
            // modulation table and the curves, must match the original.
            to.globals[filterCutoff] = from.globals[filterCutoff];
            to.globals[filterSpread] = from.globals[filterSpread];
            to.globals[filterEnvAmount] = from.globals[filterEnvAmount];
            to.globals[filterResonance] = from.globals[filterResonance];
            to.globals[filterResonance2] = from.globals[filterResonance2];
        });
    }
    EXPECT_GT (ratioChanges, 20);   // half the time at full strength, less the repeats
}
