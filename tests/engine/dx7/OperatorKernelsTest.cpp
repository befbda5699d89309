#include "KernelTestNote.h"

#include "engine/base/KernelChoice.h"
#include "engine/dx7/FeedbackBatch.h"
#include "engine/dx7/FmCore.h"
#include "engine/dx7/OperatorKernels.h"
#include "engine/dx7/OperatorWaves.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

// The AVX2 kernels against the plain ones on random operator states: every kind of step, in
// every order and combination, must give the same samples bit for bit.

namespace
{
using kerneltest::Block;

// Wave tables as the operators meet them: the built-in waves and a user-like table of noise
// within +-2^25 (the widest a table gets).
struct Tables
{
    Tables()
    {
        std::mt19937 rng (7);
        std::uniform_int_distribution<int32_t> value (-(1 << 25), 1 << 25);
        for (auto& v : noise)
            v = value (rng);
        noise[2048] = noise[0];
    }

    // The sine half the time, else the noise or one of the 25 waves.
    const int32_t* pick (std::mt19937& rng) const
    {
        const int k = std::uniform_int_distribution<int> (0, 51) (rng);
        return k == 0 ? noise.data() : k <= 25 ? getOperatorWaveTable (k) : nullptr;
    }

    std::array<int32_t, 2049> noise {};
};
} // namespace

// Up to six steps over three shared buffers, as FmCore's plans use them: any step may read
// what an earlier one wrote, overwrite it or add to it, and one may feed back.
TEST (OperatorKernels, Avx2MatchesPlainOnRandomSteps)
{
    const OperatorKernels* avx2 = OperatorKernels::avx2();
    if (avx2 == nullptr)
        GTEST_SKIP() << "no AVX2 on this processor";
    const Tables tables;
    std::mt19937 rng (20240611);
    auto any = [&rng] (uint32_t lo, uint32_t hi) { return std::uniform_int_distribution<uint32_t> (lo, hi) (rng); };

    for (int trial = 0; trial < 3000; ++trial)
    {
        std::array<Block, 4> plain {}, vector {};
        for (auto& b : plain)
            for (auto& v : b)
                v = static_cast<int32_t> (any (0, UINT32_MAX));
        vector = plain;

        OperatorStep steps[6] {};
        const int count = static_cast<int> (any (1, 6));
        const int feedbackStep = any (0, 2) == 0 ? -1 : static_cast<int> (any (0, static_cast<uint32_t> (count - 1)));
        for (int i = 0; i < count; ++i)
        {
            OperatorStep& s = steps[i];
            s.kind = i == feedbackStep ? OperatorStep::Kind::feedback
                                       : (any (0, 1) != 0 ? OperatorStep::Kind::modulated : OperatorStep::Kind::unmodulated);
            s.add = any (0, 1) != 0;
            s.table = tables.pick (rng);
            s.phase = any (0, UINT32_MAX);
            s.increment = any (0, 1u << 24);
            // Gains as the engine makes them: Q24 up to the top of pow2Lookup's range.
            const auto gain1 = static_cast<int32_t> (any (0, INT32_MAX - 64));
            const auto gain2 = static_cast<int32_t> (any (0, 3) == 0 ? gain1 : any (0, INT32_MAX - 64));
            s.gain1 = gain1;
            s.dgain = static_cast<int32_t> ((static_cast<int64_t> (gain2) - gain1 + 32) >> 6);
            s.panned = any (0, 3) == 0;
            s.leftGain = static_cast<int32_t> (any (0, 32768));
            s.rightGain = static_cast<int32_t> (any (0, 32768));
        }

        const int32_t history[2] = { static_cast<int32_t> (any (0, UINT32_MAX)), static_cast<int32_t> (any (0, UINT32_MAX)) };
        const int shift = static_cast<int> (any (0, 15));
        auto run = [&] (const OperatorKernels& k, std::array<Block, 4>& buffers, int32_t* h) {
            OperatorStep mine[6] {};
            for (int i = 0; i < count; ++i)
            {
                // Buffers 0..2 are the note output and the two buses; 3 is the right side.
                mine[i] = steps[i];
                mine[i].out = buffers[static_cast<size_t> ((i * 7 + trial) % 3)].data();
                mine[i].input = buffers[static_cast<size_t> ((i * 5 + trial + 1) % 3)].data();
            }
            OperatorBlock block;
            block.left = buffers[0].data();
            block.right = buffers[3].data();
            block.feedbackHistory = h;
            block.feedbackShift = shift;
            k.render (mine, count, block);
        };
        int32_t plainHistory[2] = { history[0], history[1] };
        int32_t vectorHistory[2] = { history[0], history[1] };
        run (OperatorKernels::scalar(), plain, plainHistory);
        run (*avx2, vector, vectorHistory);

        ASSERT_EQ (plain, vector) << "trial " << trial;
        ASSERT_EQ (plainHistory[0], vectorHistory[0]) << "trial " << trial;
        ASSERT_EQ (plainHistory[1], vectorHistory[1]) << "trial " << trial;
    }
}

