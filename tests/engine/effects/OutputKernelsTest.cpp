#include "engine/effects/DelayKernels.h"
#include "engine/effects/OutputKernels.h"

#include "engine/dsp/DspTables.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

// The AVX2 builds of the output stage, the limiter and the delay against the plain ones:
// blocks of random length and level through states that reach every path (the fast ones
// and the fallbacks), sample for sample and state for state.

namespace
{
constexpr int32_t kUnity = 1 << 24;

struct Noise
{
    std::mt19937 rng;
    explicit Noise (uint32_t seed) : rng (seed) {}
    int32_t in (int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t> (lo, hi) (rng); }

    // A block of sound at a random level: quiet, loud, beyond full scale or silent.
    std::vector<int32_t> block (int n)
    {
        const int32_t levels[] = { 0, kUnity / 64, kUnity / 2, kUnity, 3 * kUnity, INT32_MAX };
        const int32_t level = levels[in (0, 5)];
        std::vector<int32_t> v (static_cast<size_t> (n));
        for (auto& x : v)
            x = level == 0 ? 0 : in (-level, level);
        return v;
    }
};

bool sameChannel (const xdsp::FxOutputChannel& a, const xdsp::FxOutputChannel& b)
{
    return a.alike (b);
}

bool sameLimiter (const xdsp::FxLimiter& a, const xdsp::FxLimiter& b)
{
    for (int k = 0; k < xdsp::FxLimiter::kLookAhead; ++k)
        if (a.ringLeft[k] != b.ringLeft[k] || a.ringRight[k] != b.ringRight[k] || a.gains[k] != b.gains[k]
            || a.enteredLimited[k] != b.enteredLimited[k])
            return false;
    return a.smallestGain == b.smallestGain && a.position == b.position && a.gain == b.gain;
}
} // namespace

// The soft clip passes its linear part unchanged, exactly where the header says.
TEST (OutputKernels, SoftClipIsTheIdentityWhereTheHeaderSays)
{
    for (int64_t x : { int64_t { xdsp::kSoftClipIdentityLow }, int64_t { xdsp::kSoftClipIdentityHigh } - 1, int64_t { 0 },
                       int64_t { 12345 }, int64_t { -7654321 } })
        EXPECT_EQ (xdsp::softClipLookup (x), x) << x;
    for (int64_t x = xdsp::kSoftClipIdentityLow; x < xdsp::kSoftClipIdentityHigh; x += 4099)
        ASSERT_EQ (xdsp::softClipLookup (x), x) << x;
    EXPECT_LT (xdsp::softClipLookup (kUnity), kUnity);  // the knee
    for (int32_t v : xdsp::softClipTable)
        ASSERT_LE (v < 0 ? -v : v, kUnity);  // the output stage's and the delay's bounds rest on it
}

TEST (OutputKernels, Avx2OutputStageMatchesPlain)
{
    const xdsp::OutputKernels* avx2 = xdsp::OutputKernels::avx2();
    if (avx2 == nullptr)
        GTEST_SKIP() << "no AVX2 on this processor";
    Noise noise (3);
    const int32_t coefficients[] = { 0, 1 << 20, 900000000, 1 << 30, (1 << 30) + 1, -5 };
    for (int trial = 0; trial < 400; ++trial)
    {
        xdsp::FxOutputChannel plainLeft, plainRight;
        if (trial % 7 == 3)  // a state outside what the fast path rests on
            plainLeft.accumulator = int64_t { 1 } << 45;
        if (trial % 11 == 5)
            plainRight.lowPass = INT32_MIN;
        xdsp::FxOutputChannel vectorLeft = plainLeft, vectorRight = plainRight;
        const int32_t drive = xdsp::decibelGain (noise.in (0, 180));
        const xdsp::FxOutputChannel::Settings s { drive, xdsp::decibelGain (noise.in (-120, 0)),
                                                  noise.in (0, 2) == 0 ? 0 : noise.in (0, 1 << 22),
                                                  coefficients[noise.in (0, 5)] };
        for (int b = 0; b < 4; ++b)
        {
            const int n = noise.in (0, 3) == 0 ? noise.in (0, 9) : noise.in (60, 300);
            auto left = noise.block (n), right = noise.block (n);
            auto vl = left, vr = right;
            xdsp::OutputKernels::scalar().outputStage (plainLeft, plainRight, left.data(), right.data(), n, s);
            avx2->outputStage (vectorLeft, vectorRight, vl.data(), vr.data(), n, s);
            ASSERT_EQ (left, vl) << "trial " << trial << " block " << b;
            ASSERT_EQ (right, vr) << "trial " << trial << " block " << b;
            ASSERT_TRUE (sameChannel (plainLeft, vectorLeft) && sameChannel (plainRight, vectorRight)) << trial;
        }
    }
}

