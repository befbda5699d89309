#include "engine/effects/MasterEffects.h"
#include "engine/params/ExtendedParameters.h"
#include "tests/support/RenderChecksum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace
{
constexpr int32_t kUnity = 1 << 24;

struct Stereo
{
    std::vector<int32_t> left, right;

    explicit Stereo (size_t n) : left (n, 0), right (n, 0) {}
};

// A prepared chain with the default extended values. Heap-allocated: the effects and the
// table set are large.
struct Chain
{
    std::unique_ptr<xdsp::DspTables> tables = std::make_unique<xdsp::DspTables>();
    std::unique_ptr<xdsp::MasterEffects> fx = std::make_unique<xdsp::MasterEffects>();
    int32_t ext[xparam::kNumRows] {};
    int tempoBpm10 = 1200;
    int cutoffMilli = 1000, resonanceMilli = 0, outputGain = kUnity;
    int32_t tremoloGain = kUnity;
    int panPosition = 512;

    explicit Chain (int rate)
    {
        resetExtendedParameters (ext);
        fx->prepare (rate, *tables);
    }

    // Only the limiter at 0 dB: shelves flat, no drive (so the output stage is skipped).
    Chain& neutral()
    {
        ext[xparam::CBAS] = 24;
        ext[xparam::CTRB] = 24;
        ext[xparam::CDRV] = 0;
        ext[xparam::DLFB] = 0;
        ext[xparam::CLCL] = 0;
        return *this;
    }

    Chain& everythingOn()
    {
        ext[xparam::CHMX] = 50;
        ext[xparam::DLMX] = 40;
        ext[xparam::DLFB] = 60;
        ext[xparam::RVMX] = 30;
        ext[xparam::CWID] = 150;
        ext[xparam::CDRV] = 50;
        ext[xparam::CTUB] = 60;
        ext[xparam::CLGN] = 30;
        cutoffMilli = 600;
        resonanceMilli = 500;
        tremoloGain = kUnity * 3 / 4;
        panPosition = 300;
        return *this;
    }

    void run (Stereo& s, size_t from = 0, size_t count = SIZE_MAX, int blockSize = 512)
    {
        const size_t end = std::min (s.left.size(), count == SIZE_MAX ? s.left.size() : from + count);
        for (size_t i = from; i < end; i += static_cast<size_t> (blockSize))
        {
            const int n = static_cast<int> (std::min<size_t> (static_cast<size_t> (blockSize), end - i));
            fx->process (s.left.data() + i, s.right.data() + i, n, ext, tempoBpm10, cutoffMilli,
                         resonanceMilli, outputGain, tremoloGain, panPosition);
        }
    }

    // One second of silence: lets the limiter recover from the fade-in every new instance has.
    void warmUp (int rate)
    {
        Stereo silence (static_cast<size_t> (rate));
        run (silence);
    }
};

// Deterministic noise in -amplitude .. +amplitude.
struct Lcg
{
    uint32_t state = 12345;

    uint32_t next() noexcept { return state = state * 1664525u + 1013904223u; }

    int32_t noise (int32_t amplitude) noexcept
    {
        return static_cast<int32_t> ((static_cast<int64_t> (static_cast<int32_t> (next())) * amplitude) >> 31);
    }
};

size_t firstNonZero (const std::vector<int32_t>& v, size_t from = 0)
{
    for (size_t i = from; i < v.size(); ++i)
        if (v[i] != 0)
            return i;
    return SIZE_MAX;
}

double decibels (double ratio)
{
    return 20.0 * std::log10 (ratio);
}
} // namespace

TEST (MasterEffects, SilenceStaysSilent)
{
    for (int rate : { 44100, 96000 })
        for (bool allOn : { false, true })
        {
            Chain chain (rate);
            if (allOn)
                chain.everythingOn();
            Stereo s (static_cast<size_t> (rate));
            chain.run (s, 0, SIZE_MAX, 333);
            EXPECT_EQ (firstNonZero (s.left), SIZE_MAX) << rate << " " << allOn;
            EXPECT_EQ (firstNonZero (s.right), SIZE_MAX) << rate << " " << allOn;
        }
}

