#include "tests/support/AliasedShare.h"
#include "tests/support/LevelContour.h"
#include "tests/support/Loudness.h"
#include "tests/support/ThirdOctaveCells.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

// The measures the factory test judges the sounds by, on signals whose answers are known.
namespace
{
constexpr double kRate = 48000.0;

std::vector<float> tone (double hz, double amplitude, double seconds, double phase = 0.0)
{
    std::vector<float> x (static_cast<size_t> (seconds * kRate));
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = static_cast<float> (amplitude * std::sin (2.0 * M_PI * hz * static_cast<double> (i) / kRate + phase));
    return x;
}

std::vector<float> plus (std::vector<float> a, const std::vector<float>& b)
{
    for (size_t i = 0; i < a.size(); ++i)
        a[i] += b[i];
    return a;
}
} // namespace

// At 48 kHz the K-weighting is the recommendation's table; a full-scale 997 Hz sine in one
// channel reads -3.01 LUFS, and the gate keeps silence out of the integrated loudness: after a
// second of the sine, only the blocks that reach into it count (7 whole, 3 in part).
TEST (FactoryMeasures, LoudnessAsBroadcastMetersReadIt)
{
    const auto shelf = loudness::shelfStage (kRate), highPass = loudness::highPassStage (kRate);
    EXPECT_NEAR (shelf.b0, 1.53512485958697, 1e-9);
    EXPECT_NEAR (shelf.b1, -2.69169618940638, 1e-9);
    EXPECT_NEAR (shelf.b2, 1.19839281085285, 1e-9);
    EXPECT_NEAR (shelf.a1, -1.69065929318241, 1e-9);
    EXPECT_NEAR (shelf.a2, 0.73248077421585, 1e-9);
    EXPECT_NEAR (highPass.a1, -1.99004745483398, 1e-9);
    EXPECT_NEAR (highPass.a2, 0.99007225036621, 1e-9);

    const auto sine = tone (997.0, 1.0, 3.0);
    const std::vector<float> silence (sine.size(), 0.0f);
    const loudness::Meter meter ({ sine, silence }, kRate);
    EXPECT_NEAR (meter.integrated(), -3.01, 0.05);
    EXPECT_NEAR (meter.maxMomentary(), -3.01, 0.05);

    auto withPause = tone (997.0, 1.0, 1.0);
    withPause.resize (static_cast<size_t> (4.0 * kRate), 0.0f);
    EXPECT_NEAR (loudness::Meter ({ withPause }, kRate).integrated(), -3.01 + 10.0 * std::log10 (8.5 / 10.0), 0.02);
}

// Two partials 3 Hz apart beat: at amplitudes 1 and 0.5 a held note falls 9.5 dB between
// the beats and comes back, at 1 and 0.9 far more; a note that only decays never comes back,
// and it counts as struck when it stays 20 dB down from 1 s on.
TEST (FactoryMeasures, DipsAreFallsThatComeBack)
{
    const auto dip = [] (const std::vector<float>& x) { return contour::deepestDip (contour::levels ({ &x }, kRate), 0.4, 3.0, 40.0); };
    const double beat = dip (plus (tone (440.0, 1.0, 3.5), tone (443.0, 0.5, 3.5)));  // 9.5 dB between 50 ms windows' edges
    EXPECT_GT (beat, 8.5);
    EXPECT_LT (beat, 9.6);
    EXPECT_GT (dip (plus (tone (440.0, 1.0, 3.5), tone (443.0, 0.9, 3.5))), 15.0);

    auto decaying = [] (double dbPerSecond) {
        auto x = tone (440.0, 1.0, 3.5);
        for (size_t i = 0; i < x.size(); ++i)
            x[i] *= static_cast<float> (std::pow (10.0, -dbPerSecond * static_cast<double> (i) / kRate / 20.0));
        return contour::levels ({ &x }, kRate);
    };
    EXPECT_LT (contour::deepestDip (decaying (10.0), 0.4, 3.0, 40.0), 0.01);
    EXPECT_FALSE (contour::diesAway (decaying (10.0), 1.0, 20.0));  // struck or plucked: back within 20 dB
    EXPECT_TRUE (contour::diesAway (decaying (40.0), 1.0, 20.0));
}

// After silence, a sine that starts at its zero crossing has no step; one that starts at its
// peak jumps by 25 dB more than it ever moves after.
TEST (FactoryMeasures, OnsetStepIsAJumpAtNoteOn)
{
    auto afterSilence = [] (std::vector<float> x) {
        x.insert (x.begin(), 100, 0.0f);
        return x;
    };
    EXPECT_NEAR (contour::onsetStep (afterSilence (tone (440.0, 0.5, 0.1)), kRate), 0.0, 0.1);
    EXPECT_NEAR (contour::onsetStep (afterSilence (tone (440.0, 0.5, 0.1, M_PI / 2.0)), kRate),
                 20.0 * std::log10 (kRate / (2.0 * M_PI * 440.0)), 0.1);
}

// A sound played softer unfolds the same; an octave higher it does not.
TEST (FactoryMeasures, CellsTellSoundsApartNotLevels)
{
    const auto a = cells::bandCells (tone (440.0, 0.5, 1.0), kRate);
    EXPECT_EQ (a.size(), 20u * cells::kBands);
    EXPECT_NEAR (cells::distance (a, cells::bandCells (tone (440.0, 0.125, 1.0), kRate)), 0.0, 1e-9);
    EXPECT_GT (cells::distance (a, cells::bandCells (tone (880.0, 0.5, 1.0), kRate)), 20.0);
}

// A line only the lower rate has counts by its share of the power; noise a few dB stronger
// does not.
TEST (FactoryMeasures, AliasingIsWhatOnlyTheLowerRateHas)
{
    const double binHz = kRate / 4096.0;
    uint32_t seed = 12345u;
    auto noise = [&seed] (double mean) {
        std::vector<double> bins (2049);
        for (auto& b : bins)
        {
            seed = seed * 1664525u + 1013904223u;
            b = -mean * std::log ((static_cast<double> (seed >> 8) + 0.5) / 16777216.0);  // exponential, as a bin of noise is
        }
        return bins;
    };
    const auto reference = noise (1.0);
    EXPECT_LT (spectrum::aliasedShareDb (noise (2.0), reference, binHz), -60.0);

    std::vector<double> partials (2049, 1e-9);
    for (const size_t k : { 200, 400, 600 })
        partials[k] = 1.0;
    auto folded = partials;
    folded[1500] = 0.03;  // a partial folded back, 20 dB below the three
    EXPECT_LT (spectrum::aliasedShareDb (partials, partials, binHz), -200.0);
    EXPECT_NEAR (spectrum::aliasedShareDb (folded, partials, binHz), -20.0, 0.1);
}
