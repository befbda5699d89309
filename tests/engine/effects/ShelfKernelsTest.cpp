/*
 * Runs two implementations of the same block filter on identical copies of state and audio, then
 * requires the output samples and the state fields to agree bit for bit. The scalar kernel is the
 * reference and the one returned by avx2() is checked against it; a null pointer there skips the
 * test. Both kernels work in place, so states and buffers are duplicated before either call.
 */
#include "engine/effects/ShelfKernels.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

// The AVX2 shelves against the plain ones: random states, coefficients and blocks, sums that
// leave the int32 range included, and blocks of every short length.
TEST (ShelfKernels, Avx2MatchesPlainOnRandomStatesAndBlocks)
{
    const xdsp::ShelfKernels* avx2 = xdsp::ShelfKernels::avx2();
    if (avx2 == nullptr)
        GTEST_SKIP() << "no AVX2 on this processor";
    std::mt19937 rng (11);
    std::uniform_int_distribution<int32_t> any (INT32_MIN, INT32_MAX);
    std::uniform_int_distribution<int32_t> coefficient (-(1 << 29), 1 << 29);
    std::uniform_int_distribution<int32_t> length (0, 70);
    for (int trial = 0; trial < 2000; ++trial)
    {
        // Loud trials drive the sums past the int32 range; quiet ones stay within it.
        const bool loud = trial % 3 == 0;
        // The shift keeps the sign and limits quiet samples to 26 bits, from -2^25 to 2^25 - 1.
        const auto sample = [&] { return loud ? any (rng) : any (rng) >> 6; };
        xdsp::FxShelf plain[4];
        for (auto& s : plain)
        {
            s.x1 = sample();
            s.x2 = sample();
            s.y1 = sample();
            s.y2 = sample();
            // The mask keeps the low 28 bits, so the starting error is never negative and stays
            // below 2^28.
            s.error = any (rng) & ((1 << 28) - 1);
        }
        xdsp::FxShelf vector[4] = { plain[0], plain[1], plain[2], plain[3] };
        const xdsp::ShelfCoefficients body { coefficient (rng), coefficient (rng), coefficient (rng), coefficient (rng), coefficient (rng) };
        const xdsp::ShelfCoefficients air { coefficient (rng), coefficient (rng), coefficient (rng), coefficient (rng), coefficient (rng) };
        // The first 71 trials take the lengths 0 to 70 in turn, so each short length is certain to
        // run; later trials draw from the same range.
        const int n = trial < 71 ? trial : length (rng);
        // One sample more than n gives a valid pointer at n = 0 and exposes a kernel that writes
        // past its block, since whole vectors are compared.
        std::vector<int32_t> left (static_cast<size_t> (n) + 1), right (left.size());
        for (size_t i = 0; i < left.size(); ++i)
        {
            left[i] = sample();
            right[i] = sample();
        }
        auto vl = left, vr = right;
        xdsp::FxShelf* const p[4] = { &plain[0], &plain[1], &plain[2], &plain[3] };
        xdsp::FxShelf* const v[4] = { &vector[0], &vector[1], &vector[2], &vector[3] };
        xdsp::ShelfKernels::scalar().bodyAndAir (p, left.data(), right.data(), n, body, air);
        avx2->bodyAndAir (v, vl.data(), vr.data(), n, body, air);
        ASSERT_EQ (left, vl) << "trial " << trial;
        ASSERT_EQ (right, vr) << "trial " << trial;
        for (int k = 0; k < 4; ++k)
        {
            ASSERT_EQ (plain[k].x1, vector[k].x1) << trial;
            ASSERT_EQ (plain[k].x2, vector[k].x2) << trial;
            ASSERT_EQ (plain[k].y1, vector[k].y1) << trial;
            ASSERT_EQ (plain[k].y2, vector[k].y2) << trial;
            ASSERT_EQ (plain[k].error, vector[k].error) << trial;
        }
    }
}