TEST (MasterEffects, OutputIsAlways32SamplesLate)
{
    // With the limiter on (and the output stage skipped) the output is the input times the
    // limiter's gain; with it off the output stage runs. Either way nothing leaves before the
    // look-ahead has passed.
    for (int rate : { 44100, 96000 })
        for (int limiter : { 1, 0 })
        {
            Chain chain (rate);
            chain.neutral();
            chain.ext[xparam::CLIM] = limiter;
            chain.warmUp (rate);

            constexpr size_t kAt = 1000;
            Stereo s (4096);
            Lcg lcg;
            for (size_t i = kAt; i < 2000; ++i)
            {
                s.left[i] = lcg.noise (kUnity / 4);
                s.right[i] = lcg.noise (kUnity / 4);
            }
            const Stereo input = s;
            chain.run (s, 0, SIZE_MAX, 100);

            EXPECT_EQ (firstNonZero (s.left), kAt + 32) << rate << " limiter " << limiter;
            EXPECT_EQ (firstNonZero (s.right), kAt + 32) << rate << " limiter " << limiter;
            EXPECT_EQ (xdsp::MasterEffects::kLatency, 32);
            if (limiter == 1)
                for (size_t i = kAt; i < 2000; ++i)
                {
                    ASSERT_NEAR (s.left[i + 32], input.left[i], std::abs (input.left[i]) / 1000 + 1) << i;
                    ASSERT_NEAR (s.right[i + 32], input.right[i], std::abs (input.right[i]) / 1000 + 1) << i;
                }
        }
}

TEST (MasterEffects, LimiterNeverExceedsItsCeiling)
{
    // +12 dB pre-gain into a -6 dB ceiling, with and without drive, and the limiter switched
    // off and on again while loud material is in flight.
    for (int drive : { 0, 60 })
    {
        Chain chain (48000);
        chain.ext[xparam::CLGN] = 120;
        chain.ext[xparam::CLCL] = -60;
        chain.ext[xparam::CDRV] = drive;
        chain.warmUp (48000);
        const int32_t ceiling = xdsp::decibelGain (-60);

        Stereo s (48000);
        Lcg lcg;
        for (size_t i = 0; i < s.left.size(); ++i)
        {
            const int32_t amplitude = (i / 3000) % 2 ? kUnity * 4 : kUnity / 8; // bursts
            s.left[i] = lcg.noise (amplitude);
            s.right[i] = i % 977 == 0 ? std::numeric_limits<int32_t>::max() : lcg.noise (amplitude);
        }
        chain.run (s, 0, 20000);
        chain.ext[xparam::CLIM] = 0;
        chain.run (s, 20000, 200, 50);
        chain.ext[xparam::CLIM] = 1;
        chain.run (s, 20200);

        for (size_t i = 0; i < s.left.size(); ++i)
        {
            if (i >= 20000 + 32 && i < 20200 + 32)
            {
                // Off: the output stage alone bounds the level (soft clip, DC blocker overshoot).
                ASSERT_LE (std::abs (s.left[i]), 2 * kUnity) << i;
                continue;
            }
            ASSERT_LE (std::abs (s.left[i]), ceiling) << "drive " << drive << " sample " << i;
            ASSERT_LE (std::abs (s.right[i]), ceiling) << "drive " << drive << " sample " << i;
        }
    }
}

