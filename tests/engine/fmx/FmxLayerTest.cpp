/*
 * Drives an FM synthesis layer through start, render, release and its envelope stepping, and
 * checks its fixed-point state and output against exact integers. A program is filled in, passed
 * through prepared() and given to start(), which derives gains, increments, routing and envelope
 * lengths; render() then takes per-block settings such as bend, tempo and engine type from a
 * context. The fixture holds one set of tables and one layer, and many tests restart that layer
 * instead of building a new one. The later tests feed extreme settings and check that output stays
 * bounded or that the layer simply survives.
 */
#include "PreparedFmxProgram.h"

#include "engine/base/CoreTables.h"
#include "engine/fmx/FmxLayer.h"
#include "engine/fmx/FmxWaves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using xdsp::FmxProgram;

namespace
{
// The value 1.0 in the 8.24 format used for gains, levels and time factors.
constexpr int32_t kQ24 = 1 << 24;

// Fills the first points of envelope n. Times are in milliseconds, and segment j runs towards
// levels[j], so levels needs at least as many entries as times. A slope of 0.5 makes the segments
// straight, which lets tests predict values in mid-segment. Points after the last one keep what
// the program already had.
void setEnvelope (FmxProgram& p, int n, std::vector<float> times, std::vector<float> levels, int loopStart, int loopEnd)
{
    auto& e = p.envelopes[n];
    e.lastPoint = static_cast<int32_t> (times.size()) - 1;
    for (size_t j = 0; j < times.size(); ++j)
    {
        e.time[j] = times[j];
        e.level[j] = levels[j];
        e.slope[j] = 0.5f;
    }
    e.loopStart = loopStart;
    e.loopEnd = loopEnd;
}

// A program level as the layer holds it (from the float the program stores).
int32_t q24 (float v)
{
    return static_cast<int32_t> (std::lround (double { v } * kQ24));
}

struct Rendered
{
    std::vector<int32_t> left, right;
};

class FmxLayerTest : public ::testing::Test
{
protected:
    // The layer is handed a pointer to these tables, so they are declared first and destroyed
    // after it.
    xdsp::DspTables tables;   // 44100 Hz
    FmxLayer layer;

    void SetUp() override { layer.setDspTables (&tables); }

    // Renders blocks of 64 samples, with the same context for each. The layer's state carries
    // over, so consecutive calls continue one note: render (4) followed by render (1) covers
    // samples 0 to 255, then 256 to 319.
    Rendered render (int blocks, const FmxRenderContext& context = {})
    {
        Rendered r { std::vector<int32_t> (static_cast<size_t> (blocks) * 64), std::vector<int32_t> (static_cast<size_t> (blocks) * 64) };
        for (int b = 0; b < blocks; ++b)
            layer.render (r.left.data() + b * 64, r.right.data() + b * 64, 64, &context);
        return r;
    }
};
} // namespace

TEST_F (FmxLayerTest, ConstructedAndNullProgram)
{
    FmxLayer fresh;
    EXPECT_FALSE (fresh.active);
    EXPECT_EQ (fresh.note, 60);
    EXPECT_EQ (fresh.velocity, 100);
    EXPECT_EQ (fresh.lcgState, 0x1234567u);
    EXPECT_EQ (fresh.tempoScale, kQ24);
    EXPECT_TRUE (fresh.envelopes[3].done);
    EXPECT_EQ (fresh.envelopes[3].length, 1);
    EXPECT_EQ (fresh.zFilter[0].a1, 1 << 30);
    EXPECT_EQ (fresh.noiseFilter.k, 1 << 25);

    // A null program must leave the layer silent but still callable: render() also has to accept a
    // null context here. The OR below is 0 only if both channels are 0.
    layer.start (nullptr, 60, 100, false, nullptr);
    EXPECT_FALSE (layer.active);
    EXPECT_EQ (layer.amplitude(), 0);
    int32_t l[64] {}, r[64] {};
    layer.render (l, r, 64, nullptr);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ (l[i] | r[i], 0);

    // Without tables the layer cannot play.
    FmxLayer orphan;
    orphan.start (initFmx(), 60, 100, false, nullptr);
    EXPECT_FALSE (orphan.active);
}

