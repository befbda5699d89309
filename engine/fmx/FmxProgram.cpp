/*
 * Builds the start-up program, turns a program's float fields into fixed point, and looks up key
 * curves on the result. prepareFixedPoint clamps each float before scaling it, so the products fit
 * their integer types, and curveValue then works on those integers. The lookup therefore needs a
 * prepared program: after the default constructor the fixed-point arrays are still zero, and a
 * later change to a float field leaves them stale until the preparation runs again.
 */
#include "FmxProgram.h"

#include <cmath>

namespace xdsp
{
namespace
{
// Clamp, scale and round half away from zero. A NaN (only an edited copy can hold one; the
// parser turns non-finite floats into 0) counts as 0.
int32_t toFixed (double v, double lo, double hi, double scale) noexcept
{
    // NaN compares false with both bounds, so without this test it would pass the clamp and reach
    // llround, which has no defined result for it.
    if (std::isnan (v))
        v = 0.0;
    v = v < lo ? lo : (v > hi ? hi : v);
    // The largest product is an envelope time, 1000000 ms * 1000 = 1000000000, which still fits
    // int32_t.
    return static_cast<int32_t> (std::llround (v * scale));
}

// The segment shape number -10..10 of a slope 0..1 (0.5 = straight), computed in float.
int8_t slopeIndex (float slope) noexcept
{
    // Slope 0.75 gives 0.25 * 25 = 6.25, hence index 6; slope 0 gives -12.5, which the clamp
    // brings to -10.
    float s = (slope - 0.5f) * 25.0f;
    if (std::isnan (s))
        return 0;
    // Clamping before rounding gives the same result as after it, and keeps lround defined.
    s = s < -10.0f ? -10.0f : (s > 10.0f ? 10.0f : s);
    return static_cast<int8_t> (std::lround (s));
}

void setEnvelope (FmxEnvelope& e, const float (&times)[3], const float (&levels)[3], int loopStart, int loopEnd)
{
    e.lastPoint = 2;
    for (int j = 0; j < 3; ++j)
    {
        e.time[j] = times[j];
        e.level[j] = levels[j];
        e.slope[j] = 0.5f;
    }
    e.loopStart = loopStart;
    e.loopEnd = loopEnd;
}
} // namespace

FmxProgram::FmxProgram() : name ("INIT FMX")
{
    struct Default { int index; uint8_t value; };
    constexpr Default defaults[] = {
        { 1, 24 }, { 2, 5 }, { 3, 8 }, { FmxGlobal::unisonVoices, 1 }, { 13, 1 },
        { FmxGlobal::portamento, 50 }, { 19, 1 }, { FmxGlobal::lfo1Wave, 3 }, { FmxGlobal::lfo1Rate, 47 },
        { 27, 1 }, { FmxGlobal::lfo2Wave, 3 }, { FmxGlobal::lfo2Rate, 66 },
        { FmxGlobal::filterSerial, 100 }, { FmxGlobal::filterMix, 100 }, { FmxGlobal::filterCutoff, 50 },
        { FmxGlobal::filterSpread, 10 }, { FmxGlobal::filterResonance, 50 }, { FmxGlobal::filterResonance2, 50 },
        { FmxGlobal::noiseCutoff, 80 }, { FmxGlobal::noiseResonance, 50 }, { FmxGlobal::saturatorGain, 90 },
        { FmxGlobal::saturatorLimit, 75 }, { FmxGlobal::delayTime, 55 }, { FmxGlobal::reverbAmount, 57 },
        { FmxGlobal::chorusAmount, 30 }, { FmxGlobal::delayFeedback, 35 }, { FmxGlobal::delayTone, 85 },
        { FmxGlobal::effectsLevel, 50 }, { FmxGlobal::chorusRate, 34 }, { 60, 1 },
    };
    for (const auto& d : defaults)
        globals[d.index] = d.value;

    for (int u = 0; u < kFmxUnits; ++u)
    {
        unitOn[u] = u < kFmxOperators ? 1 : 0;
        unitWave[u] = 1;
        ratio[u] = 1.0f;
    }
    modTable[FmxModRow::bendUp][FmxModRow::pitchColumn] = 2;
    modTable[FmxModRow::bendDown][FmxModRow::pitchColumn] = -2;
    modTable[FmxModRow::lfo1Wheel][FmxModRow::pitchColumn] = 20;

    // Level 1 is reached after 1 ms and kept through point 1, where the loop starts and ends; the
    // 300 ms fall to 0 comes after it.
    for (int k = 0; k < 8; ++k)
        setEnvelope (envelopes[k], { 1.0f, 500.0f, 300.0f }, { 1.0f, 1.0f, 0.0f }, 1, 1);
    setEnvelope (envelopes[8], { 100.0f, 200.0f, 500.0f }, { 0.0f, 0.0f, 0.0f }, 0, 1);

    for (auto& c : curves)
    {
        // key[0] and the values stay 0, which makes a flat curve over keys 0-127.
        c.lastPoint = 2;
        c.key[1] = 60.0f;
        c.key[2] = 127.0f;
        c.shape[0] = c.shape[1] = c.shape[2] = 0.5f;
    }
    matrix[0][FmxMatrix::out] = 100;
}

FmxProgram FmxProgram::blank()
{
    return FmxProgram (BlankTag {});
}

void FmxProgram::prepareFixedPoint() noexcept
{
    for (int u = 0; u < kFmxOperators; ++u)
    {
        ratioQ16[u] = toFixed (ratio[u], 0.0, 64.0, 65536.0);
        offsetMilliHz[u] = toFixed (offsetHz[u], -1000.0, 1000.0, 1000.0);
    }
    for (int k = 0; k < kFmxUnits; ++k)
    {
        const FmxEnvelope& e = envelopes[k];
        for (int j = 0; j < kFmxPoints; ++j)
        {
            if (j <= e.lastPoint)
            {
                envTimeUs[k][j] = toFixed (e.time[j], 0.0, 1000000.0, 1000.0);
                envLevelQ24[k][j] = toFixed (e.level[j], -1.0, 1.0, 16777216.0);
                envSlopeIndex[k][j] = slopeIndex (e.slope[j]);
            }
            else
            {
                // Points past the last one get fixed filler (30 ms, level 0, straight), so
                // leftovers in the float arrays cannot show through.
                envTimeUs[k][j] = 30000;
                envLevelQ24[k][j] = 0;
                envSlopeIndex[k][j] = 0;
            }
        }
    }
    for (int c = 0; c < kFmxCurves; ++c)
        for (int j = 0; j < kFmxPoints; ++j)
        {
            curveKeyQ8[c][j] = toFixed (curves[c].key[j], 0.0, 127.0, 256.0);
            curveValueCenti[c][j] = toFixed (curves[c].value[j], -120.0, 120.0, 100.0);
        }
}

// Linear between points, flat outside them. With points at keys 0 and 60 holding 0 and -1200, key
// 30 gives 7680 * -1200 / 15360 = -600. The division truncates toward zero.
int32_t FmxProgram::curveValue (int curve, int key) const noexcept
{
    if (curve < 0 || curve >= kFmxCurves)
        return 0;
    const int32_t* k = curveKeyQ8[curve];
    const int32_t* v = curveValueCenti[curve];
    const int n = curves[curve].lastPoint < 0 ? 0
                  : (curves[curve].lastPoint > kFmxMaxLastPoint ? kFmxMaxLastPoint : curves[curve].lastPoint);
    const int64_t x = static_cast<int64_t> (key) * 256;
    if (n <= 0 || k[0] >= x)
        return v[0];
    int i = 1;
    // The strict compare stops at the first point at or above x, so a key exactly on a point
    // returns that point's value, and where two points share a key the first one answers for it.
    while (i <= n && k[i] < x)
        ++i;
    if (i > n)
        return v[n];
    // k[i - 1] < x <= k[i], so the divisor is positive.
    return static_cast<int32_t> (v[i - 1] + (x - k[i - 1]) * (v[i] - v[i - 1]) / (k[i] - k[i - 1]));
}
} // namespace xdsp