TEST (MasterEffects, DelayTimes)
{
    struct Case
    {
        int rate;
        int32_t sync;
        int32_t timeMs;
        int tempoBpm10;
        int64_t samples;
    };
    const Case cases[] = {
        { 48000, 8, 375, 1200, 24000 },  // "1/4" at 120 BPM
        { 48000, 8, 375, 0, 18000 },     // no tempo: DLTM whatever DLSY says
        { 48000, 0, 375, 1200, 18000 },  // "Free"
        { 44100, 1, 375, 1200, 2756 },   // "1/32": 125 * 44100 * 600 / 1200000, truncated
        { 44100, 4, 375, 900, 9790 },    // "1/8 T" at 90 BPM: 333 thousandths of a beat
        { 48000, 10, 375, 1200, 0 },     // rows 10 and 11 of the table hold 0
        { 48000, 12, 375, 1200, 0 },     // beyond the table: read as row 11
        { 48000, 1000000, 375, 1200, 0 },
        { 48000, -4, 375, 1200, 18000 }, // below: "Free"
    };
    for (const Case& c : cases)
        EXPECT_EQ (xdsp::MasterEffects::delayTimeSamples (c.rate, c.sync, c.timeMs, c.tempoBpm10), c.samples)
            << c.rate << " " << c.sync << " " << c.tempoBpm10;
}

TEST (MasterEffects, EchoLandsExactlyOnTheDelayTime)
{
    // The echo is what a run with the delay adds to a run without it.
    struct Case
    {
        int rate;
        int32_t sync;
        int tempoBpm10;
        size_t echoAt; // samples after the input
    };
    const Case cases[] = {
        { 48000, 8, 1200, 24000 },   // "1/4" at 120 BPM
        { 48000, 10, 1200, 1 },      // the shortest delay is one sample
        { 48000, 9, 100, 131071 - 3 }, // "1/2" at 10 BPM is longer than the ring: ring size minus 3
    };
    for (const Case& c : cases)
    {
        constexpr size_t kAt = 100;
        const size_t n = kAt + c.echoAt + 2000;
        Stereo dry (n), wet (n);
        dry.left[kAt] = wet.left[kAt] = kUnity / 2;
        dry.right[kAt] = wet.right[kAt] = kUnity / 4;

        Chain withoutDelay (c.rate), withDelay (c.rate);
        for (Chain* chain : { &withoutDelay, &withDelay })
        {
            chain->neutral();
            chain->tempoBpm10 = c.tempoBpm10;
            chain->ext[xparam::DLSY] = c.sync;
            chain->ext[xparam::DLPP] = 0;
            chain->warmUp (c.rate);
        }
        withDelay.ext[xparam::DLMX] = 100;
        withoutDelay.run (dry);
        withDelay.run (wet);

        std::vector<int32_t> echo (n);
        for (size_t i = 0; i < n; ++i)
            echo[i] = wet.left[i] - dry.left[i];
        EXPECT_EQ (firstNonZero (echo), kAt + 32 + c.echoAt) << c.sync << " at " << c.tempoBpm10;
    }
}

TEST (MasterEffects, DelayLineRunsWhileItsMixIsZero)
{
    // Mix 0 with feedback keeps the echoes; raising the mix later plays those already stored,
    // exactly as if the mix had been up all along (once the limiter's ring has turned over).
    constexpr int kRate = 44100;
    const size_t n = 3 * 16537 + 4000; // DLTM 375 ms is 16537 samples at 44.1 kHz
    Stereo a (n), b (n);
    a.left[10] = b.left[10] = kUnity / 2;
    Chain mixLater (kRate), mixAlways (kRate);
    for (Chain* chain : { &mixLater, &mixAlways })
    {
        chain->neutral();
        chain->ext[xparam::DLFB] = 50;
        chain->ext[xparam::DLPP] = 0;
        chain->warmUp (kRate);
    }
    mixAlways.ext[xparam::DLMX] = 100;
    mixLater.ext[xparam::DLMX] = 0;
    const size_t switchAt = 20000; // after the first echo, before the second
    mixLater.run (a, 0, switchAt);
    mixLater.ext[xparam::DLMX] = 100;
    mixLater.run (a, switchAt);
    mixAlways.run (b);
    for (size_t i = switchAt + 32; i < n; ++i)
        ASSERT_EQ (a.left[i], b.left[i]) << i;
    EXPECT_NE (firstNonZero (a.left, switchAt + 32), SIZE_MAX);
}