TEST_F (FmxLayerTest, StartSettingsOfInitFmx)
{
    FmxProgram p;
    p.offsetHz[2] = 1.0f;
    layer.start (prepared (p), 69, 100, false, nullptr);
    const FmxTables& t = ensureFmxTables();
    EXPECT_TRUE (layer.active && layer.gate);
    EXPECT_EQ (layer.unitGain[0], kQ24);
    EXPECT_EQ (layer.unitGain[6], kQ24);
    // The table has 128 steps per note, so note 69 without fine tuning sits at 69 * 128. The
    // increment is a fraction of a 32-bit cycle per sample: 440 * 2^32 / 44100 = 42852281.3, cut
    // to a whole number.
    EXPECT_EQ (layer.baseIncrement[0], uint32_t (tables.noteIncrementTable()[69 * 128]));
    EXPECT_EQ (layer.baseIncrement[0], 42852281u);   // 440 Hz at 44.1 kHz
    EXPECT_EQ (layer.offsetIncrement[2], 97391);     // 1 Hz
    EXPECT_EQ (layer.timeScale[0], kQ24);
    EXPECT_EQ (layer.routing[0].out, 65536);
    EXPECT_EQ (layer.routing[1].out, 0);
    // Pan weights use 65536 as full scale, and a centred unit sends half to each side.
    EXPECT_EQ (layer.panLeft[0], 32768);
    EXPECT_EQ (layer.panRight[0], 32768);
    EXPECT_EQ (layer.feedback[0], 0);
    EXPECT_EQ (layer.zCutoff, t.fmxParameterCurves[FmxCurveRow::cutoff][50]);
    EXPECT_EQ (layer.zSpread, 800);
    EXPECT_EQ (layer.zResonance[0], t.fmxParameterCurves[FmxCurveRow::resonance][50]);
    EXPECT_EQ (layer.noiseCutoff, t.fmxParameterCurves[FmxCurveRow::cutoff][80]);
    EXPECT_EQ (layer.saturatorDrive, t.fmxParameterCurves[FmxCurveRow::saturatorDrive][90]);
    EXPECT_EQ (layer.saturatorOffset, 0);
    // The curve holds the rate in Hz times 65536; the further shift by 16 and division by the
    // sample rate turn it into a 32-bit phase step per sample.
    EXPECT_EQ (layer.lfoIncrement[0], uint32_t ((int64_t { t.fmxParameterCurves[FmxCurveRow::lfoRate][47] } << 16) / 44100));
    EXPECT_EQ (layer.lfoDelay[0], 0);
    EXPECT_EQ (layer.envelopes[0].segment, 0);
    EXPECT_EQ (layer.envelopes[0].length, 44);   // 1 ms
    EXPECT_EQ (layer.envelopes[8].length, 4410); // 100 ms
}

TEST_F (FmxLayerTest, RoutingFromTheMatrix)
{
    // Rows are sources. Columns 0 to 5 are the operators modulated, 6 and 7 lead to X and Z, 8 is
    // the output level and 9 the pan.
    FmxProgram p;
    p.matrix[0][0] = 50;       // A's feedback
    p.matrix[0][1] = -100;     // A into B, the sign ignored
    p.matrix[2][1] = -128;     // read as 100
    p.matrix[1][9] = -100;     // B hard left
    p.matrix[2][9] = 50;
    p.matrix[3][6] = 100;      // D into X
    p.matrix[3][1] = 100;
    p.unitOn[3] = 0;           // ... but D is off
    layer.start (prepared (p), 60, 100, false, nullptr);
    const FmxTables& t = ensureFmxTables();
    // A unit's own column is taken as feedback and must not also appear as modulation of itself.
    EXPECT_EQ (layer.modulation[0][0], 0);
    EXPECT_EQ (layer.feedback[0], t.fmxParameterCurves[FmxCurveRow::feedback][50]);
    EXPECT_EQ (layer.modulation[0][1], 138412);
    EXPECT_EQ (layer.modulation[2][1], 138412);
    EXPECT_EQ (layer.panLeft[1], 65536);
    EXPECT_EQ (layer.panRight[1], 0);
    // Pan 50 lies three quarters of the way from hard left to hard right, so the right side gets
    // 150/200 of 65536 = 49152 and the left side the remaining 16384.
    EXPECT_EQ (layer.panLeft[2], 16384);
    EXPECT_EQ (layer.panRight[2], 49152);
    EXPECT_EQ (layer.modulation[3][1], 0);
    EXPECT_EQ (layer.routing[3].toX, 0);
}