// Quiet blocks keep the limiter's gain steady (the fast path), loud ones pull it down and let
// it recover; the limiter switches on and off, the pre-gain and ceiling change.
TEST (OutputKernels, Avx2LimiterMatchesPlain)
{
    const xdsp::OutputKernels* avx2 = xdsp::OutputKernels::avx2();
    if (avx2 == nullptr)
        GTEST_SKIP() << "no AVX2 on this processor";
    Noise noise (11);
    for (int trial = 0; trial < 200; ++trial)
    {
        xdsp::FxLimiter plain, vector;
        for (int b = 0; b < 12; ++b)
        {
            const xdsp::FxLimiter::Settings s { noise.in (0, 2) == 0 ? xdsp::decibelGain (noise.in (1, 120)) : kUnity,
                                                xdsp::decibelGain (noise.in (-120, 0)),
                                                (1 << 30) / noise.in (1, 24000) };
            const bool on = noise.in (0, 4) != 0;
            const int n = noise.in (0, 3) == 0 ? noise.in (0, 40) : noise.in (41, 600);
            auto left = noise.block (n), right = noise.block (n);
            if (noise.in (0, 1) == 0)
                for (auto* channel : { &left, &right })
                    for (auto& x : *channel)
                        x /= 8;  // mostly below the ceiling
            auto vl = left, vr = right;
            xdsp::OutputKernels::scalar().limit (plain, left.data(), right.data(), n, s, on);
            avx2->limit (vector, vl.data(), vr.data(), n, s, on);
            ASSERT_EQ (left, vl) << "trial " << trial << " block " << b;
            ASSERT_EQ (right, vr) << "trial " << trial << " block " << b;
            ASSERT_TRUE (sameLimiter (plain, vector)) << "trial " << trial << " block " << b;
        }
    }
}

// Delay times short and long (the fast path needs at least a chunk), gliding or settled,
// ping-pong or not, with and without mix, through lines small enough that chunks wrap
// often, and silent blocks into lines that hold echoes or none.
TEST (OutputKernels, Avx2DelayMatchesPlain)
{
    const xdsp::DelayKernels* avx2 = xdsp::DelayKernels::avx2();
    if (avx2 == nullptr)
        GTEST_SKIP() << "no AVX2 on this processor";
    Noise noise (5);
    for (int trial = 0; trial < 120; ++trial)
    {
        xdsp::FxDelay plain;
        const size_t size = trial % 3 == 0 ? 300 : 5000;
        plain.left.resize (size);
        plain.right.resize (size);
        xdsp::FxDelay vector = plain;
        const int64_t longest = static_cast<int64_t> (plain.left.mask) - 3;
        for (int b = 0; b < 30; ++b)
        {
            const int64_t samples = noise.in (0, 3) == 0 ? noise.in (1, 80) : noise.in (64, static_cast<int32_t> (longest));
            const xdsp::FxDelay::Settings s {
                static_cast<int32_t> (std::min (samples, longest) * 256 + (b < 20 ? 0 : noise.in (0, 255))),
                noise.in (0, 1) == 0 ? 0 : noise.in (0, 1024),
                noise.in (0, 31129),
                noise.in (0, 3) == 0 ? -1 : noise.in (0, 1 << 30),
                noise.in (0, 1) == 0,
            };
            if (plain.smoothedTime == 0 || noise.in (0, 5) == 0)
                plain.smoothedTime = vector.smoothedTime = s.target;  // settled at once
            const int n = noise.in (0, 4) == 0 ? noise.in (0, 10) : noise.in (60, 400);
            const bool silent = noise.in (0, 3) == 0;
            auto left = silent ? std::vector<int32_t> (static_cast<size_t> (n)) : noise.block (n);
            auto right = silent ? std::vector<int32_t> (static_cast<size_t> (n)) : noise.block (n);
            auto vl = left, vr = right;
            xdsp::DelayKernels::scalar().run (plain, left.data(), right.data(), n, s, silent);
            avx2->run (vector, vl.data(), vr.data(), n, s, silent);
            const std::string where = "trial " + std::to_string (trial) + " block " + std::to_string (b);
            ASSERT_EQ (left, vl) << where;
            ASSERT_EQ (right, vr) << where;
            ASSERT_EQ (plain.left.data, vector.left.data) << where;
            ASSERT_EQ (plain.right.data, vector.right.data) << where;
            ASSERT_EQ (plain.left.counter, vector.left.counter) << where;
            ASSERT_EQ (plain.left.zeroRun, vector.left.zeroRun) << where;
            ASSERT_EQ (plain.right.zeroRun, vector.right.zeroRun) << where;
            ASSERT_EQ (plain.dampLeft, vector.dampLeft) << where;
            ASSERT_EQ (plain.dampRight, vector.dampRight) << where;
            ASSERT_EQ (plain.smoothedTime, vector.smoothedTime) << where;
        }
    }
}

