#include "engine/voice/AnalogLayer.h"
#include "engine/base/VoiceRandom.h"

#include "engine/params/ExtendedParameters.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace
{
constexpr int32_t kOne = 1 << 24;
constexpr int32_t kKey60 = 60 * 1600; // pitch of key 60 in 1/16 cent

struct Fixture
{
    Fixture()
    {
        resetExtendedParameters (params.data());
        params[xparam::ASUB] = 0;
        params[xparam::ANOI] = 0;
    }

    // One render call of 8 samples at full level, mono mix, from the given phases. Returns
    // the left channel (the right one equals it at width 0 when both oscillators agree).
    std::array<int32_t, 8> render (int32_t pitch1, int32_t pitch2, int32_t colour, int32_t width = 0,
                                   int32_t levelStart = kOne, int32_t levelEnd = kOne)
    {
        std::array<int32_t, 8> left {}, right {};
        layer.render (left.data(), right.data(), params.data(), pitch1, pitch2, kKey60, levelStart, levelEnd, 32768,
                      colour, width, randomState, *tables);
        lastRight = right;
        return left;
    }

    std::unique_ptr<xdsp::DspTables> tables = std::make_unique<xdsp::DspTables>();
    std::array<int32_t, xparam::kNumRows> params {};
    AnalogLayer layer;
    uint32_t randomState = 12345;
    std::array<int32_t, 8> lastRight {};
};

// A pitch near key 60 whose increment is even, so half of it is exact.
int32_t evenIncrementPitch (const xdsp::DspTables& t, uint32_t& d)
{
    for (int32_t p = kKey60;; p += 13)
    {
        d = AnalogLayer::increment (p, t);
        if ((d & 1u) == 0)
            return p;
    }
}
} // namespace

// Away from every edge the waves are their plain shapes: at full level, width 0 and both
// oscillators in step, each output sample is y >> 1 of the oscillator value y.
TEST (AnalogLayer, PlainWaveValuesAwayFromEdges)
{
    struct Case
    {
        int32_t wave, colour, control2;
        uint32_t phase;
        int32_t expected; // oscillator value y of the first sample
        const char* what;
    };
    const uint32_t mid = 0x40000000u;
    const Case cases[] = {
        { 0, 0, 50, mid, static_cast<int32_t> (mid >> 7) - kOne, "saw ramp at a quarter cycle" },
        { 2, 0, 50, 0, 0, "triangle at phase 0" },
        { 2, 0, 50, 0x40000000u, -kOne, "triangle trough" },
        { 2, 0, 50, 0xC0000000u, kOne, "triangle peak" },
        { 2, kOne, 50, 0x20000000u, 0, "triangle -0.5 at gain 4 is -2.0, folded back to 0" },
        // Pulse at colour 100: 5 % high, mean removed; about 1.9 while high.
        { 1, kOne, 50, 0x01000000u, kOne - ((static_cast<int32_t> ((0x80000000u - 0x73333333u) >> 7)) - kOne), "narrow pulse high" },
    };
    for (const auto& c : cases)
    {
        Fixture f;
        f.params[xparam::AWAV] = c.wave;
        f.params[xparam::ACT2] = c.control2;
        f.layer.phase[0] = f.layer.phase[1] = c.phase;
        const auto out = f.render (6000, 6000, c.colour); // a very low pitch: no edge is near
        EXPECT_EQ (out[0], c.expected >> 1) << c.what;
        EXPECT_EQ (f.lastRight[0], c.expected >> 1) << c.what;
    }
}