// Whole engine blocks through every algorithm, mono and panned, from random operator states
// and over several blocks (so the gains ramp from block to block).
TEST (OperatorKernels, FmCoreRendersAlikeWithBothSets)
{
    const OperatorKernels* avx2 = OperatorKernels::avx2();
    if (avx2 == nullptr)
        GTEST_SKIP() << "no AVX2 on this processor";
    const Tables tables;
    std::mt19937 rng (99);
    auto any = [&rng] (int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t> (lo, hi) (rng); };

    FmCore plainCore, vectorCore;
    plainCore.useKernels (OperatorKernels::scalar());
    vectorCore.useKernels (*avx2);
    for (int trial = 0; trial < 400; ++trial)
    {
        const int algorithm = trial % 32;
        const bool panned = (trial / 32) % 2 != 0;
        kerneltest::Note plain;
        for (auto& op : plain.ops)
        {
            op.lastGain = any (0, 3) == 0 ? 0 : any (0, 1 << 26);
            op.increment = any (0, 1 << 22);
            op.phase = static_cast<uint32_t> (any (INT32_MIN, INT32_MAX));
            op.waveTable = any (0, 2) == 0 ? tables.pick (rng) : nullptr;
        }
        plain.feedback[0] = any (-(1 << 24), 1 << 24);
        plain.feedback[1] = any (-(1 << 24), 1 << 24);
        kerneltest::Note vector = plain;
        const int shift = any (1, 8) == 8 ? 16 : any (1, 7);
        const int32_t leftGains[6] = { 32768, 0, 23170, 30000, 100, 16384 };
        const int32_t rightGains[6] = { 0, 32768, 23170, 12000, 32700, 16384 };

        for (int b = 0; b < 3; ++b)
        {
            for (int i = 0; i < 6; ++i)
                plain.ops[i].logLevel = vector.ops[i].logLevel = any (0, 4) == 0 ? 0 : any (10 << 24, 15 << 24);
            Block plainLeft {}, plainRight {}, vectorLeft {}, vectorRight {};
            CarrierSplit plainSplit { plainRight.data(), leftGains, rightGains };
            CarrierSplit vectorSplit { vectorRight.data(), leftGains, rightGains };
            plainCore.carrierSplit = panned ? &plainSplit : nullptr;
            vectorCore.carrierSplit = panned ? &vectorSplit : nullptr;
            plainCore.renderBlock (plainLeft.data(), plain.ops, algorithm, plain.feedback, shift);
            vectorCore.renderBlock (vectorLeft.data(), vector.ops, algorithm, vector.feedback, shift);
            ASSERT_EQ (plainLeft, vectorLeft) << "algorithm " << algorithm + 1 << " trial " << trial << " block " << b;
            ASSERT_EQ (plainRight, vectorRight) << "algorithm " << algorithm + 1 << " trial " << trial << " block " << b;
            ASSERT_EQ (plain.feedback[0], vector.feedback[0]);
            ASSERT_EQ (plain.feedback[1], vector.feedback[1]);
        }
    }
}

