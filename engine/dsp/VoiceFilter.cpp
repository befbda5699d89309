/*
 * Derives the coefficients of both filter stages from a prewarped frequency and a damping, and
 * runs the filter over blocks of samples. Coefficients are computed first and stored by
 * setCoefficients; the block methods then pick a mode once and run a loop compiled for it. The
 * integrator state lives in the VoiceFilter and carries over from one block to the next, so blocks
 * must be processed in playing order.
 */
#include "VoiceFilter.h"

#include "engine/base/FixedPoint.h"

namespace xdsp
{
namespace
{
constexpr int64_t kOne24 = int64_t { 1 } << 24;
constexpr int32_t kMaxG = 1006632960;  // 60.0, the ceiling of filterTanTable

struct Stage
{
    int32_t a1, a2, a3;
};

// den >= 2^24 for g, damping >= 0, so a1 <= 2^30 and a2, a3 stay below it.
Stage stageCoefficients (int64_t g, int64_t damping) noexcept
{
    // This is 1 + g * (g + damping): the Q48 product is shifted back to Q24 before 1.0 is added.
    // The work is in 64 bits because the product far exceeds int32.
    const int64_t den = (((g + damping) * g) >> 24) + kOne24;
    // 2^54 divided by a Q24 value gives Q30. With g = 1.0 and damping = 2.0, den is 4.0 and a1, a2
    // and a3 all come out as 2^28, or 0.25.
    const int64_t a1 = (int64_t { 1 } << 54) / den;
    const int64_t a2 = (a1 * g) >> 24;
    const int64_t a3 = (a2 * g) >> 24;
    return { static_cast<int32_t> (a1), static_cast<int32_t> (a2), static_cast<int32_t> (a3) };
}

// The record is copied into a local for the loop: the sample buffer could alias it, which
// would force every state word through memory on each sample.
template <int M>
void processMode (VoiceFilter& f, int32_t* samples, int numSamples) noexcept
{
    VoiceFilter local = f;
    for (int i = 0; i < numSamples; ++i)
        samples[i] = local.tickMode<M> (samples[i]);
    // Writes the advanced integrators back; without this the next block would restart from the old
    // state.
    f = local;
}

// The drive comes before the filter, so the filter also shapes the harmonics that the soft clip
// adds.
template <int M>
void processDrivenMode (VoiceFilter& f, int32_t* samples, int numSamples, int32_t gain) noexcept
{
    VoiceFilter local = f;
    for (int i = 0; i < numSamples; ++i)
        samples[i] = local.tickMode<M> (driveSample (samples[i], gain));
    f = local;
}
} // namespace

int32_t VoiceFilter::dampingFromResonance (int32_t resonance) noexcept
{
    // Resonance 50 becomes 500 thousandths and a damping of 17112761, about 1.02.
    return dampingFromThousandths (10 * fixed::clampInt (resonance, 0, 100));
}

VoiceFilterCoefficients VoiceFilter::computeCoefficients (int32_t g, int32_t damping) noexcept
{
    const int64_t gc = g < 0 ? 0 : (g > kMaxG ? kMaxG : g);
    const int64_t ka = damping < 0 ? 0 : damping;
    // A damping of 0 gives stage B 1.25 and a damping of 2.0 gives it 2.25, so strong resonance
    // comes from stage A alone.
    const int64_t kbb = ((ka + (int64_t { 1 } << 25)) >> 1) + (int64_t { 1 } << 22);
    const Stage a = stageCoefficients (gc, ka);
    const Stage b = stageCoefficients (gc, kbb);
    // The limited dampings are returned with the coefficients because the notch and high-pass
    // outputs must subtract the same damping that the denominators used.
    return { a.a1, a.a2, a.a3, static_cast<int32_t> (ka), b.a1, b.a2, b.a3, static_cast<int32_t> (kbb) };
}

// Leaves the integrators alone, so the cutoff can move during a note without a restart. The eight
// values belong together and must come from one computeCoefficients call.
void VoiceFilter::setCoefficients (const VoiceFilterCoefficients& c) noexcept
{
    a1 = c.a1;
    a2 = c.a2;
    a3 = c.a3;
    k = c.k;
    a1b = c.a1b;
    a2b = c.a2b;
    a3b = c.a3b;
    kb = c.kb;
}

void VoiceFilter::process (int32_t* samples, int numSamples, int32_t mode) noexcept
{
    // Mode is a template argument from here on, so the sample loop has no mode branch.
    switch (mode)
    {
        case kLowPass24: processMode<kLowPass24> (*this, samples, numSamples); break;
        case kLowPass12: processMode<kLowPass12> (*this, samples, numSamples); break;
        case kBandPass12: processMode<kBandPass12> (*this, samples, numSamples); break;
        case kHighPass12: processMode<kHighPass12> (*this, samples, numSamples); break;
        case kNotch: processMode<kNotch> (*this, samples, numSamples); break;
        case kHighPass24: processMode<kHighPass24> (*this, samples, numSamples); break;
        // An unknown mode leaves both samples and state untouched, as tick does.
        default: break;
    }
}

void VoiceFilter::processDriven (int32_t* samples, int numSamples, int32_t mode, int32_t driveGain) noexcept
{
    switch (mode)
    {
        case kLowPass24: processDrivenMode<kLowPass24> (*this, samples, numSamples, driveGain); break;
        case kLowPass12: processDrivenMode<kLowPass12> (*this, samples, numSamples, driveGain); break;
        case kBandPass12: processDrivenMode<kBandPass12> (*this, samples, numSamples, driveGain); break;
        case kHighPass12: processDrivenMode<kHighPass12> (*this, samples, numSamples, driveGain); break;
        case kNotch: processDrivenMode<kNotch> (*this, samples, numSamples, driveGain); break;
        case kHighPass24: processDrivenMode<kHighPass24> (*this, samples, numSamples, driveGain); break;
        // Unlike in process, an unknown mode still needs a pass over the samples, because the
        // drive applies even when no filter runs.
        default: processDrivenMode<kOff> (*this, samples, numSamples, driveGain); break;
    }
}
} // namespace xdsp
