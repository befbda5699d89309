/*
 * Checks the fixed-point voice filter at three levels: its coefficients, its exact first samples,
 * and its measured frequency response against an analog model. Most tests build a filter from a
 * Q24 cutoff coefficient g and a resonance, then feed it samples through tick, which changes the
 * integrator state, so a comparison needs a fresh or copied filter. Others hold the block calls to
 * the same results as tick, and confirm that extreme arguments and loud input stay within limits.
 */
#include "engine/dsp/VoiceFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <vector>

using namespace xdsp;

namespace
{
constexpr int32_t kUnity = 1 << 24;

// Compares the whole record, so a change in either a coefficient or an integrator state shows up.
bool sameRecord (const VoiceFilter& a, const VoiceFilter& b)
{
    return std::memcmp (&a, &b, sizeof (VoiceFilter)) == 0;
}

VoiceFilter filterWith (int32_t g, int32_t resonance)
{
    VoiceFilter f;
    f.setCoefficients (g, VoiceFilter::dampingFromResonance (resonance));
    return f;
}

// The cutoff coefficient tan(pi * hz / sr) in Q24. A quarter of the sample rate gives tan(pi / 4)
// = 1, which is kUnity.
int32_t prewarp (double hz, double sr)
{
    return static_cast<int32_t> (std::llround (std::tan (M_PI * hz / sr) * kUnity));
}

// The analog prototype of each output at the normalised frequency w (1 = cutoff).
double prototypeGain (int mode, double w, double k, double kb)
{
    const std::complex<double> s (0.0, w);
    // Denominator of one second-order section with damping d. The 24 dB modes multiply two
    // sections, one damped by kb and one by k.
    const auto den = [&] (double d) { return s * s + d * s + 1.0; };
    switch (mode)
    {
        case VoiceFilter::kLowPass24: return std::abs (1.0 / den (kb) / den (k));
        case VoiceFilter::kLowPass12: return std::abs (1.0 / den (k));
        case VoiceFilter::kBandPass12: return std::abs (s / den (k));
        case VoiceFilter::kHighPass12: return std::abs (s * s / den (k));
        case VoiceFilter::kNotch: return std::abs ((s * s + 1.0) / den (k));
        case VoiceFilter::kHighPass24: return std::abs (s * s / den (kb) * s * s / den (k));
        default: return 1.0;
    }
}
} // namespace

