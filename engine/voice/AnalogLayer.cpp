/*
 * Adds a two-oscillator subtractive-style layer with sub oscillator and noise to a stereo buffer.
 * render reads the live parameters once, turns them into a CallSetup of increments, widths and
 * gains, and then picks a loop compiled for the chosen wave. That loop calls oscillators for two
 * samples, mixes in sub and noise, applies the level ramp and accumulates into left and right. The
 * phase array lives on between calls: entries 0 and 1 are the main oscillators, 2 and 3 the slaves
 * or modulators, 4 to 10 the seven saws and 11 the sub.
 */
#include "AnalogLayer.h"

#include "engine/base/FixedPoint.h"
#include "engine/params/LiveParameter.h"
#include "engine/base/VoiceRandom.h"

namespace
{
// 1.0 in Q24, the scale of samples and gains here. Phases use the full 32 bits for one cycle, so
// they wrap without a test.
constexpr int32_t kOne = 1 << 24;
constexpr uint32_t kHalfCycle = 0x80000000u;
constexpr uint32_t kQuarterCycle = 0x40000000u;

// (1 - t)^2 in Q24 for t in 0..1.
inline int32_t blepResidual (uint64_t t) noexcept
{
    // Expanded as 1 - 2t + t^2, so t = 0 gives 1.0, t = 0.5 gives 0.25 and t = 1 gives 0. The
    // square needs up to 48 bits, hence the 64-bit argument.
    return static_cast<int32_t> (static_cast<int64_t> (kOne) - 2 * static_cast<int64_t> (t)
                                 + static_cast<int64_t> ((t * t) >> 24));
}

// Band-limiting term of a falling edge (a drop of 2.0) at phase e for a sample at phase q
// with increment d: +residual just after the edge, -residual just before it, else 0. A rising
// edge takes the negative.
inline int32_t fallingEdge (uint32_t q, uint32_t d, uint32_t e) noexcept
{
    // An oscillator that stands still crosses no edge.
    if (d == 0)
        return 0;
    // Unsigned distances wrap, so a phase just below 2^32 counts as just before an edge at 0. With
    // d = 0x10000000 and e = 0, phase 0x08000000 is half a step after the edge and gets +0.25,
    // while 0xF8000000 gets -0.25.
    const uint32_t after = q - e;
    if (after < d)
        return blepResidual ((static_cast<uint64_t> (after) << 24) / d);
    const uint32_t before = e - q;
    if (before < d)
        return -blepResidual ((static_cast<uint64_t> (before) << 24) / d);
    return 0;
}

// Ramp from -1 to +1 with its falling edge at phase 0.
inline int32_t saw (uint32_t q, uint32_t d) noexcept
{
    // The shift maps the cycle to 0..2.0 in Q24. A sample exactly on the edge gets -1 + 1 = 0, the
    // middle of the jump.
    return static_cast<int32_t> (q >> 7) - kOne + fallingEdge (q, d, 0);
}

// +1 while q < w, else -1: rising edge at 0, falling edge at w.
inline int32_t pulse (uint32_t q, uint32_t d, uint32_t w) noexcept
{
    // The edge terms assume a jump of 2.0, which is the full height of this pulse. Its mean is 2w
    // - 1 with w as a fraction of the cycle, which callers subtract to remove the offset.
    return (q < w ? kOne : -kOne) - fallingEdge (q, d, 0) + fallingEdge (q, d, w);
}

inline int32_t square (uint32_t q, uint32_t d) noexcept { return pulse (q, d, kHalfCycle); }

inline int32_t mulQ24 (int64_t a, int64_t b) noexcept { return static_cast<int32_t> ((a * b) >> 24); }

// Everything of one call that does not change per sample.
struct CallSetup
{
    uint32_t d1 = 0, d2 = 0;         // oscillator increments
    uint32_t slave1 = 0, slave2 = 0; // sync slave or ring modulator increments
    uint32_t sub = 0;
    int32_t colour = 0, control2 = 0;
    uint32_t sawPulseWidth = 0, pulseWidth = 0;
    int32_t sawPulseMean = 0, pulseMean = 0;
    int64_t foldGain = kOne;
    uint32_t superIncrement[7] {};
    int32_t centreGain = 0, sideGain = 0;
    int32_t subLevel = 0, noiseLevel = 0;
};

// The two oscillator outputs of one sample; advances the phases the wave uses.
template <int kWave>
inline void oscillators (uint32_t* ph, const CallSetup& s, int32_t& y1, int32_t& y2) noexcept
{
    if constexpr (kWave == AnalogLayer::kPulse)
    {
        // A narrow pulse sits mostly at -1; subtracting its mean keeps the offset out of the mix
        // as the width changes.
        y1 = pulse (ph[0], s.d1, s.pulseWidth) - s.pulseMean;
        y2 = pulse (ph[1], s.d2, s.pulseWidth) - s.pulseMean;
        ph[0] += s.d1;
        ph[1] += s.d2;
    }
    else if constexpr (kWave == AnalogLayer::kTriangle)
    {
        const uint32_t inc[2] = { s.d1, s.d2 };
        int32_t y[2];
        for (int o = 0; o < 2; ++o)
        {
            // The phase becomes -2.0..+2.0, and its absolute value less 1 is a triangle. The
            // quarter-cycle shift makes it start at 0.
            const int32_t x = static_cast<int32_t> ((ph[o] + kQuarterCycle) >> 6) - (1 << 25);
            int64_t v = ((static_cast<int64_t> (x < 0 ? -x : x) - kOne) * s.foldGain) >> 24;
            // Reflects at +1 and -1 until the value is back in range: 4.0 becomes -2.0 and then 0.
            // The gain is at most 4.0 because colour is clamped, so two passes are enough.
            while (v > kOne || v < -kOne)
                v = v > kOne ? 2 * static_cast<int64_t> (kOne) - v : -2 * static_cast<int64_t> (kOne) - v;
            y[o] = static_cast<int32_t> (v);
            ph[o] += inc[o];
        }
        y1 = y[0];
        y2 = y[1];
    }
    else if constexpr (kWave == AnalogLayer::kSuperSaw)
    {
        int32_t v[7];
        for (int i = 0; i < 7; ++i)
        {
            v[i] = saw (ph[4 + i], s.superIncrement[i]);
            ph[4 + i] += s.superIncrement[i];
        }
        // The centre saw goes to both outputs. The detuned ones are split between them, two in y1
        // and four in y2, which gives the stereo spread.
        const int32_t centre = mulQ24 (s.centreGain, v[3]);
        y1 = centre + mulQ24 (s.sideGain, static_cast<int64_t> (v[1]) + v[5]);
        y2 = centre + mulQ24 (s.sideGain, static_cast<int64_t> (v[0]) + v[2] + v[4] + v[6]);
    }
    else if constexpr (kWave == AnalogLayer::kSync)
    {
        const uint32_t master[2] = { s.d1, s.d2 };
        const uint32_t slave[2] = { s.slave1, s.slave2 };
        int32_t y[2];
        for (int o = 0; o < 2; ++o)
        {
            uint32_t& m = ph[o];
            uint32_t& sl = ph[2 + o];
            const uint32_t d = master[o];
            // The sample is taken from the slave before either phase moves.
            y[o] = saw (sl, slave[o]);
            const uint32_t old = m;
            m += d;
            // A sum smaller than before means the 32-bit master phase wrapped; m is then the
            // distance past the edge.
            if (m < old)
            {
                // The master restarted: the slave restarts where it would be after the
                // fraction of the sample past the master's edge, its jump band-limited.
                const uint32_t oldSlave = sl;
                // With a slave three times as fast as the master and m at half of d, the slave
                // restarts at 1.5 d.
                sl = static_cast<uint32_t> ((static_cast<uint64_t> (slave[o]) * m) / (d == 0 ? 1u : d));
                if (d != 0)
                {
                    const int64_t t = static_cast<int64_t> ((static_cast<uint64_t> (m) << 24) / d);
                    const int64_t shape = 2 * t - ((t * t) >> 24) - kOne;
                    y[o] -= static_cast<int32_t> ((shape * static_cast<int64_t> (oldSlave >> 8)) >> 24);
                }
            }
            else
            {
                sl += slave[o];
            }
        }
        y1 = y[0];
        y2 = y[1];
    }
    else if constexpr (kWave == AnalogLayer::kCrossMod)
    {
        const uint32_t carrierInc[2] = { s.d1, s.d2 };
        const uint32_t modInc[2] = { s.slave1, s.slave2 };
        int32_t y[2];
        for (int o = 0; o < 2; ++o)
        {
            const int64_t carrier = saw (ph[o], carrierInc[o]);
            const int64_t modulator = square (ph[2 + o], modInc[o]);
            const int64_t ring = (carrier * modulator) >> 24;
            // Crossfades from the plain carrier at control2 = 0 to the full ring product at 1.0.
            y[o] = static_cast<int32_t> (carrier + (((ring - carrier) * s.control2) >> 24));
            ph[o] += carrierInc[o];
            ph[2 + o] += modInc[o];
        }
        y1 = y[0];
        y2 = y[1];
    }
    else // Saw, and every unknown wave
    {
        // The pulse runs on the saw's own phase, so the two stay locked; colour 0 leaves a pure
        // saw.
        y1 = saw (ph[0], s.d1) + mulQ24 (pulse (ph[0], s.d1, s.sawPulseWidth) - s.sawPulseMean, s.colour);
        y2 = saw (ph[1], s.d2) + mulQ24 (pulse (ph[1], s.d2, s.sawPulseWidth) - s.sawPulseMean, s.colour);
        ph[0] += s.d1;
        ph[1] += s.d2;
    }
}

// kTwoOctavePulse: sub type 2, +1.5 for a quarter cycle and -0.5 for the rest (zero mean);
// otherwise a square.
template <int kWave, bool kTwoOctavePulse>
void renderSteps (uint32_t* ph, const CallSetup& s, int32_t* left, int32_t* right, int32_t levelStart,
                  int32_t levelEnd, int32_t amplitude, int32_t width, uint32_t& randomState) noexcept
{
    // At width 256 nothing crosses over and the oscillators are fully left and right. At width 0
    // both channels get the same sum.
    const int64_t crossGain = 256 - width;
    // Works on a local copy that is written back at the end, so the next call continues the noise
    // sequence.
    uint32_t rs = randomState;
    for (int j = 0; j < AnalogLayer::kSteps; ++j)
    {
        int32_t y1, y2;
        oscillators<kWave> (ph, s, y1, y2);

        int32_t sub;
        // The pulse drops from 1.5 to -0.5, again a height of 2.0, so the same edge terms fit.
        if constexpr (kTwoOctavePulse)
            sub = (ph[11] < kQuarterCycle ? 0x1800000 : -0x800000) - fallingEdge (ph[11], s.sub, 0)
                  + fallingEdge (ph[11], s.sub, kQuarterCycle);
        else
            sub = square (ph[11], s.sub);
        ph[11] += s.sub;

        // One random value is drawn per sample even at noise level 0, so the sequence does not
        // depend on the level.
        const int64_t noise = mulQ24 (signedRandom (nextVoiceRandom (rs), 7), s.noiseLevel);
        // The sub gets the same halving as the oscillators below, and the noise is quartered.
        const int64_t extra = (mulQ24 (sub, s.subLevel) >> 1) + (noise >> 2);

        // Counting from j + 1 makes the last step hit levelEnd exactly, so a following call that
        // starts there continues without a repeated value.
        const int64_t level = levelStart + (static_cast<int64_t> (levelEnd) - levelStart) * (j + 1) / AnalogLayer::kSteps;
        const int64_t gain = (level * amplitude) >> 15;
        const int64_t a = y1 >> 1;
        const int64_t b = y2 >> 1;
        // Adds to what the buffers already hold, so the caller has to clear or fill them first.
        left[j] += static_cast<int32_t> ((((a + ((b * crossGain) >> 8) + extra) * gain) >> 24) >> 1);
        right[j] += static_cast<int32_t> ((((b + ((a * crossGain) >> 8) + extra) * gain) >> 24) >> 1);
    }
    randomState = rs;
}

// Turns the run-time flag into a template argument, which keeps the test out of the sample loop.
template <int kWave>
void renderWave (bool twoOctavePulse, uint32_t* ph, const CallSetup& s, int32_t* left, int32_t* right,
                 int32_t levelStart, int32_t levelEnd, int32_t amplitude, int32_t width, uint32_t& randomState) noexcept
{
    if (twoOctavePulse)
        renderSteps<kWave, true> (ph, s, left, right, levelStart, levelEnd, amplitude, width, randomState);
    else
        renderSteps<kWave, false> (ph, s, left, right, levelStart, levelEnd, amplitude, width, randomState);
}
} // namespace