TEST_F (FmxLayerTest, TimeTracking)
{
    // Key tracking is centred on note 60, with the rate in cents per key: note 72 at rate 100 is
    // one octave up and halves the times, note 48 doubles them. A factor of 7.6 octaves would not
    // fit an int32 in 8.24, so the expected value stops just under 2^31, or 128 times. Note 300 at
    // rate 127 is 240 * 127 = 30480 cents, about 25.4 octaves, which gives 0.
    const struct { int note, velocity, keyRate, velocityRate; int32_t scale; } cases[] = {
        { 60, 64, 0, 0, kQ24 },
        { 72, 64, 100, 0, kQ24 / 2 },
        { 48, 64, 100, 0, 2 * kQ24 },
        { 0, 127, 127, -128, 2147483559 },   // 7.6 octaves: the largest factor
        { 127, 64, 127, 0, pow2Lookup (static_cast<int32_t> (int64_t { 127 } * -67 * kQ24 / 1200)) },
        { 300, 64, 127, 0, 0 },              // below -24 octaves: 0, every segment 1 sample
    };
    for (const auto& c : cases)
    {
        FmxProgram p;
        p.keyRate[0] = static_cast<int8_t> (c.keyRate);
        p.velocityRate[0] = static_cast<int8_t> (c.velocityRate);
        layer.start (prepared (p), c.note, c.velocity, false, nullptr);
        EXPECT_EQ (layer.timeScale[0], c.scale) << c.note << " " << c.keyRate;
    }
    // The layer still holds the last case, whose time factor is 0; a segment must never become
    // shorter than one sample.
    EXPECT_EQ (layer.segmentLength (0, 1), 1);
}

TEST_F (FmxLayerTest, SustainHoldsAndReleaseRunsTheNextSegment)
{
    FmxProgram p;
    // Equal loop start and end make point 1 a sustain point. At 44.1 kHz the three segments last
    // 44, 441 and 220 samples, fractions dropped.
    setEnvelope (p, 0, { 1, 10, 5 }, { 0.5f, 0.8f, 0 }, 1, 1);
    layer.start (prepared (p), 60, 64, false, nullptr);
    auto& e = layer.envelopes[0];
    layer.advanceEnvelope (0, 44);
    EXPECT_EQ (e.level, q24 (0.5f));
    EXPECT_EQ (e.segment, 1);
    layer.advanceEnvelope (0, 441);
    EXPECT_EQ (e.level, q24 (0.8f));
    // However long the note is held, the envelope stays in segment 1 at its target and is not
    // done; only release() moves it on.
    layer.advanceEnvelope (0, 100000);
    EXPECT_EQ (e.segment, 1);
    EXPECT_EQ (e.level, q24 (0.8f));
    EXPECT_FALSE (e.done);

    // Release enters the segment after the loop end, starting from the current level. After 110 of
    // its 220 samples the level is 0.4 * 2^24 = 6710886, and done is set on sample 220 exactly,
    // not one earlier.
    layer.release();
    EXPECT_EQ (e.segment, 2);
    EXPECT_EQ (e.startLevel, q24 (0.8f));
    EXPECT_EQ (e.length, 220);
    layer.advanceEnvelope (0, 110);
    EXPECT_EQ (e.level, 6710886);   // half-way down the straight segment
    layer.advanceEnvelope (0, 109);
    EXPECT_FALSE (e.done);
    layer.advanceEnvelope (0, 1);
    EXPECT_TRUE (e.done);
    EXPECT_EQ (e.level, 0);
}

TEST_F (FmxLayerTest, LoopRepeatsItsSegments)
{
    FmxProgram p;
    // The loop runs from point 1 to point 3. Because segment j ends at point j, the segments
    // repeated are 2 and 3.
    setEnvelope (p, 0, { 1, 1, 1, 1, 1 }, { 1.0f, 0.2f, 0.6f, 0.4f, 0 }, 1, 3);
    layer.start (prepared (p), 60, 64, false, nullptr);
    auto& e = layer.envelopes[0];
    layer.advanceEnvelope (0, 4 * 44);   // segments 0-3; the loop end jumps back to segment 2
    EXPECT_EQ (e.segment, 2);
    // The jump keeps the level reached at the loop end, 0.4, rather than going back to the 0.2 of
    // point 1, so the loop has no step in it.
    EXPECT_EQ (e.startLevel, q24 (0.4f));
    for (int round = 0; round < 5; ++round)
    {
        layer.advanceEnvelope (0, 44);
        EXPECT_EQ (e.segment, 3);
        EXPECT_EQ (e.startLevel, q24 (0.6f));
        layer.advanceEnvelope (0, 44);
        EXPECT_EQ (e.segment, 2);
        EXPECT_EQ (e.startLevel, q24 (0.4f));
    }
    // Stops half-way through segment 2 to show that release starts from the level at that moment
    // and not from a stored point.
    layer.advanceEnvelope (0, 22);
    const int32_t held = e.level;
    layer.release();
    EXPECT_EQ (e.segment, 4);
    EXPECT_EQ (e.startLevel, held);
    layer.advanceEnvelope (0, 44);
    EXPECT_TRUE (e.done);
    EXPECT_EQ (e.level, 0);
}