// The pulse case of the spread rule: at colour 100 and width 0 each channel carries a + b,
// about 1.9, before the level; at width 256 each channel carries its own oscillator only.
TEST (AnalogLayer, WidthSpreadsTheOscillators)
{
    Fixture f;
    f.params[xparam::AWAV] = AnalogLayer::kPulse;
    f.layer.phase[0] = 0x01000000u; // oscillator 1 high
    f.layer.phase[1] = 0x40000000u; // oscillator 2 low
    const int32_t high = kOne - ((static_cast<int32_t> (0x0CCCCCCDu >> 7)) - kOne);
    const int32_t low = -kOne - ((static_cast<int32_t> (0x0CCCCCCDu >> 7)) - kOne);
    auto out = f.render (6000, 6000, kOne, 256);
    EXPECT_EQ (out[0], (high >> 1) >> 1);
    EXPECT_EQ (f.lastRight[0], (low >> 1) >> 1);

    Fixture g;
    g.params[xparam::AWAV] = AnalogLayer::kPulse;
    g.layer.phase[0] = g.layer.phase[1] = 0x01000000u;
    out = g.render (6000, 6000, kOne, 0);
    EXPECT_EQ (out[0], ((high >> 1) + (high >> 1)) >> 1);
    EXPECT_NEAR (((high >> 1) + (high >> 1)) / double (kOne), 1.9, 0.001);
}

// A sample half an increment before the saw's edge loses (1 - 0.5)^2 = 0.25, the one half an
// increment after it gains the same: the two-sample band-limited step.
TEST (AnalogLayer, SawEdgeIsBandLimited)
{
    Fixture f;
    uint32_t d = 0;
    const int32_t pitch = evenIncrementPitch (*f.tables, d);
    f.params[xparam::AWAV] = AnalogLayer::kSaw;
    f.layer.phase[0] = f.layer.phase[1] = 0u - d / 2;
    const auto out = f.render (pitch, pitch, 0);
    const uint32_t q0 = 0u - d / 2, q1 = d / 2;
    EXPECT_EQ (out[0], ((static_cast<int32_t> (q0 >> 7) - kOne) - (1 << 22)) >> 1);
    EXPECT_EQ (out[1], ((static_cast<int32_t> (q1 >> 7) - kOne) + (1 << 22)) >> 1);
    EXPECT_EQ (out[2], (static_cast<int32_t> ((q1 + d) >> 7) - kOne) >> 1) << "no correction two samples on";
}

// Which phases each wave moves, and by how much.
TEST (AnalogLayer, PhasesThatEachWaveAdvances)
{
    for (int wave = 0; wave <= 9; ++wave)
    {
        Fixture f;
        f.params[xparam::AWAV] = wave;
        f.render (kKey60 + 96, kKey60 - 96, kOne / 2);
        const uint32_t d1 = AnalogLayer::increment (kKey60 + 96, *f.tables);
        const uint32_t d2 = AnalogLayer::increment (kKey60 - 96, *f.tables);
        if (wave == AnalogLayer::kSuperSaw)
        {
            EXPECT_EQ (f.layer.phase[0], 0u);
            EXPECT_EQ (f.layer.phase[1], 0u);
            EXPECT_NE (f.layer.phase[4], 0u);
            EXPECT_EQ (f.layer.phase[7], 8u * d1) << "the middle saw plays pitch 1 itself";
        }
        else
        {
            EXPECT_EQ (f.layer.phase[0], 8u * d1) << wave;
            EXPECT_EQ (f.layer.phase[1], 8u * d2) << wave;
            for (int p = 4; p <= 10; ++p)
                EXPECT_EQ (f.layer.phase[p], 0u) << wave;
            const bool slaves = wave == AnalogLayer::kSync || wave == AnalogLayer::kCrossMod;
            EXPECT_EQ (f.layer.phase[2] != 0u, slaves) << wave;
        }
    }
}

// The sub oscillator runs one octave below the base pitch for type 0 and two for 1 and 2,
// whatever the oscillators' own detune.
TEST (AnalogLayer, SubOctaves)
{
    for (int type = 0; type <= 2; ++type)
    {
        Fixture f;
        f.params[xparam::ASTY] = type;
        f.render (kKey60 + 800, kKey60 - 800, 0);
        const int32_t subKey = type == 0 ? 48 : 36;
        EXPECT_EQ (f.layer.phase[11], 8u * static_cast<uint32_t> (f.tables->noteIncrementTable()[subKey * 128])) << type;
    }
}