void AnalogLayer::render (int32_t* left, int32_t* right, const int32_t* extendedParameters, int32_t pitch1,
                          int32_t pitch2, int32_t basePitch, int32_t levelStart, int32_t levelEnd, int32_t amplitude,
                          int32_t colour, int32_t width, uint32_t& randomState, const xdsp::DspTables& tables) noexcept
{
    // The wave is a selector: any value outside 0..5 plays as Saw.
    const int32_t wave = readLiveSelector (extendedParameters, xparam::AWAV);
    // Unlike the wave, the sub type is clamped to its row's range.
    const int32_t subType = readLiveParameter (extendedParameters, xparam::ASTY);

    CallSetup s;
    // The limits below rely on this clamp: pulse width stays at 5% or more, and the fold gain at
    // 4.0 or less.
    s.colour = colour < 0 ? 0 : (colour > kOne ? kOne : colour);
    s.control2 = fixed::percentQ24 (readLiveParameter (extendedParameters, xparam::ACT2));
    s.subLevel = fixed::percentQ24 (readLiveParameter (extendedParameters, xparam::ASUB));
    s.noiseLevel = fixed::percentQ24 (readLiveParameter (extendedParameters, xparam::ANOI));
    s.d1 = increment (pitch1, tables);
    s.d2 = increment (pitch2, tables);

    // One octave below the base pitch for sub type 0, two for the others.
    s.sub = increment (static_cast<int64_t> (basePitch) + (subType == 0 ? 19200 : 0) - 38400, tables);

    // Held in 64 bits because the products below exceed 32 bits before their shift.
    const int64_t c = s.colour;
    switch (wave)
    {
        case kPulse:
            // 0x73333333 is 45% of a cycle, so the width runs from 50% at colour 0 to 5% at 1.0,
            // where the mean is -0.9.
            s.pulseWidth = kHalfCycle - static_cast<uint32_t> ((c * 0x73333333) >> 24);
            s.pulseMean = static_cast<int32_t> (s.pulseWidth >> 7) - kOne;
            break;
        case kTriangle:
            s.foldGain = kOne + 3 * c;
            break;
        case kSuperSaw:
        {
            static constexpr int32_t kSpread[7] = { -1100, -629, -195, 0, 199, 622, 1075 };
            // An octave is 19200 pitch units. At full colour the outermost saws are about 1760
            // units below and 1720 above, a little over a semitone.
            for (int i = 0; i < 7; ++i)
                s.superIncrement[i] = increment (pitch1 + static_cast<int32_t> (((c * kSpread[i] / 10000) * 16000) >> 24), tables);
            // control2 moves the centre from 1.0 to 0.45 and the sides from 0 to 0.6; at 0 both
            // outputs carry the centre saw alone.
            s.centreGain = kOne - static_cast<int32_t> ((static_cast<int64_t> (s.control2) * 0x8CCCCC) >> 24);
            s.sideGain = static_cast<int32_t> ((static_cast<int64_t> (s.control2) * 0x999999) >> 24);
            break;
        }
        case kSync:
        {
            // Colour raises the slave by up to three octaves above its master.
            const int32_t up = static_cast<int32_t> ((c * 57600) >> 24);
            s.slave1 = increment (pitch1 + up, tables);
            s.slave2 = increment (pitch2 + up, tables);
            break;
        }
        case kCrossMod:
        {
            // The modulator sits 7 semitones above the carrier at colour 0 and two octaves more at
            // full colour.
            const int32_t up = static_cast<int32_t> ((c * 38400) >> 24) + 11200;
            s.slave1 = increment (pitch1 + up, tables);
            s.slave2 = increment (pitch2 + up, tables);
            break;
        }
        default:
            // control2 widens the added pulse from 5% to 50%, since 0x73333333 + 0x0CCCCCCD is
            // half a cycle.
            s.sawPulseWidth = static_cast<uint32_t> ((static_cast<int64_t> (s.control2) * 0x73333333) >> 24) + 0x0CCCCCCDu;
            s.sawPulseMean = static_cast<int32_t> (s.sawPulseWidth >> 7) - kOne;
            break;
    }

    // Keeps the cross gain of the mix within 0..256.
    const int32_t w = width < 0 ? 0 : (width > 256 ? 256 : width);
    const bool twoOctavePulse = subType == 2;
    // Uses the same copy of wave as the setup above, so a parameter change by another thread
    // cannot pair one wave's setup with another wave's loop.
    switch (wave)
    {
        case kPulse: renderWave<kPulse> (twoOctavePulse, phase, s, left, right, levelStart, levelEnd, amplitude, w, randomState); break;
        case kTriangle: renderWave<kTriangle> (twoOctavePulse, phase, s, left, right, levelStart, levelEnd, amplitude, w, randomState); break;
        case kSuperSaw: renderWave<kSuperSaw> (twoOctavePulse, phase, s, left, right, levelStart, levelEnd, amplitude, w, randomState); break;
        case kSync: renderWave<kSync> (twoOctavePulse, phase, s, left, right, levelStart, levelEnd, amplitude, w, randomState); break;
        case kCrossMod: renderWave<kCrossMod> (twoOctavePulse, phase, s, left, right, levelStart, levelEnd, amplitude, w, randomState); break;
        default: renderWave<kSaw> (twoOctavePulse, phase, s, left, right, levelStart, levelEnd, amplitude, w, randomState); break;
    }
}