TEST_F (FmxLayerTest, LoopEndAtOrAfterTheLastPointFadesIn30ms)
{
    for (int note : { 60, 72 })
    {
        FmxProgram p;
        setEnvelope (p, 0, { 1, 1, 1 }, { 1.0f, 0.5f, 0.7f }, 0, 200);
        p.keyRate[0] = 100;
        layer.start (prepared (p), note, 64, false, nullptr);
        auto& e = layer.envelopes[0];
        // Loop end 200 lies beyond the last point, so no loop is reached: the envelope finishes at
        // point 2 and holds 0.7 with done set.
        layer.advanceEnvelope (0, 100000);
        EXPECT_TRUE (e.done);
        EXPECT_EQ (e.level, q24 (0.7f));
        layer.release();
        EXPECT_EQ (e.segment, 3);
        // The fade has no segment of its own in the program, yet it follows key tracking: 30 ms is
        // 1323 samples at note 60, and an octave higher half of that, 661.
        EXPECT_EQ (e.length, note == 60 ? 1323 : 661);
        layer.advanceEnvelope (0, e.length - 1);
        EXPECT_GT (e.level, 0);
        layer.advanceEnvelope (0, 1);
        EXPECT_TRUE (e.done);
        EXPECT_EQ (e.level, 0);
    }
}

TEST_F (FmxLayerTest, ZeroTimesGiveOneSampleSegments)
{
    FmxProgram p;
    setEnvelope (p, 0, { 0, 0, 0 }, { 1.0f, 0.25f, 0.0f }, 2, 2);
    layer.start (prepared (p), 60, 64, false, nullptr);
    EXPECT_EQ (layer.envelopes[0].length, 1);
    layer.advanceEnvelope (0, 1);
    EXPECT_EQ (layer.envelopes[0].level, kQ24);
    // Two samples complete segments 1 and 2, so one call must be able to cross several segment
    // ends.
    layer.advanceEnvelope (0, 2);
    EXPECT_EQ (layer.envelopes[0].level, 0);
    EXPECT_EQ (layer.envelopes[0].segment, 2);   // sustains at the loop end
}

TEST_F (FmxLayerTest, HostileLoopPointsStayInsideTheTables)
{
    // Loop points far beyond the last point, loop start above the loop end, and a loop that
    // jumps past the last point: every envelope keeps stepping, none reads past its arrays.
    const struct { int loopStart, loopEnd; } cases[] = { { 255, 255 }, { 254, 255 }, { 200, 3 }, { 0, 255 }, { 5, 6 } };
    for (const auto& c : cases)
    {
        FmxProgram p;
        for (int n = 0; n < 9; ++n)
            setEnvelope (p, n, { 1, 1, 1 }, { 1.0f, 0.5f, 0.2f }, c.loopStart, c.loopEnd);
        layer.start (prepared (p), 60, 100, false, nullptr);
        render (20);
        // 256 is one past the largest loop point used here, 255.
        for (int n = 0; n < 9; ++n)
            EXPECT_LE (layer.envelopes[n].segment, 256);
        layer.release();
        // Each of these loop ends is at or past point 2, so release is the 30 ms fade; 40 blocks
        // are 2560 samples, more than its 1323.
        render (40);
        EXPECT_FALSE (layer.active) << c.loopStart << " " << c.loopEnd;
    }
}