// The set in use follows the processor and the switch the test runs set.
TEST (OperatorKernels, ActiveSetFollowsTheProcessorAndTheSwitch)
{
    const char* forced = std::getenv ("KOVRA_SCALAR_KERNELS");
    const bool scalarForced = forced != nullptr && std::string (forced) != "" && std::string (forced) != "0";
    const OperatorKernels* expected = scalarForced || OperatorKernels::avx2() == nullptr ? &OperatorKernels::scalar()
                                                                                         : OperatorKernels::avx2();
    EXPECT_EQ (&OperatorKernels::active(), expected);
    EXPECT_EQ (OperatorKernels::avx2() != nullptr, kernelchoice::cpuHasAvx2());
}

// The feedback operators of many notes made side by side (FeedbackBatch), then each note's
// other operators: every note's samples and feedback history must be those of rendering it
// whole, with either kernel set, for batches that fill the vector lanes partly, exactly and
// over two groups, mono and with panned carriers. Some feedback operators cannot be batched
// (silent, a wave table, no feedback) and render in their note.
TEST (OperatorKernels, BatchedFeedbackRendersAsWholeNotes)
{
    const Tables tables;
    std::mt19937 rng (4242);
    auto any = [&rng] (int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t> (lo, hi) (rng); };

    std::vector<const OperatorKernels*> sets { &OperatorKernels::scalar() };
    if (OperatorKernels::avx2() != nullptr)
        sets.push_back (OperatorKernels::avx2());
    for (const OperatorKernels* set : sets)
    {
        FmCore whole, batched;
        whole.useKernels (*set);
        batched.useKernels (*set);
        FeedbackBatch batch;
        for (int trial = 0; trial < 60; ++trial)
        {
            const int count = 1 + trial % 20;
            std::vector<kerneltest::Note> a (static_cast<size_t> (count));
            std::vector<int> algorithms, shifts;
            for (auto& note : a)
            {
                for (auto& op : note.ops)
                {
                    op.lastGain = any (0, 5) == 0 ? 0 : any (0, 1 << 26);
                    op.increment = any (0, 1 << 22);
                    op.phase = static_cast<uint32_t> (any (INT32_MIN, INT32_MAX));
                    op.waveTable = any (0, 5) == 0 ? tables.pick (rng) : nullptr;
                }
                note.feedback[0] = any (0, 9) == 0 ? INT32_MIN : any (-(1 << 26), 1 << 26);
                note.feedback[1] = any (0, 9) == 0 ? INT32_MAX : any (-(1 << 26), 1 << 26);
                algorithms.push_back (any (0, 31));
                shifts.push_back (any (0, 9) == 0 ? 16 : any (0, 15));
            }
            std::vector<kerneltest::Note> b = a;

            for (int block = 0; block < 3; ++block)
            {
                for (size_t k = 0; k < a.size(); ++k)
                    for (int i = 0; i < 6; ++i)
                        a[k].ops[i].logLevel = b[k].ops[i].logLevel = any (0, 4) == 0 ? 0 : any (10 << 24, 15 << 24);

                std::vector<Block> made (a.size()), expected (a.size()), actual (a.size());
                // As a note keeps it: whether its run was made (a batch may hand runs back).
                std::unique_ptr<bool[]> inBatch (new bool[a.size()] {});
                for (size_t k = 0; k < b.size(); ++k)
                {
                    FeedbackRun run;
                    if (FmCore::feedbackRun (b[k].ops, algorithms[k], shifts[k], run))
                    {
                        run.history = b[k].feedback;
                        run.out = made[k].data();
                        run.made = &inBatch[k];
                        inBatch[k] = batch.add (run);
                        ASSERT_TRUE (inBatch[k]);
                    }
                }
                batched.renderFeedback (batch);
                EXPECT_EQ (batch.size(), 0);
                const bool panned = trial % 2 != 0;
                const int32_t leftGains[6] = { 32768, 0, 23170, 30000, 100, 16384 };
                const int32_t rightGains[6] = { 0, 32768, 23170, 12000, 32700, 16384 };
                for (size_t k = 0; k < a.size(); ++k)
                {
                    Block expectedRight {}, actualRight {};
                    CarrierSplit wholeSplit { expectedRight.data(), leftGains, rightGains };
                    CarrierSplit batchedSplit { actualRight.data(), leftGains, rightGains };
                    whole.carrierSplit = panned ? &wholeSplit : nullptr;
                    batched.carrierSplit = panned ? &batchedSplit : nullptr;
                    whole.renderBlock (expected[k].data(), a[k].ops, algorithms[k], a[k].feedback, shifts[k]);
                    if (inBatch[k])
                        batched.renderBlockAfterFeedback (actual[k].data(), b[k].ops, algorithms[k], made[k].data());
                    else
                        batched.renderBlock (actual[k].data(), b[k].ops, algorithms[k], b[k].feedback, shifts[k]);
                    const std::string where = "trial " + std::to_string (trial) + " note " + std::to_string (k) + " block "
                                              + std::to_string (block);
                    ASSERT_EQ (expected[k], actual[k]) << where;
                    ASSERT_EQ (expectedRight, actualRight) << where;
                    ASSERT_EQ (a[k].feedback[0], b[k].feedback[0]) << where;
                    ASSERT_EQ (a[k].feedback[1], b[k].feedback[1]) << where;
                    for (int i = 0; i < 6; ++i)
                    {
                        ASSERT_EQ (a[k].ops[i].lastGain, b[k].ops[i].lastGain) << where;
                        ASSERT_EQ (a[k].ops[i].phase, b[k].ops[i].phase) << where;
                    }
                }
                whole.carrierSplit = batched.carrierSplit = nullptr;
            }
        }
    }
}