TEST (MasterEffects, ChorusSweepRunsWhileOff)
{
    // A chorus that was off continues exactly like one that ran at mix 0.
    const auto tables = std::make_unique<xdsp::DspTables>();
    xdsp::FxChorus off, silent;
    for (xdsp::FxChorus* c : { &off, &silent })
    {
        c->left.resize (44100 / 20 + 8);
        c->right.resize (44100 / 20 + 8);
    }
    xdsp::FxChorus::Settings on { true, 256, static_cast<uint32_t> (tables->lfoRateTable()[90]),
                                  int64_t { 44100 } * 7 * 65536 / 1000, 50 * ((int64_t { 44100 } * 3 * (1 << 17)) / 1000) / 100 };
    xdsp::FxChorus::Settings offSettings = on;
    offSettings.on = false;
    xdsp::FxChorus::Settings mixZero = on;
    mixZero.mix = 0;

    Lcg lcg;
    Stereo x (6000);
    for (size_t i = 0; i < x.left.size(); ++i)
    {
        x.left[i] = lcg.noise (kUnity / 2);
        x.right[i] = lcg.noise (kUnity / 2);
    }
    Stereo y = x;
    off.process (x.left.data(), x.right.data(), 3000, offSettings, false);
    silent.process (y.left.data(), y.right.data(), 3000, mixZero, false);
    EXPECT_EQ (off.phase, silent.phase);
    EXPECT_EQ (x.left, y.left); // mix 0 passes the input
    off.process (x.left.data() + 3000, x.right.data() + 3000, 3000, on, false);
    silent.process (y.left.data() + 3000, y.right.data() + 3000, 3000, on, false);
    EXPECT_EQ (x.left, y.left);
    EXPECT_EQ (x.right, y.right);
}

TEST (MasterEffects, ShelvesReachTheirGains)
{
    // Body at DC and Air at the Nyquist frequency reach their full shelf gains: the defaults
    // give +3.0 dB and -0.5 dB; 24 is flat.
    struct Case
    {
        int32_t body, air;
        bool alternating; // Nyquist instead of DC
        double expectedDb;
    };
    const Case cases[] = {
        { 30, 24, false, 3.0 },
        { 24, 23, true, -0.5 },
        { 48, 24, false, 12.0 },
        { 24, 0, true, -12.0 },
        { 24, 24, false, 0.0 },
        { 24, 24, true, 0.0 },
    };
    for (const Case& c : cases)
    {
        Chain chain (44100);
        chain.neutral();
        chain.ext[xparam::CBAS] = c.body;
        chain.ext[xparam::CTRB] = c.air;
        chain.warmUp (44100);
        constexpr int32_t kLevel = kUnity / 16;
        Stereo s (44100);
        for (size_t i = 0; i < s.left.size(); ++i)
            s.left[i] = s.right[i] = c.alternating && (i & 1) ? -kLevel : kLevel;
        chain.run (s);
        const double measured = decibels (std::abs (s.left.back()) / static_cast<double> (kLevel));
        EXPECT_NEAR (measured, c.expectedDb, 0.02) << c.body << " " << c.air;
    }
}

// A tail through a shelf leaves its samples at 0 but a rounding error carried for good: the
// shelf then counts as at rest (the chain passes it by in silence), and running it on
// silence indeed changes nothing.
TEST (MasterEffects, ShelfLeftWithACarriedErrorRests)
{
    const auto tables = std::make_unique<xdsp::DspTables>();
    for (const auto* record : { &tables->lowShelfTable()[30], &tables->highShelfTable()[23], &tables->lowShelfTable()[0] })
    {
        xdsp::FxShelf shelf;
        Lcg lcg;
        for (int i = 0; i < 2000; ++i)
            shelf.process (lcg.noise (kUnity / 4), *record);
        int i = 0;
        for (; i < 44100 && ! shelf.atRest(); ++i)
            shelf.process (0, *record);
        ASSERT_TRUE (shelf.atRest());
        EXPECT_NE (shelf.error, 0);  // the case the rest test must let through
        const xdsp::FxShelf before = shelf;
        for (int k = 0; k < 100; ++k)
            ASSERT_EQ (shelf.process (0, *record), 0);
        EXPECT_EQ (shelf.error, before.error);
        EXPECT_TRUE (shelf.atRest());
    }
}