TEST_F (FmxLayerTest, EasyMacros)
{
    FmxProgram p;
    setEnvelope (p, 0, { 1, 1, 1, 1 }, { 1.0f, 0.5f, 0.3f, 0.0f }, 2, 2);   // carrier, peak at 0
    setEnvelope (p, 1, { 1, 1, 1 }, { 1.0f, 1.0f, 0.0f }, 1, 1);            // modulator
    // With no output level the unit counts as a modulator, so its envelope follows modEnvTime and
    // ignores the amp macros.
    p.matrix[1][8] = 0;
    FmxMacros m;
    m.modEnvTime = 40;
    m.ampAttack = 33;
    m.ampDecay = -33;
    m.ampSustain = 40;
    m.ampRelease = 66;
    layer.start (prepared (p), 60, 64, false, &m);
    // Amp time macros double a time for every 33 steps, so 33 gives 2, -33 gives 1/2 and 66 gives
    // 4. Segment 0 leads to the peak and is the attack, 1 and 2 up to the loop end are the decay,
    // and 3 is the release. Sustain 40 doubles the decay targets but leaves the peak and the end
    // level alone.
    EXPECT_EQ (layer.segmentTimeScale[0][0], 2 * kQ24);
    EXPECT_EQ (layer.segmentTimeScale[0][1], kQ24 / 2);
    EXPECT_EQ (layer.segmentTimeScale[0][2], kQ24 / 2);
    EXPECT_EQ (layer.segmentTimeScale[0][3], 4 * kQ24);
    EXPECT_EQ (layer.segmentLevelScale[0][0], kQ24);
    EXPECT_EQ (layer.segmentLevelScale[0][1], 2 * kQ24);
    EXPECT_EQ (layer.segmentLevelScale[0][3], kQ24);
    EXPECT_EQ (layer.segmentTarget (0, 1), kQ24);          // 0.5 doubled
    EXPECT_EQ (layer.segmentTarget (0, 2), q24 (0.6f));
    // For the modulator a positive modEnvTime shortens: 40 gives 2^(-40/40) = 1/2 on segments 0 to
    // 2. Index 3 is past its last point and keeps the factor 1.
    EXPECT_EQ (layer.segmentTimeScale[1][0], kQ24 / 2);    // modulator: MTIM
    EXPECT_EQ (layer.segmentTimeScale[1][2], kQ24 / 2);
    EXPECT_EQ (layer.segmentTimeScale[1][3], kQ24);
    EXPECT_EQ (layer.segmentLevelScale[1][1], kQ24);
    // The attack macro is already in force when start() sets the first segment: 1 ms doubled is 88
    // samples.
    EXPECT_EQ (layer.envelopes[0].length, 88);

    // The peak is the highest level up to the loop end; attack covers segments up to it.
    setEnvelope (p, 0, { 1, 1, 1, 1 }, { 0.3f, 0.9f, 0.9f, 0.0f }, 2, 2);
    layer.start (prepared (p), 60, 64, false, &m);
    EXPECT_EQ (layer.segmentTimeScale[0][1], 2 * kQ24);
    EXPECT_EQ (layer.segmentTimeScale[0][2], kQ24 / 2);

    // Out-of-range macros are limited to their parameters' ranges (MTIM -50..50).
    m.modEnvTime = 1000;
    layer.start (prepared (p), 60, 64, false, &m);
    EXPECT_EQ (layer.segmentTimeScale[1][0], pow2Lookup (-50 * kQ24 / 40));
}

TEST_F (FmxLayerTest, InitFmxPlays440HzAndStopsAfterItsRelease)
{
    layer.start (initFmx(), 69, 100, false, nullptr);
    const Rendered r = render (690);   // about one second
    int crossings = 0;
    // Counts upward zero crossings, one per cycle, over the first 44100 of the 44160 samples
    // rendered. The tolerance of 1 allows for a cycle cut off at either end.
    for (size_t i = 1; i < 44100; ++i)
        crossings += r.left[i - 1] < 0 && r.left[i] >= 0;
    EXPECT_NEAR (crossings, 440, 1);
    EXPECT_EQ (r.left, r.right);
    EXPECT_EQ (layer.amplitude(), kQ24);

    layer.release();
    int blocks = 0;
    // The block limit keeps a layer that never goes inactive from hanging the test.
    while (layer.active && blocks < 1000)
    {
        render (1);
        ++blocks;
    }
    EXPECT_EQ (blocks, 207);   // 300 ms = 13230 samples, ending in block 207
    EXPECT_EQ (layer.amplitude(), 0);
}

TEST_F (FmxLayerTest, SustainedOperatorIsBitExact)
{
    // Operator A alone at full level: each sample is the wave at the running phase, times
    // 12204/65536 on both channels. Engine 1 removes the low 12 bits of each wave sample.
    for (int engine : { 0, 1 })
    {
        FmxProgram p;
        for (int u = 1; u < 6; ++u)
            p.unitOn[u] = 0;
        layer.start (prepared (p), 69, 100, false, nullptr);
        FmxRenderContext c;
        c.engineType = engine;
        const Rendered r = render (20, c);
        EXPECT_EQ (layer.quantizeBits, engine == 0 ? 0 : 12);
        const uint32_t inc = layer.baseIncrement[0];
        // Starts at the second block, because the 44-sample attack lies in the first. Sample s is
        // read at phase s * inc, and the uint32_t product wraps just as the running phase does.
        for (uint32_t s = 64; s < 1280; ++s)
        {
            int64_t y = fmxWaveSample (getFmxWaveTable (1), s * inc);
            // Adding half a step before the shift rounds to the nearest multiple of 4096, and the
            // multiplication restores the level.
            if (engine == 1)
                y = ((y + 2048) >> 12) * 4096;
            ASSERT_EQ (r.left[s], (y * 12204) >> 16) << s;
            ASSERT_EQ (r.right[s], r.left[s]);
        }
        if (engine == 0)
        {
            // Somewhere in the run the wave must reach its full peak, scaled by the same channel
            // factor.
            EXPECT_EQ (*std::max_element (r.left.begin(), r.left.end()), (int64_t { 16776704 } * 12204) >> 16);
        }
    }
}

