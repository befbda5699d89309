/*
 * Feeds the same blocks to the plain and the AVX2 implementation of VoiceMix and demands equal
 * sums and peaks, then checks sums and peaks at the int32 limits against fixed numbers. The random
 * test starts from a fixed seed and prints the trial number, so a failing trial can be run again.
 * It needs both implementations and is skipped without AVX2, while the limit test then still
 * covers the plain one.
 */
#include "engine/voice/VoiceMix.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>

// The AVX2 block sums against the plain ones on random blocks, the int32 limits and sums
// that overflow included.

namespace
{
using Block = std::array<int32_t, 64>;

Block randomBlock (std::mt19937& rng)
{
    // Six equally likely kinds: one each for the two limits and the small range, and the remaining
    // three for the whole int32 range. About a third of the values thus sit exactly on a limit.
    std::uniform_int_distribution<int> kind (0, 5);
    std::uniform_int_distribution<int32_t> any (INT32_MIN, INT32_MAX);
    std::uniform_int_distribution<int32_t> small (-(1 << 27), 1 << 27);
    Block b;
    for (auto& v : b)
    {
        const int k = kind (rng);
        v = k == 0 ? INT32_MIN : k == 1 ? INT32_MAX : k == 2 ? small (rng) : any (rng);
    }
    return b;
}
} // namespace

TEST (VoiceMix, Avx2MatchesPlainOnRandomBlocks)
{
    const VoiceMix* avx2 = VoiceMix::avx2();
    if (avx2 == nullptr)
        GTEST_SKIP() << "no AVX2 on this processor";
    const VoiceMix& plain = VoiceMix::scalar();
    std::mt19937 rng (5);
    std::uniform_int_distribution<int32_t> gain (0, 32768);
    for (int trial = 0; trial < 2000; ++trial)
    {
        const Block left = randomBlock (rng), right = randomBlock (rng);
        const Block sumLeft = randomBlock (rng), sumRight = randomBlock (rng);
        // Trials divisible by 7 pin the left gain to the top of its range and those divisible by
        // 11 silence the right side, so trial 77 does both.
        const int32_t gl = trial % 7 == 0 ? 32768 : gain (rng), gr = trial % 11 == 0 ? 0 : gain (rng);

        // The calls add in place, so each implementation gets its own copy of the same starting
        // sums.
        auto both = [&] (auto call) {
            Block pl = sumLeft, pr = sumRight, vl = sumLeft, vr = sumRight;
            call (plain, pl, pr);
            call (*avx2, vl, vr);
            EXPECT_EQ (pl, vl) << "trial " << trial;
            EXPECT_EQ (pr, vr) << "trial " << trial;
        };
        both ([&] (const VoiceMix& m, Block& l, Block& r) { m.addNoteOutput (l.data(), r.data(), left.data(), right.data(), gl, gr); });
        // The left block serves as both sources here, so the two input pointers are equal.
        both ([&] (const VoiceMix& m, Block& l, Block& r) { m.addNoteOutput (l.data(), r.data(), left.data(), left.data(), gl, gr); });
        both ([&] (const VoiceMix& m, Block& l, Block& r) { m.addSaturating (l.data(), r.data(), left.data(), right.data()); });
        both ([&] (const VoiceMix& m, Block& l, Block& r) { m.addScaledSaturating (l.data(), r.data(), left.data(), right.data(), gl, gr); });
        ASSERT_EQ (plain.peak (left.data()), avx2->peak (left.data())) << "trial " << trial;
        ASSERT_EQ (plain.peak (sumLeft.data()), avx2->peak (sumLeft.data())) << "trial " << trial;
    }
}

TEST (VoiceMix, SaturatingSumsAndPeakAtTheLimits)
{
    for (const VoiceMix* m : { &VoiceMix::scalar(), VoiceMix::avx2() })
    {
        if (m == nullptr)
            continue;
        Block l {}, r {}, x {}, y {};
        l.fill (INT32_MAX - 5);
        r.fill (INT32_MIN + 5);
        x.fill (10);
        y.fill (-10);
        // One element moves the other way: INT32_MAX - 5 - 20 is INT32_MAX - 25, so clamping must
        // be decided per element.
        x[3] = -20;
        m->addSaturating (l.data(), r.data(), x.data(), y.data());
        EXPECT_EQ (l[0], INT32_MAX);
        EXPECT_EQ (l[3], INT32_MAX - 25);
        EXPECT_EQ (r[0], INT32_MIN);
        // The magnitude of INT32_MIN does not fit an int32, so the peak must come back as
        // INT32_MAX.
        x[9] = INT32_MIN;
        EXPECT_EQ (m->peak (x.data()), INT32_MAX);
        x[9] = -77;
        EXPECT_EQ (m->peak (x.data()), 77);
    }
}