// A sound's tail, then silence: every stage comes back to exactly 0 and the whole chain to
// rest (each stage passed by, the reverb too), and stays there, within a bounded time. With
// its roundings all down, the output stage's low-pass, the delay's loop, the reverb's lines
// and the global filter each kept a small value for ever, and with it the chain running.
TEST (MasterEffects, ATailDiesAwayToExactZerosAndTheChainRests)
{
    struct Case
    {
        const char* name;
        void (*setUp) (Chain&);
        double withinSeconds;
    };
    const Case cases[] = {
        { "defaults", [] (Chain&) {}, 10.0 },
        { "delay heard, stereo, undamped", [] (Chain& c) {
              c.ext[xparam::DLMX] = 50;
              c.ext[xparam::DLFB] = 80;
              c.ext[xparam::DLPP] = 0;
              c.ext[xparam::DLDP] = 0;
          }, 35.0 },
        { "large reverb", [] (Chain& c) { c.ext[xparam::RVMX] = 60; c.ext[xparam::RVSZ] = 100; }, 20.0 },
        { "everything on", [] (Chain& c) { c.everythingOn(); }, 20.0 },
        { "resonant global filter", [] (Chain& c) { c.cutoffMilli = 700; c.resonanceMilli = 1000; }, 10.0 },
        { "low global filter", [] (Chain& c) { c.cutoffMilli = 0; }, 10.0 },
    };
    constexpr int kRate = 48000;
    constexpr int kBlock = 512;
    for (const Case& c : cases)
        for (const double tone : { 0.011, 0.014 })  // tails that end on either side of 0
        {
            Chain chain (kRate);
            c.setUp (chain);
            Stereo sound (kRate / 2);
            for (size_t i = 0; i < sound.left.size(); ++i)
            {
                const double envelope = std::exp (-static_cast<double> (i) / 3000.0) * 0.3 * kUnity;
                sound.left[i] = static_cast<int32_t> (envelope * std::sin (tone * static_cast<double> (i)));
                sound.right[i] = static_cast<int32_t> (envelope * std::sin (1.3 * tone * static_cast<double> (i) + 1.0));
            }
            chain.run (sound);

            const int limit = static_cast<int> (c.withinSeconds * kRate / kBlock);
            const int after = kRate / kBlock;  // it stays so for a second more
            int restedFrom = -1;
            Stereo block (kBlock);
            for (int b = 0; b < limit + after && (restedFrom < 0 || b < restedFrom + after); ++b)
            {
                std::fill (block.left.begin(), block.left.end(), 0);
                std::fill (block.right.begin(), block.right.end(), 0);
                const bool silent = chain.fx->process (block.left.data(), block.right.data(), kBlock, chain.ext,
                                                       chain.tempoBpm10, chain.cutoffMilli, chain.resonanceMilli,
                                                       chain.outputGain, chain.tremoloGain, chain.panPosition);
                const bool rests = silent && chain.fx->restedLastBlock() && firstNonZero (block.left) == SIZE_MAX
                                   && firstNonZero (block.right) == SIZE_MAX;
                if (restedFrom >= 0)
                    ASSERT_TRUE (rests) << c.name << " " << tone << ": left rest at block " << b;
                else if (rests)
                    restedFrom = b;
            }
            ASSERT_GE (restedFrom, 0) << c.name << " " << tone << ": still not at rest after " << c.withinSeconds << " s";
        }
}