TEST (VoiceFilter, DampingFromResonance)
{
    // Damping is Q24 and falls linearly from 2.0 at resonance 0 to 0.04 at 100, so 50 gives 1.02.
    // Resonances outside 0..100 take the value of the nearer end.
    const struct { int32_t r; int32_t k; } cases[] = {
        { 0, 33554432 }, { 100, 671089 }, { 50, 33554432 - 16441671 },
        { 101, 671089 }, { 103, 671089 }, { INT32_MAX, 671089 }, { -5, 33554432 }, { INT32_MIN, 33554432 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (VoiceFilter::dampingFromResonance (c.r), c.k) << c.r;
}

TEST (VoiceFilter, CoefficientsForNoAndFullResonance)
{
    // The a coefficients are Q30, k and kb Q24. With g = 1 and k = 2, a1 = 1 / (1 + g * (g + k)) =
    // 1/4, or 2^28. The second section has kb = 2.25, so a1b = 1 / 4.25, or 252645135. At full
    // resonance k = 0.04 goes with kb = 1.27.
    const struct { int32_t g, r; VoiceFilterCoefficients c; } cases[] = {
        { kUnity, 0, { 1 << 28, 1 << 28, 1 << 28, 33554432, 252645135, 252645135, 252645135, 37748736 } },
        { kUnity, 100, { 526344025, 526344025, 526344025, 671089, 328361415, 328361415, 328361415, 21307064 } },
        { 0, 0, { 1 << 30, 0, 0, 33554432, 1 << 30, 0, 0, 37748736 } },
    };
    for (const auto& c : cases)
    {
        const auto got = VoiceFilter::computeCoefficients (c.g, VoiceFilter::dampingFromResonance (c.r));
        EXPECT_EQ (std::memcmp (&got, &c.c, sizeof (got)), 0) << c.g << " r " << c.r << ": " << got.a1 << " " << got.a2 << " "
                                                              << got.a3 << " " << got.k << " " << got.a1b << " " << got.a2b
                                                              << " " << got.a3b << " " << got.kb;
        VoiceFilter f;
        f.setCoefficients (c.g, VoiceFilter::dampingFromResonance (c.r));
        EXPECT_EQ (f.a1, c.c.a1);
        EXPECT_EQ (f.kb, c.c.kb);
    }
}

TEST (VoiceFilter, CoefficientArgumentsCannotZeroTheDenominator)
{
    // A negative damping used to drive the denominator towards zero; g outside the table
    // range would overflow a1.
    const auto negative = VoiceFilter::computeCoefficients (kUnity, -(1 << 26));
    // Negative damping must act exactly like zero damping.
    const auto zero = VoiceFilter::computeCoefficients (kUnity, 0);
    EXPECT_EQ (std::memcmp (&negative, &zero, sizeof (zero)), 0);
    for (int32_t g : { INT32_MIN, -1, 0, 1, 1006632960, INT32_MAX })
        for (int32_t d : { INT32_MIN, -1, 0, 671089, 1 << 25, INT32_MAX })
        {
            const auto c = VoiceFilter::computeCoefficients (g, d);
            ASSERT_GT (c.a1, 0) << g << " " << d;
            // 1 << 30 is 1.0 in Q30, the value a1 reaches when g is 0.
            ASSERT_LE (c.a1, 1 << 30) << g << " " << d;
            ASSERT_GE (c.a3, 0) << g << " " << d;
            ASSERT_GT (c.a1b, 0) << g << " " << d;
        }
}

TEST (VoiceFilter, OtherModesPassAndLeaveTheStateAlone)
{
    VoiceFilter f = filterWith (prewarp (1000.0, 48000.0), 60);
    // Fills the integrators first; with an all-zero state, a mode that wrongly cleared them would
    // go unnoticed.
    for (int i = 0; i < 50; ++i)
        f.tick (kUnity / 3, VoiceFilter::kLowPass24);
    const VoiceFilter before = f;
    for (int32_t mode : { 0, 7, -1, INT32_MIN, INT32_MAX })
    {
        EXPECT_EQ (f.tick (123456789, mode), 123456789) << mode;
        int32_t block[3] = { 1, -2, 3 };
        f.process (block, 3, mode);
        EXPECT_EQ (block[1], -2) << mode;
        EXPECT_TRUE (sameRecord (f, before)) << mode;
    }
}

TEST (VoiceFilter, NeutralRecord)
{
    for (int32_t mode = 1; mode <= 6; ++mode)
    {
        VoiceFilter f;
        for (int i = 0; i < 10; ++i)
            ASSERT_EQ (f.tick (0, mode), 0) << mode;
    }
    VoiceFilter f;
    // Until coefficients are set, the low-pass gives silence even for full-scale input.
    for (int32_t x : { kUnity, -kUnity, INT32_MAX, INT32_MIN, 12345 })
        EXPECT_EQ (f.tick (x, VoiceFilter::kLowPass12), 0) << x;
    VoiceFilter cleared = filterWith (kUnity, 20);
    cleared.tick (kUnity, VoiceFilter::kLowPass24);
    cleared.clearState();
    // The OR is 0 only if all four states are 0.
    EXPECT_EQ (cleared.ic1 | cleared.ic2 | cleared.ic1b | cleared.ic2b, 0);
    // Clearing the state must keep the coefficients, so the filter can go on without setting them
    // again.
    EXPECT_EQ (cleared.a1, filterWith (kUnity, 20).a1);
}

TEST (VoiceFilter, FirstStepsAreBitExact)
{
    // g = 1.0, r = 0: a1 = a2 = a3 = 0.25; a unit step.
    const struct { int32_t mode; int32_t out[3]; } cases[] = {
        { VoiceFilter::kLowPass12, { 4194304, 12582912, 16777216 } },
        { VoiceFilter::kBandPass12, { 4194304, 4194304, 0 } },
        { VoiceFilter::kHighPass12, { 4194304, -4194304, 0 } },
        { VoiceFilter::kNotch, { 8388608, 8388608, 16777216 } },
    };
    for (const auto& c : cases)
    {
        VoiceFilter f = filterWith (kUnity, 0);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (f.tick (kUnity, c.mode), c.out[i]) << c.mode << " step " << i;
    }
}

TEST (VoiceFilter, BandStateLimit)
{
    // 0x3000000 is 3.0 in Q24, and states up to that size pass unchanged. Beyond it the expected
    // values lie near 1.75 + x / 8: 16 gives 3.75 and 128 gives 17.75. Just past the threshold
    // this is about 2.12, so the curve steps down there.
    EXPECT_EQ (VoiceFilter::limitBandState (0x3000000), 0x3000000);
    EXPECT_EQ (VoiceFilter::limitBandState (-0x3000000), -0x3000000);
    EXPECT_EQ (VoiceFilter::limitBandState (12345), 12345);
    EXPECT_NEAR (VoiceFilter::limitBandState (0x3000001) / double (kUnity), 2.12, 0.005);
    EXPECT_NEAR (VoiceFilter::limitBandState (-0x3000001) / double (kUnity), -2.12, 0.005);
    EXPECT_NEAR (VoiceFilter::limitBandState (16 * kUnity) / double (kUnity), 3.75, 0.005);
    EXPECT_NEAR (VoiceFilter::limitBandState (INT32_MAX) / double (kUnity), 17.75, 0.01);
}

// Sine responses against the analog prototype at the prewarped frequency: the bilinear
// transform maps the cutoff exactly, other frequencies by tan.
TEST (VoiceFilter, GainMatchesThePrototype)
{
    constexpr double sr = 48000.0;
    constexpr double fc = 1000.0;
    constexpr int n = 9600;  // whole periods of every test frequency
    const int32_t g = prewarp (fc, sr);
    for (int32_t r : { 0, 50, 80 })
        for (int32_t mode = 1; mode <= 6; ++mode)
            for (int period : { 192, 96, 48, 24, 12 })
            {
                // The periods give 250, 500, 1000, 2000 and 4000 Hz, two octaves to each side of
                // the cutoff.
                const double f = sr / period;
                VoiceFilter flt = filterWith (g, r);
                // Small enough to keep the states far below the 3.0 limit, so the filter stays
                // linear and comparable with the prototype.
                const double amplitude = 0.05;
                std::complex<double> acc;
                for (int i = 0; i < 3 * n; ++i)
                {
                    const double phase = 2.0 * M_PI * i / period;
                    const int32_t x = static_cast<int32_t> (std::lround (amplitude * kUnity * std::sin (phase)));
                    const int32_t y = flt.tick (x, mode);
                    // The first 2n samples let the transient die away. The last n are correlated
                    // with the test frequency, and over whole periods a constant offset cancels
                    // out.
                    if (i >= 2 * n)
                        acc += double (y) * std::polar (1.0, -phase);
                }
                // A sine of amplitude A sums to A * n / 2 in magnitude, so 2 / n recovers A, and
                // dividing by the input amplitude gives the gain.
                const double measured = 2.0 * std::abs (acc) / n / (amplitude * kUnity);
                // Warped like the cutoff: 1000 Hz gives w = 1, but 4000 Hz gives about 4.09 rather
                // than 4.
                const double w = std::tan (M_PI * f / sr) / (g / double (kUnity));
                const double expected = prototypeGain (mode, w, flt.k / double (kUnity), flt.kb / double (kUnity));
                // The absolute term is needed where the expected gain is nearly 0, as for the
                // notch at its cutoff.
                EXPECT_NEAR (measured, expected, 0.01 * expected + 2e-4) << "mode " << mode << " r " << r << " f " << f;
            }
}

TEST (VoiceFilter, ProcessMatchesTick)
{
    // A fixed seed makes the same input on every run.
    uint32_t seed = 1;
    std::vector<int32_t> input (256);
    for (auto& x : input)
    {
        seed = seed * 1664525u + 1013904223u;
        // The arithmetic shift by 6 leaves samples within about +-2.0 in Q24.
        x = static_cast<int32_t> (seed ^ (seed >> 15)) >> 6;
    }
    for (int32_t mode = 0; mode <= 7; ++mode)
    {
        VoiceFilter a = filterWith (prewarp (3000.0, 44100.0), 90);
        VoiceFilter b = a;
        std::vector<int32_t> block = input;
        std::vector<int32_t> driven = input;
        VoiceFilter c = a;
        VoiceFilter d = a;
        const int32_t gain = filterDriveGain (40);
        // Sixteen blocks of 16 samples, so the state must carry over from one call to the next.
        for (int start = 0; start < 256; start += 16)
        {
            a.process (block.data() + start, 16, mode);
            c.processDriven (driven.data() + start, 16, mode, gain);
        }
        for (int i = 0; i < 256; ++i)
        {
            ASSERT_EQ (block[i], b.tick (input[i], mode)) << mode << " " << i;
            // A driven block must equal driving each sample first and then filtering it.
            ASSERT_EQ (driven[i], d.tick (driveSample (input[i], gain), mode)) << mode << " " << i;
        }
        EXPECT_TRUE (sameRecord (a, b)) << mode;
    }
}

TEST (VoiceFilter, FullResonanceAndHotInputStayBounded)
{
    for (int32_t mode = 1; mode <= 6; ++mode)
        for (double hz : { 30.0, 1000.0, 15000.0 })
        {
            VoiceFilter f = filterWith (prewarp (hz, 44100.0), 100);
            uint32_t seed = 7;
            int64_t peakState = 0;
            for (int i = 0; i < 44100; ++i)
            {
                seed = seed * 1664525u + 1013904223u;
                // A square wave of 50 samples per half: +4.0, then -4.0 with noise below 0.25
                // added to the negative half only.
                const int32_t x = (i / 50) % 2 ? 4 * kUnity : -4 * kUnity + static_cast<int32_t> (seed >> 10);
                f.tick (x, mode);
                // Widened to 64 bits because the absolute value of INT32_MIN does not fit an
                // int32_t.
                peakState = std::max<int64_t> (peakState, std::abs (int64_t { f.ic1 }));
            }
            EXPECT_LE (peakState, 4 * kUnity) << mode << " " << hz;
        }
}

TEST (VoiceFilter, Drive)
{
    // Each drive step moves two table entries, or 0.2 dB: 1 reads entry 962 and 100 reads 1160, a
    // gain of 10. Drive beyond the range stops at entry 1200 above and at a gain of 0 below.
    EXPECT_EQ (filterDriveGain (100), decibelTable[1160]);
    EXPECT_EQ (filterDriveGain (100), 167772160);  // +20 dB
    EXPECT_EQ (filterDriveGain (0), kUnity);
    EXPECT_EQ (filterDriveGain (1), decibelTable[962]);
    EXPECT_EQ (filterDriveGain (INT32_MAX), decibelTable[1200]);
    EXPECT_EQ (filterDriveGain (INT32_MIN), 0);

    // Half scale times 10 is 5.0, deep in the soft clipper, so the result lies within 1% of unity.
    const int32_t driven = driveSample (kUnity / 2, filterDriveGain (100));
    EXPECT_EQ (driven, softClipLookup (5 * kUnity));
    EXPECT_GT (driven, kUnity - kUnity / 100);
    EXPECT_LE (driven, kUnity);
    EXPECT_EQ (driveSample (INT32_MAX, filterDriveGain (100)), kUnity);  // no wrap past int32
    EXPECT_EQ (driveSample (INT32_MIN, filterDriveGain (100)), -kUnity);

    VoiceFilter f;
    int32_t block[2] = { kUnity / 2, -kUnity / 2 };
    // Drive still applies with the filter off, and the clipper is symmetric for opposite inputs.
    f.processDriven (block, 2, VoiceFilter::kOff, filterDriveGain (100));
    EXPECT_EQ (block[0], driven);
    EXPECT_EQ (block[1], -driven);
}