TEST_F (FmxLayerTest, WordLength)
{
    // Quality alone gives 21 bits at 100, and 255 gives no more. Combined with an engine, quality
    // 50 raises engine 1 from 12 to 14 bits, while quality 20 leaves engine 2 at 16.
    const struct { int quality, engine, bits; } cases[] = {
        { 0, 0, 0 }, { 0, 1, 12 }, { 0, 2, 16 }, { 100, 0, 21 }, { 50, 1, 14 }, { 20, 2, 16 }, { 255, 0, 21 },
    };
    for (const auto& c : cases)
    {
        FmxProgram p;
        p.globals[xdsp::FmxGlobal::digitalQuality] = static_cast<uint8_t> (c.quality);
        layer.start (prepared (p), 60, 100, false, nullptr);
        FmxRenderContext context;
        context.engineType = c.engine;
        // The engine type arrives with the render context, so the bit count is read after a block
        // and not straight after start().
        render (1, context);
        EXPECT_EQ (layer.quantizeBits, c.bits) << c.quality << " " << c.engine;
    }
}

TEST_F (FmxLayerTest, UserWave)
{
    FmxProgram p;
    p.unitWave[0] = 34;
    layer.start (prepared (p), 69, 100, false, nullptr);
    const Rendered userless = render (8);
    p.unitWave[0] = 1;
    layer.start (prepared (p), 69, 100, false, nullptr);
    EXPECT_EQ (render (8).left, userless.left);   // no user table: wave 1

    // A user table of a ramp: the operator plays it interpolated.
    std::vector<int32_t> ramp (2049);
    for (int j = 0; j <= 2048; ++j)
        ramp[static_cast<size_t> (j)] = (j - 1024) * 8192;
    p.unitWave[0] = 34;
    layer.start (prepared (p), 69, 100, false, nullptr);
    FmxRenderContext c;
    c.userWaveTable = ramp.data();
    const Rendered r = render (8, c);
    const uint32_t inc = layer.baseIncrement[0];
    for (uint32_t s = 64; s < 512; ++s)
    {
        const uint32_t ph = s * inc;
        // The top 11 phase bits pick the point and the next 16 are the fraction. At s = 64 the
        // phase is 2742545984, which gives j = 1307 and fraction 49010, so y = 2318336 + 6126 =
        // 2324462.
        const uint32_t j = ph >> 21;
        const int64_t y = ramp[j] + (((int64_t { ramp[j + 1] } - ramp[j]) * ((ph >> 5) & 0xFFFF)) >> 16);
        ASSERT_EQ (r.left[s], (y * 12204) >> 16) << s;
    }
}

TEST_F (FmxLayerTest, PitchBendHarmonicAndOffsets)
{
    FmxProgram p;
    p.matrix[1][8] = 0;   // B is a modulator
    layer.start (prepared (p), 69, 100, false, nullptr);
    const uint32_t base = layer.baseIncrement[0];
    FmxRenderContext c;
    c.pitchBend = 8191;
    c.harmonic = 50;
    render (1, c);
    // Pitch is summed in hundredths of a cent, 120000 to the octave. Bend 8191 over a range of 2
    // semitones gives 19997 after integer division, just short of the full 20000.
    const int32_t factor = pow2Lookup (static_cast<int32_t> (int64_t { 8191 * 2 * 10000 / 8192 } * kQ24 / 120000));
    const uint32_t bent = static_cast<uint32_t> ((uint64_t { base } * uint32_t (factor)) >> 24);
    // start() sets the phase back to 0, so after one block it is 64 increments, modulo 2^32.
    EXPECT_EQ (layer.phase[0], bent * 64u);
    // Harmonic 50 doubles the modulator's frequency and leaves the carrier's alone, as the check
    // on phase 0 above shows.
    EXPECT_EQ (layer.phase[1], static_cast<uint32_t> ((uint64_t { bent } * (2u << 24)) >> 24) * 64u);

    // Bend down uses the down range; detune adds hundredths of a cent.
    layer.start (prepared (p), 69, 100, false, nullptr);
    c = {};
    c.pitchBend = -8192;
    c.detune = 1000;
    render (1, c);
    // A full bend down is -20000 and the detune adds 1000, so the sum is -19000, or 1.9 semitones
    // down.
    const int64_t cents100 = -8192LL * 2 * 10000 / 8192 + 1000;
    const int32_t down = pow2Lookup (static_cast<int32_t> (cents100 * kQ24 / 120000));
    EXPECT_EQ (layer.phase[0], static_cast<uint32_t> ((uint64_t { base } * uint32_t (down)) >> 24) * 64u);
}