TEST (AnalogLayer, SubTypeTwoIsAZeroMeanPulse)
{
    Fixture f;
    f.params[xparam::AWAV] = AnalogLayer::kSaw;
    f.params[xparam::ASTY] = 2;
    f.params[xparam::ASUB] = 100;
    f.layer.phase[0] = f.layer.phase[1] = 0x40000000u; // saw at -0.5 for both
    f.layer.phase[11] = 0x10000000u;                    // sub high (+1.5)
    const int32_t saw = static_cast<int32_t> (0x40000000u >> 7) - kOne;
    const auto out = f.render (6000, 6000, 0);
    const int64_t extra = (static_cast<int64_t> (0x1800000) * kOne >> 24) >> 1;
    EXPECT_EQ (out[0], static_cast<int32_t> (((saw >> 1) + (saw >> 1) + extra) >> 1));
}

// Sync with colour 0: slave and master share the pitch, so the slave restarts with the master.
TEST (AnalogLayer, SyncAtColourZeroRestartsWithTheMaster)
{
    Fixture f;
    f.params[xparam::AWAV] = AnalogLayer::kSync;
    const uint32_t d = AnalogLayer::increment (kKey60 + 2400, *f.tables);
    f.layer.phase[0] = 0u - 3u * d - 5u; // the master wraps on the fourth sample
    f.layer.phase[2] = 0x12345678u;
    f.render (kKey60 + 2400, kKey60 + 2400, 0);
    EXPECT_EQ (f.layer.phase[2], f.layer.phase[0]);
}

// X-Mod: Ring Mix 0 is the plain saw, 100 the ring product of saw and square.
TEST (AnalogLayer, CrossModMix)
{
    Fixture saw;
    saw.layer.phase[0] = saw.layer.phase[1] = 0x30000000u;
    const auto plain = saw.render (6000, 6000, 0);

    Fixture dry;
    dry.params[xparam::AWAV] = AnalogLayer::kCrossMod;
    dry.params[xparam::ACT2] = 0;
    dry.layer.phase[0] = dry.layer.phase[1] = 0x30000000u;
    EXPECT_EQ (dry.render (6000, 6000, kOne / 3), plain);

    Fixture ring;
    ring.params[xparam::AWAV] = AnalogLayer::kCrossMod;
    ring.params[xparam::ACT2] = 100;
    ring.layer.phase[0] = ring.layer.phase[1] = 0x30000000u;
    ring.layer.phase[2] = ring.layer.phase[3] = 0x90000000u; // modulator square low (-1)
    const auto out = ring.render (6000, 6000, 0);
    EXPECT_EQ (out[0], -plain[0]);
}

// Super Saw centres all seven saws on pitch 1; pitch 2 changes nothing.
TEST (AnalogLayer, SuperSawIgnoresPitchTwo)
{
    Fixture a, b;
    a.params[xparam::AWAV] = b.params[xparam::AWAV] = AnalogLayer::kSuperSaw;
    EXPECT_EQ (a.render (kKey60, kKey60 - 1600, kOne), b.render (kKey60, kKey60 + 3200, kOne));
}

// Noise draws once per sample even at level 0; the level glides to reach its end on the
// eighth sample.
TEST (AnalogLayer, NoiseDrawsAndLevelGlide)
{
    Fixture f;
    uint32_t expected = f.randomState;
    for (int i = 0; i < 8; ++i)
        nextVoiceRandom (expected);
    f.layer.phase[0] = f.layer.phase[1] = 0x40000000u;
    const auto out = f.render (6000, 6000, 0, 0, 0, kOne);
    EXPECT_EQ (f.randomState, expected);

    const int32_t saw = static_cast<int32_t> (0x40000000u >> 7) - kOne;
    EXPECT_EQ (out[0], static_cast<int32_t> (((static_cast<int64_t> (saw) * (kOne / 8)) >> 24) >> 1));
    const uint32_t d = AnalogLayer::increment (6000, *f.tables);
    const int32_t saw7 = static_cast<int32_t> ((0x40000000u + 7u * d) >> 7) - kOne;
    EXPECT_EQ (out[7], ((saw7 >> 1) + (saw7 >> 1)) >> 1) << "full level on the eighth sample";
}