// A full batch turns runs away (the note then makes its feedback operator itself).
TEST (OperatorKernels, FullFeedbackBatchRefusesRuns)
{
    FeedbackBatch batch;
    int32_t history[2] {};
    alignas (32) int32_t out[64];
    bool made = false;
    const FeedbackRun run { 0, 1 << 20, 1 << 24, 0, 3, history, out, &made };
    for (int i = 0; i < FeedbackBatch::kCapacity; ++i)
        ASSERT_TRUE (batch.add (run));
    EXPECT_FALSE (batch.add (run));
    EXPECT_EQ (batch.size(), FeedbackBatch::kCapacity);
}

// The AVX2 feedback kernel against the plain one for every batch size up to 40: whole vector
// groups, groups with runs riding along in scalar chains, and groups partly filled.
TEST (OperatorKernels, Avx2FeedbackRunsMatchPlainForEveryCount)
{
    const OperatorKernels* avx2 = OperatorKernels::avx2();
    if (avx2 == nullptr)
        GTEST_SKIP() << "no AVX2 on this processor";
    std::mt19937 rng (99);
    auto any = [&rng] (int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t> (lo, hi) (rng); };
    for (int count = 1; count <= 40; ++count)
    {
        std::vector<std::array<int32_t, 2>> plainHistory (static_cast<size_t> (count)), vectorHistory;
        std::vector<Block> plainOut (static_cast<size_t> (count)), vectorOut (static_cast<size_t> (count));
        std::vector<FeedbackRun> plainRuns (static_cast<size_t> (count));
        for (size_t k = 0; k < plainRuns.size(); ++k)
        {
            plainHistory[k] = { any (0, 9) == 0 ? INT32_MIN : any (-(1 << 26), 1 << 26), any (-(1 << 26), 1 << 26) };
            FeedbackRun& r = plainRuns[k];
            r.phase = static_cast<uint32_t> (any (INT32_MIN, INT32_MAX));
            r.increment = static_cast<uint32_t> (any (0, 1 << 22));
            r.gain1 = any (0, 1 << 26);
            r.dgain = any (-(1 << 18), 1 << 18);
            r.shift = any (0, 15);
            r.made = nullptr;
        }
        vectorHistory = plainHistory;
        std::vector<FeedbackRun> vectorRuns = plainRuns;
        for (size_t k = 0; k < plainRuns.size(); ++k)
        {
            plainRuns[k].history = plainHistory[k].data();
            plainRuns[k].out = plainOut[k].data();
            vectorRuns[k].history = vectorHistory[k].data();
            vectorRuns[k].out = vectorOut[k].data();
        }
        OperatorKernels::scalar().renderFeedback (plainRuns.data(), count);
        avx2->renderFeedback (vectorRuns.data(), count);
        ASSERT_EQ (plainOut, vectorOut) << count << " runs";
        ASSERT_EQ (plainHistory, vectorHistory) << count << " runs";
    }
}