TEST_F (FmxLayerTest, TempoScalesSyncedEnvelopes)
{
    FmxProgram p;
    p.envTempoSync[0] = 1;
    layer.start (prepared (p), 60, 64, false, nullptr);
    const int32_t unsynced = layer.segmentLength (1, 1);
    // Tempo is in tenths of a BPM and 120 BPM is the neutral point: 60 BPM doubles the times and
    // 240 BPM halves them. The values 200 and 0 leave the factor at 1.
    const struct { int bpm10; int32_t scale; } cases[] = { { 1200, kQ24 }, { 600, 2 * kQ24 }, { 200, kQ24 }, { 0, kQ24 }, { 2400, kQ24 / 2 } };
    for (const auto& t : cases)
    {
        FmxRenderContext c;
        c.tempoBpm10 = t.bpm10;
        render (1, c);
        EXPECT_EQ (layer.tempoScale, t.scale) << t.bpm10;
        // Envelope 1 is not synced and serves as the reference. This works because both envelopes
        // have the same default time for segment 1.
        EXPECT_EQ (layer.segmentLength (0, 1), static_cast<int32_t> ((int64_t { unsynced } * t.scale) >> 24)) << t.bpm10;
        EXPECT_EQ (layer.segmentLength (1, 1), unsynced);
    }
}

TEST_F (FmxLayerTest, AnalogInput)
{
    FmxProgram p;
    p.matrix[0][8] = 0;   // nothing heard directly
    std::vector<int32_t> analog (64);
    for (int i = 0; i < 64; ++i)
        analog[static_cast<size_t> (i)] = (i - 32) * 100000;
    FmxRenderContext c;
    c.analogInput = analog.data();

    // Z off: the analog samples pass unchanged to both channels.
    layer.start (prepared (p), 60, 100, false, nullptr);
    // One block only, because the analog buffer holds 64 samples and render() is given its start
    // again for every block.
    Rendered r = render (1, c);
    EXPECT_EQ (r.left, analog);
    EXPECT_EQ (r.right, analog);

    // Z on but not heard: still passed directly.
    p.unitOn[7] = 1;
    layer.start (prepared (p), 60, 100, false, nullptr);
    r = render (1, c);
    EXPECT_EQ (r.left, analog);

    // Z on and heard: the analog layer feeds Z instead.
    p.matrix[7][8] = 100;
    layer.start (prepared (p), 60, 100, false, nullptr);
    r = render (4, c);
    // Compares only the first block, the size of the analog buffer; the energy sum below rules out
    // that the difference is mere silence.
    EXPECT_NE (std::vector<int32_t> (r.left.begin(), r.left.begin() + 64), analog);
    int64_t energy = 0;
    for (int32_t v : r.left)
        energy += std::abs (int64_t { v });
    EXPECT_GT (energy, 0);
}

TEST_F (FmxLayerTest, SampleAndHoldChangesOncePerCycle)
{
    FmxProgram p;
    p.globals[xdsp::FmxGlobal::lfo1Wave] = 33;
    p.globals[xdsp::FmxGlobal::lfo1Rate] = 100;
    layer.start (prepared (p), 60, 100, false, nullptr);
    int changes = 0;
    int32_t last = layer.lfoHold[0];
    for (int b = 0; b < 300; ++b)
    {
        render (1);
        changes += layer.lfoHold[0] != last;
        last = layer.lfoHold[0];
    }
    // The hold value should change each time the 32-bit LFO phase wraps, so the expected count is
    // the whole cycles in 64 * 300 samples. The loop looks once per block, which is enough only
    // while the LFO wraps at most once in a block.
    const uint64_t wraps = (uint64_t { layer.lfoIncrement[0] } * 64 * 300) >> 32;
    EXPECT_EQ (changes, static_cast<int> (wraps));
    EXPECT_GT (changes, 5);
}

TEST_F (FmxLayerTest, GoesInactiveOnlyWhenAudibleEnvelopesAreDone)
{
    FmxProgram p;
    p.unitOn[6] = p.unitOn[7] = 1;
    p.matrix[7][8] = 100;                                  // Z heard, with a long release
    // Z's release lasts 1000 ms, or 44100 samples, while its first two segments of 1 ms are over
    // before the release below.
    setEnvelope (p, 7, { 1, 1, 1000 }, { 1.0f, 1.0f, 0.0f }, 1, 1);
    p.matrix[0][7] = 100;
    layer.start (prepared (p), 60, 100, false, nullptr);
    render (4);
    layer.release();
    int blocks = 0;
    while (layer.active && blocks < 2000)
    {
        render (1);
        ++blocks;
    }
    // Rounds up to whole blocks: 44100 samples end inside block 690.
    EXPECT_EQ (blocks, (44100 + 63) / 64);   // the 1 s release of Z, not the 300 ms of A
}