// A reverb passed by while it rests (its lines all zeros) plays the next sound exactly as one
// run through every silent sample.
TEST (MasterEffects, ReverbPassedByAtRestPlaysOnAsIfRun)
{
    constexpr int kRate = 44100;
    const xdsp::FxReverb::Settings settings { 28443, 5898, 26870, 19660, 0, 30310, 661 };
    xdsp::FxReverb run, passed;
    run.prepare (kRate);
    passed.prepare (kRate);
    EXPECT_TRUE (passed.restsOnSilence());
    Lcg lcg;
    int passedBlocks = 0;
    for (int b = 0; b < 20 * kRate / 256; ++b)
    {
        const bool sound = b < 40 || b > 16 * kRate / 256;
        Stereo x (256);
        if (sound)
            for (size_t i = 0; i < 256; ++i)
            {
                x.left[i] = lcg.noise (kUnity / 4);
                x.right[i] = lcg.noise (kUnity / 4);
            }
        Stereo y = x;
        run.process (x.left.data(), x.right.data(), 256, settings);
        if (! sound && passed.restsOnSilence())
        {
            passed.passSilence (256);
            ++passedBlocks;
        }
        else
            passed.process (y.left.data(), y.right.data(), 256, settings);
        ASSERT_EQ (x.left, y.left) << "block " << b;
        ASSERT_EQ (x.right, y.right) << "block " << b;
    }
    EXPECT_GT (passedBlocks, kRate / 256);  // it came to rest within the silence
}

TEST (MasterEffects, WidthSetsTheSideSignal)
{
    struct Case
    {
        int32_t width;
        double sideFactor;
    };
    for (const Case& c : { Case { 0, 0.0 }, Case { 200, 2.0 }, Case { 50, 0.5 } })
    {
        Chain chain (44100);
        chain.neutral();
        chain.ext[xparam::CWID] = c.width;
        chain.warmUp (44100);
        Stereo s (2000);
        Lcg lcg;
        for (size_t i = 0; i < s.left.size(); ++i)
        {
            s.left[i] = lcg.noise (kUnity / 8);
            s.right[i] = lcg.noise (kUnity / 8);
        }
        const Stereo input = s;
        chain.run (s);
        for (size_t i = 0; i + 32 < s.left.size(); ++i)
        {
            const double side = (s.left[i + 32] - s.right[i + 32]) / 2.0;
            const double inputSide = (input.left[i] - input.right[i]) / 2.0;
            ASSERT_NEAR (side, inputSide * c.sideFactor, std::abs (inputSide) / 500 + 2) << c.width << " " << i;
            if (c.width == 0)
            {
                ASSERT_EQ (s.left[i + 32], s.right[i + 32]) << i;
            }
        }
    }
}

TEST (MasterEffects, GlobalFilterRunsOnlyBelowFullCutoff)
{
    // At cutoffMilli 1000 the filter is skipped, so resonance changes nothing; at 999 it runs.
    auto render = [] (int cutoff, int resonance) {
        Chain chain (44100);
        chain.neutral();
        chain.cutoffMilli = cutoff;
        chain.resonanceMilli = resonance;
        Stereo s (4000);
        Lcg lcg;
        for (size_t i = 0; i < s.left.size(); ++i)
            s.left[i] = s.right[i] = lcg.noise (kUnity / 4);
        chain.run (s);
        return s.left;
    };
    EXPECT_EQ (render (1000, 0), render (1000, 1000));
    EXPECT_NE (render (1000, 0), render (999, 0));
    EXPECT_NE (render (999, 0), render (999, 1000));
}