// The chain from the shelves (or the delay) to the output stage in one pass against its
// stages in turn: with and without an unheard delay (lines small enough that chunks wrap
// often, delay times around a chunk, now and then a mix that sends it to the stages in
// turn), with and without the chorus's rings, the tube's term on and off, states and
// settings outside what the AVX2 stages rest on, blocks of every length; half the trials
// carry the same samples in both channels (a centred mono sound) until one block where a
// single sample differs, after which the states differ too.
TEST (OutputKernels, Avx2ChainsMatchTheirStagesInTurn)
{
    const xdsp::OutputKernels* avx2 = xdsp::OutputKernels::avx2();
    if (avx2 == nullptr)
        GTEST_SKIP() << "no AVX2 on this processor";
    const auto tables = std::make_unique<xdsp::DspTables>();
    Noise noise (17);
    for (int trial = 0; trial < 150; ++trial)
    {
        const bool shelved = trial % 4 != 3, withDelay = trial % 3 != 0, withRings = trial % 2 == 0;
        const bool mono = (trial / 4) % 2 == 0;
        xdsp::FxShelf plainShelves[4], vectorShelves[4];
        xdsp::FxShelf* const plainShelf[4] = { &plainShelves[0], &plainShelves[1], &plainShelves[2], &plainShelves[3] };
        xdsp::FxShelf* const vectorShelf[4] = { &vectorShelves[0], &vectorShelves[1], &vectorShelves[2], &vectorShelves[3] };
        xdsp::FxDelay plainDelay;
        plainDelay.left.resize (trial % 5 == 0 ? 200 : 3000);
        plainDelay.right.resize (plainDelay.left.data.size());
        xdsp::FxDelay vectorDelay = plainDelay;
        xdsp::FxRing plainRings[2], vectorRings[2];
        for (auto* r : { &plainRings[0], &plainRings[1] })
            r->resize (500);
        vectorRings[0] = plainRings[0];
        vectorRings[1] = plainRings[1];
        xdsp::FxOutputChannel plainLeft, plainRight;
        if (trial % 13 == 4)
            plainLeft.accumulator = int64_t { 1 } << 45;
        xdsp::FxOutputChannel vectorLeft = plainLeft, vectorRight = plainRight;
        const xdsp::ShelfCoefficients& body = tables->lowShelfTable()[noise.in (0, xdsp::kShelfRecords - 1)];
        const xdsp::ShelfCoefficients& air = tables->highShelfTable()[noise.in (0, xdsp::kShelfRecords - 1)];
        const int64_t longest = static_cast<int64_t> (plainDelay.left.mask) - 3;
        const int32_t target = static_cast<int32_t> (std::min<int64_t> (noise.in (60, 200), longest) * 256);
        plainDelay.smoothedTime = vectorDelay.smoothedTime = target;
        for (int b = 0; b < 8; ++b)
        {
            const xdsp::FxDelay::Settings ds { target, noise.in (0, 9) == 0 ? 100 : 0, noise.in (0, 31129),
                                               tables->onePoleCoefficient (noise.in (1500, 18000)), noise.in (0, 1) == 0 };
            const int32_t coefficients[] = { tables->onePoleCoefficient (19200), 1 << 20, 1 << 30, (1 << 30) + 1 };
            const xdsp::FxOutputChannel::Settings s { xdsp::decibelGain (noise.in (0, 180)),
                                                      xdsp::decibelGain (noise.in (-120, 0)),
                                                      noise.in (0, 2) == 0 ? 0 : noise.in (0, 1 << 22),
                                                      coefficients[noise.in (0, 9) == 0 ? 3 : noise.in (0, 2)] };
            const int n = noise.in (0, 3) == 0 ? noise.in (0, 70) : noise.in (100, 700);
            auto left = noise.block (n), right = noise.block (n);
            for (auto* channel : { &left, &right })
                for (auto& x : *channel)
                    x /= 4;
            if (mono)
            {
                right = left;
                if (b == 5 && n > 0)
                    right[static_cast<size_t> (noise.in (0, n - 1))] += 1;
            }
            auto vl = left, vr = right;
            xdsp::FxRing* plainRingLeft = withRings ? &plainRings[0] : nullptr;
            xdsp::FxRing* plainRingRight = withRings ? &plainRings[1] : nullptr;
            xdsp::FxRing* vectorRingLeft = withRings ? &vectorRings[0] : nullptr;
            xdsp::FxRing* vectorRingRight = withRings ? &vectorRings[1] : nullptr;
            if (shelved)
            {
                xdsp::OutputKernels::scalar().shelvesThenOutputStage (plainShelf, body, air, plainRingLeft, plainRingRight,
                                                                       withDelay ? &plainDelay : nullptr, ds, plainLeft,
                                                                       plainRight, left.data(), right.data(), n, s);
                avx2->shelvesThenOutputStage (vectorShelf, body, air, vectorRingLeft, vectorRingRight,
                                              withDelay ? &vectorDelay : nullptr, ds, vectorLeft, vectorRight, vl.data(),
                                              vr.data(), n, s);
            }
            else
            {
                xdsp::OutputKernels::scalar().sendThenOutputStage (plainDelay, ds, plainLeft, plainRight, left.data(),
                                                                    right.data(), n, s);
                avx2->sendThenOutputStage (vectorDelay, ds, vectorLeft, vectorRight, vl.data(), vr.data(), n, s);
            }
            const std::string where = "trial " + std::to_string (trial) + " block " + std::to_string (b);
            ASSERT_EQ (left, vl) << where;
            ASSERT_EQ (right, vr) << where;
            ASSERT_TRUE (sameChannel (plainLeft, vectorLeft) && sameChannel (plainRight, vectorRight)) << where;
            for (int k = 0; k < 4; ++k)
                ASSERT_TRUE (plainShelves[k].x1 == vectorShelves[k].x1 && plainShelves[k].y1 == vectorShelves[k].y1
                             && plainShelves[k].x2 == vectorShelves[k].x2 && plainShelves[k].y2 == vectorShelves[k].y2
                             && plainShelves[k].error == vectorShelves[k].error)
                    << where;
            ASSERT_EQ (plainDelay.left.data, vectorDelay.left.data) << where;
            ASSERT_EQ (plainDelay.right.data, vectorDelay.right.data) << where;
            ASSERT_TRUE (plainDelay.left.counter == vectorDelay.left.counter && plainDelay.left.zeroRun == vectorDelay.left.zeroRun
                         && plainDelay.right.zeroRun == vectorDelay.right.zeroRun && plainDelay.dampLeft == vectorDelay.dampLeft
                         && plainDelay.dampRight == vectorDelay.dampRight)
                << where;
            for (int k = 0; k < 2; ++k)
                ASSERT_TRUE (plainRings[k].data == vectorRings[k].data && plainRings[k].counter == vectorRings[k].counter) << where;
        }
    }
}

// A block is silent until any one sample of either channel, wherever it lies, is not 0.
TEST (OutputKernels, SilenceIsEverySampleZero)
{
    for (const xdsp::OutputKernels* kernels : { &xdsp::OutputKernels::scalar(), xdsp::OutputKernels::avx2() })
    {
        if (kernels == nullptr)
            continue;
        for (int n : { 0, 1, 15, 16, 17, 64, 100, 512 })
        {
            std::vector<int32_t> left (static_cast<size_t> (n)), right (static_cast<size_t> (n));
            EXPECT_TRUE (kernels->silent (left.data(), right.data(), n)) << n;
            for (int at = 0; at < n; ++at)
                for (auto* channel : { &left, &right })
                {
                    (*channel)[static_cast<size_t> (at)] = at % 2 == 0 ? 1 : INT32_MIN;
                    ASSERT_FALSE (kernels->silent (left.data(), right.data(), n)) << n << " " << at;
                    (*channel)[static_cast<size_t> (at)] = 0;
                }
        }
    }
}