TEST_F (FmxLayerTest, EveryUnitAtOnceStaysBounded)
{
    // All six operators in a ring with feedback, the saturator with noise and both filters,
    // LFOs on every level, drift and bit reduction.
    FmxProgram p;
    for (int u = 0; u < 8; ++u)
    {
        p.unitOn[u] = 1;
        p.unitWave[u] = static_cast<uint8_t> (1 + 5 * u);
        // The remainder turns operators 0 to 5 into a ring, 5 leading back to 0, with feedback on
        // each one's own column. Rows 6 and 7 wrap round and feed operators 0 to 2 as well.
        p.matrix[u][(u + 1) % 6] = 80;
        p.matrix[u][u % 6] = 60;
        p.matrix[u][6] = 70;
        p.matrix[u][7] = 70;
        p.matrix[u][8] = 60;
        // Spreads the units from -100 to 75 across the pan range, which is why the two channels
        // must differ at the end.
        p.matrix[u][9] = static_cast<int8_t> (u * 25 - 100);
        p.modTable[8][u] = 50;
        p.modTable[14][u] = -40;
    }
    p.globals[xdsp::FmxGlobal::noiseLevel] = 60;
    p.globals[xdsp::FmxGlobal::filterSerial] = 20;
    p.globals[xdsp::FmxGlobal::filterMode2] = 100;
    p.globals[xdsp::FmxGlobal::filterEnvAmount] = 50;
    p.globals[xdsp::FmxGlobal::analogDrift] = 100;
    p.globals[xdsp::FmxGlobal::digitalQuality] = 30;
    p.globals[xdsp::FmxGlobal::saturatorBias] = 40;
    layer.start (prepared (p), 60, 127, false, nullptr);
    FmxRenderContext c;
    c.modWheel = 127;
    c.brightness = 50;
    c.feedbackOffset = 7;
    const Rendered r = render (200, c);
    int64_t energy = 0;
    for (size_t i = 0; i < r.left.size(); ++i)
    {
        // Widened to 64 bits because the absolute value of INT32_MIN does not fit an int32 and the
        // sum over all samples can exceed it.
        energy += std::abs (int64_t { r.left[i] }) + std::abs (int64_t { r.right[i] });
        ASSERT_LT (std::abs (int64_t { r.left[i] }), int64_t { 64 } * kQ24);
    }
    EXPECT_GT (energy, 0);
    EXPECT_NE (r.left, r.right);
}

TEST_F (FmxLayerTest, HostileProgramBytes)
{
    FmxProgram p;
    for (auto& g : p.globals)
        g = 255;
    for (int u = 0; u < 9; ++u)
    {
        p.unitOn[u] = 255;
        // Unit 0 asks for the user wave although the context supplies no table, and the others ask
        // for wave numbers 201 to 208.
        p.unitWave[u] = static_cast<uint8_t> (u == 0 ? 34 : 200 + u);
        p.envTempoSync[u] = 1;
        p.velocitySens[u] = -128;
        p.keyRate[u] = 127;
        p.velocityRate[u] = -128;
        p.ratio[u] = 64.0f;
        p.offsetHz[u] = 1000.0f;
        p.envelopes[u].loopStart = 255;
        p.envelopes[u].loopEnd = 254;
    }
    for (auto& row : p.modTable)
        for (auto& v : row)
            v = -128;
    for (auto& row : p.matrix)
        for (auto& v : row)
            v = -128;
    for (auto& cv : p.curves)
        cv.value[0] = cv.value[1] = cv.value[2] = 120.0f;
    // Note -20 and, further down, note 300 lie outside the MIDI range of 0 to 127, so pitch lookup
    // and key tracking have to cope with both ends.
    layer.start (prepared (p), -20, 0, false, nullptr);
    FmxRenderContext c;
    c.modWheel = 1000;
    c.pitchBend = 100000;
    // One step above the 200 that leaves the tempo factor at 1, to reach very long synced times.
    c.tempoBpm10 = 201;
    c.engineType = 2;
    c.brightness = -1000;
    c.harmonic = 1000;
    c.feedbackOffset = -1000;
    render (50, c);
    layer.release();
    render (50, c);
    layer.start (prepared (p), 300, 127, true, nullptr);
    render (20, c);
    // No values are compared; the test passes if the held, released and restarted notes all render
    // to the end.
    SUCCEED();
}