TEST (MasterEffects, HostControlsAreClampedAndNaNSafe)
{
    // The float controls as they may arrive from a host or a stored state.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float cutoff, resonance, gain;     // as received
        float cutoffAs, resonanceAs, gainAs; // what they must play as
    };
    const Case cases[] = {
        { nan, nan, nan, 1.0f, 0.0f, 1.0f },
        { 0.5f, 7.0f, 3.0f, 0.5f, 1.0f, 1.0f },
        { -2.0f, -1.0f, -1.0f, 0.0f, 0.0f, 0.0f },
        { std::numeric_limits<float>::infinity(), 0.3f, 0.5f, 1.0f, 0.3f, 0.5f },
    };
    for (const Case& c : cases)
    {
        Stereo played (3000), expected (3000);
        Lcg lcg;
        for (size_t i = 0; i < played.left.size(); ++i)
            played.left[i] = played.right[i] = expected.left[i] = expected.right[i] = lcg.noise (kUnity / 2);

        Chain a (44100), b (44100);
        for (size_t i = 0; i < played.left.size(); i += 500)
        {
            a.fx->process (played.left.data() + i, played.right.data() + i, 500, a.ext, 1200, c.cutoff,
                           c.resonance, c.gain, kUnity, 512);
            b.fx->process (expected.left.data() + i, expected.right.data() + i, 500, b.ext, 1200, c.cutoffAs,
                           c.resonanceAs, c.gainAs, kUnity, 512);
        }
        EXPECT_EQ (played.left, expected.left) << c.cutoff << " " << c.resonance << " " << c.gain;
    }
}

TEST (MasterEffects, GarbageSettingsStayBounded)
{
    // Any value in any row, extreme samples and tempos, odd rates and block sizes: under the
    // sanitizers nothing may overflow, and the output stays within the output stage's reach.
    Lcg lcg;
    for (int rate : { 1, 8000, 44100, 192000 })
    {
        Chain chain (rate);
        for (int round = 0; round < 12; ++round)
        {
            for (int row = 0; row < xparam::kNumRows; ++row)
                chain.ext[row] = round % 3 == 0 ? static_cast<int32_t> (lcg.next())
                                                : getExtendedParameterInfo (row).minValue
                                                      + static_cast<int32_t> (lcg.next() % static_cast<uint32_t> (getExtendedParameterInfo (row).maxValue - getExtendedParameterInfo (row).minValue + 1));
            chain.tempoBpm10 = static_cast<int32_t> (lcg.next());
            chain.cutoffMilli = static_cast<int32_t> (lcg.next());
            chain.resonanceMilli = static_cast<int32_t> (lcg.next());
            chain.outputGain = static_cast<int32_t> (lcg.next());
            chain.tremoloGain = static_cast<int32_t> (lcg.next());
            chain.panPosition = static_cast<int32_t> (lcg.next());
            Stereo s (1500);
            for (size_t i = 0; i < s.left.size(); ++i)
            {
                s.left[i] = static_cast<int32_t> (lcg.next());
                s.right[i] = i % 7 == 0 ? std::numeric_limits<int32_t>::min() : static_cast<int32_t> (lcg.next());
            }
            chain.run (s, 0, SIZE_MAX, static_cast<int> (1 + lcg.next() % 700));
            for (size_t i = 0; i < s.left.size(); ++i)
            {
                ASSERT_LE (std::abs (static_cast<int64_t> (s.left[i])), 4 * kUnity) << rate << " " << round << " " << i;
                ASSERT_LE (std::abs (static_cast<int64_t> (s.right[i])), 4 * kUnity) << rate << " " << round << " " << i;
            }
        }
    }
}

TEST (MasterEffects, DoesNothingBeforePrepare)
{
    xdsp::MasterEffects fx;
    int32_t ext[xparam::kNumRows];
    resetExtendedParameters (ext);
    int32_t left[4] = { 1, 2, 3, 4 }, right[4] = { 5, 6, 7, 8 };
    fx.process (left, right, 4, ext, 1200, 1000, 0, kUnity, kUnity, 512);
    EXPECT_EQ (left[3], 4);
    EXPECT_EQ (right[0], 5);
}

// Checksums of the whole chain over sound, a long silence and sound again, with effects
// switched on and off along the way (in the silence and in the sound) and blocks of
// changing sizes. Recorded once: any change to the chain's arithmetic or to what it keeps
// running while an effect is off shows as a changed number.
TEST (MasterEffects, GoldenRenders)
{
    struct Change
    {
        double atSeconds;
        void (*apply) (Chain&);
    };
    struct Case
    {
        const char* name;
        uint64_t expected;
        int rate;
        void (*setUp) (Chain&);
        std::vector<Change> changes;
        double soundFrom = 0.0;  // silence before it
    };
    const Case cases[] = {
        { "defaults", 0x2CC2335BEFB77230ull, 44100, [] (Chain&) {}, {} },
        { "everything on", 0x136644C08AB20B46ull, 48000, [] (Chain& c) { c.everythingOn(); }, {} },
        { "switched on in silence and in sound", 0x217F8AC93EBC2E94ull, 96000, [] (Chain&) {},
          { { 1.0, [] (Chain& c) { c.ext[xparam::CHMX] = 40; c.ext[xparam::DLMX] = 50; } },
            { 3.6, [] (Chain& c) {
                  c.ext[xparam::RVMX] = 40;
                  c.ext[xparam::CWID] = 60;
                  c.ext[xparam::CLIM] = 0;
                  c.ext[xparam::CDRV] = 0;
                  c.ext[xparam::CBAS] = 24;
                  c.cutoffMilli = 500;
                  c.resonanceMilli = 300;
              } },
            { 3.8, [] (Chain& c) { c.ext[xparam::CLIM] = 1; c.ext[xparam::CHMX] = 0; } } } },
        { "neutral, then delay and movement", 0x4DAEEB4B98048D59ull, 44100, [] (Chain& c) { c.neutral(); },
          { { 0.2, [] (Chain& c) { c.tremoloGain = kUnity / 2; c.panPosition = 700; } },
            { 2.0, [] (Chain& c) { c.ext[xparam::DLFB] = 50; c.ext[xparam::DLMX] = 30; c.ext[xparam::CTRB] = 40; } },
            { 3.7, [] (Chain& c) { c.ext[xparam::DLFB] = 0; c.ext[xparam::CDRV] = 80; c.tremoloGain = kUnity; } } } },
        { "defaults from a silent start", 0xE482F9687009E162ull, 44100, [] (Chain&) {}, {}, 0.3 },
        { "everything switched on while silent from the start", 0xB901ADA1A2B6C88Bull, 48000, [] (Chain&) {},
          { { 1.0, [] (Chain& c) { c.everythingOn(); } } }, 0.3 },
    };
    const int blockSizes[] = { 512, 64, 1, 300, 37 };
    for (const auto& c : cases)
    {
        Chain chain (c.rate);
        c.setUp (chain);
        // Sound until 0.3 s (from soundFrom), silence until 3.5 s, sound until 4 s.
        const auto n = static_cast<size_t> (4 * c.rate);
        Stereo s (n);
        Lcg lcg;
        for (size_t i = 0; i < n; ++i)
        {
            if (i < static_cast<size_t> (c.soundFrom * c.rate)
                || (i >= static_cast<size_t> (0.3 * c.rate) && i < static_cast<size_t> (3.5 * c.rate)))
                continue;
            s.left[i] = static_cast<int32_t> ((i % 173) * (kUnity / 173)) - kUnity / 2 + lcg.noise (kUnity / 10);
            s.right[i] = static_cast<int32_t> ((i % 251) * (kUnity / 251)) - kUnity / 2 + lcg.noise (kUnity / 10);
        }

        size_t next = 0;
        for (size_t i = 0, b = 0; i < n; ++b)
        {
            if (next < c.changes.size() && i >= static_cast<size_t> (c.changes[next].atSeconds * c.rate))
                c.changes[next++].apply (chain);
            const size_t count = std::min (static_cast<size_t> (blockSizes[b % 5]), n - i);
            chain.fx->process (s.left.data() + i, s.right.data() + i, static_cast<int> (count), chain.ext,
                               chain.tempoBpm10, chain.cutoffMilli, chain.resonanceMilli, chain.outputGain,
                               chain.tremoloGain, chain.panPosition);
            i += count;
        }
        RenderChecksum sum;
        sum.add (s.left.data(), static_cast<int> (n));
        sum.add (s.right.data(), static_cast<int> (n));
        EXPECT_EQ (sum.value(), c.expected) << c.name;
    }
}
