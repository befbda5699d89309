#pragma once

#include "engine/base/FixedPoint.h"
#include "FxRing.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace xdsp
{
// Stereo reverb: a pre-delay, eight damped feedback combs per channel in parallel, then four
// allpasses per channel in series (the public-domain Freeverb tuning). What goes back into a
// line is rounded towards zero and each comb's damping towards its line, so a tail dies
// away to exactly 0; rounded down, the lines kept a few negative steps circulating for ever.
struct FxReverb
{
    static constexpr int kCombs = 8;
    static constexpr int kAllpasses = 4;
    // Added before the rate scaling: at 48000 the first comb is 1214 samples long on the left and
    // 1239 on the right.
    static constexpr int kStereoSpread = 23;
    static constexpr int kCombLengths[kCombs] = { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 };
    static constexpr int kAllpassLengths[kAllpasses] = { 556, 441, 341, 225 };

    struct Comb
    {
        std::vector<int32_t> line;
        int32_t position = 0;
        int32_t damp = 0;
    };

    struct Allpass
    {
        std::vector<int32_t> line;
        int32_t position = 0;
    };

    Comb combs[2 * kCombs];          // eight left, then eight right
    Allpass allpasses[2 * kAllpasses]; // four left, then four right
    FxRing preDelay;
    // How many of the latest samples wrote only zeros into every line (counted by whole
    // blocks), and the longest line: once the run reaches it, every line holds only zeros.
    uint32_t zeroRun = 0;
    uint32_t longestLine = 0;

    struct Settings
    {
        int32_t feedback;  // Q15
        int32_t damp1;     // Q15
        int32_t damp2;     // Q15, 32768 - damp1
        // Share of a channel's own tail, wet2 that of the other's. It may exceed 1.0: mix and
        // width at 100 give 196608, which is 6.0.
        int32_t wet1;      // Q15
        int32_t wet2;      // Q15
        int32_t dry;       // Q15
        uint32_t preDelay; // samples
    };

    // Message thread (prepare). Line lengths scale with the rate; a line never gets length 0.
    void prepare (int sampleRate)
    {
        auto scaled = [sampleRate] (int length) {
            const int64_t n = static_cast<int64_t> (length) * sampleRate / 44100;
            return static_cast<size_t> (n < 1 ? 1 : n);
        };
        for (int i = 0; i < kCombs; ++i)
        {
            combs[i] = Comb { std::vector<int32_t> (scaled (kCombLengths[i])) };
            combs[kCombs + i] = Comb { std::vector<int32_t> (scaled (kCombLengths[i] + kStereoSpread)) };
        }
        for (int i = 0; i < kAllpasses; ++i)
        {
            allpasses[i] = Allpass { std::vector<int32_t> (scaled (kAllpassLengths[i])) };
            allpasses[kAllpasses + i] = Allpass { std::vector<int32_t> (scaled (kAllpassLengths[i] + kStereoSpread)) };
        }
        preDelay.resize (static_cast<size_t> (sampleRate / 4 + 8));
        longestLine = preDelay.mask + 1;
        for (const auto& c : combs)
            longestLine = std::max (longestLine, static_cast<uint32_t> (c.line.size()));
        for (const auto& a : allpasses)
            longestLine = std::max (longestLine, static_cast<uint32_t> (a.line.size()));
        zeroRun = longestLine;
    }

    // Whether a silent block changes no sample and no state but the positions: every line
    // holds only zeros and every comb's damping is 0.
    bool restsOnSilence() const noexcept
    {
        int32_t damps = 0;
        for (const auto& c : combs)
            damps |= c.damp;
        return zeroRun >= longestLine && damps == 0;
    }

    // count silent samples through a reverb that restsOnSilence: only the positions move.
    void passSilence (int count) noexcept
    {
        const auto n = static_cast<uint32_t> (count < 0 ? 0 : count);
        for (auto& c : combs)
            c.position = static_cast<int32_t> ((static_cast<uint32_t> (c.position) + n) % c.line.size());
        for (auto& a : allpasses)
            a.position = static_cast<int32_t> ((static_cast<uint32_t> (a.position) + n) % a.line.size());
        preDelay.writeZerosToSilentRing (count);
        countWrites (n, true);
    }

    void process (int32_t* l, int32_t* r, int count, const Settings& s) noexcept
    {
        int32_t written = 0;  // every value written, or'ed together
        for (int i = 0; i < count; ++i)
        {
            const auto in = static_cast<int32_t> ((static_cast<int64_t> (l[i]) + r[i]) >> 7);
            preDelay.write (in);
            written |= in;
            const int32_t input = preDelay.ago (s.preDelay);

            int64_t sumLeft = 0, sumRight = 0;
            for (int c = 0; c < kCombs; ++c)
            {
                sumLeft += comb (combs[c], input, s, written);
                sumRight += comb (combs[kCombs + c], input, s, written);
            }
            int32_t outLeft = fixed::saturate32 (sumLeft);
            int32_t outRight = fixed::saturate32 (sumRight);
            for (int a = 0; a < kAllpasses; ++a)
            {
                outLeft = allpass (allpasses[a], outLeft, written);
                outRight = allpass (allpasses[kAllpasses + a], outRight, written);
            }

            const int64_t wetLeft = static_cast<int64_t> (outLeft) * s.wet1 + static_cast<int64_t> (outRight) * s.wet2;
            const int64_t wetRight = static_cast<int64_t> (outRight) * s.wet1 + static_cast<int64_t> (outLeft) * s.wet2;
            l[i] = fixed::saturate32 ((static_cast<int64_t> (l[i]) * s.dry + wetLeft) >> 15);
            r[i] = fixed::saturate32 ((static_cast<int64_t> (r[i]) * s.dry + wetRight) >> 15);
        }
        countWrites (static_cast<uint32_t> (count < 0 ? 0 : count), written == 0);
    }

private:
    void countWrites (uint32_t count, bool allWereZero) noexcept
    {
        zeroRun = ! allWereZero ? 0 : std::min (zeroRun + std::min (count, longestLine), longestLine);
    }

    static int32_t comb (Comb& c, int32_t input, const Settings& s, int32_t& written) noexcept
    {
        const int32_t o = c.line[static_cast<size_t> (c.position)];
        // (state * damp1 + o * damp2) >> 15 with damp1 + damp2 = 2^15, the step rounded
        // towards o.
        c.damp = fixed::saturate32 (fixed::onePoleStep<15> (c.damp, o, s.damp2));
        const int32_t w = fixed::saturate32 (input + fixed::shiftTowardZero<15> (static_cast<int64_t> (c.damp) * s.feedback));
        c.line[static_cast<size_t> (c.position)] = w;
        written |= w;
        if (++c.position == static_cast<int32_t> (c.line.size()))
            c.position = 0;
        return o;
    }

    static int32_t allpass (Allpass& a, int32_t x, int32_t& written) noexcept
    {
        const int32_t o = a.line[static_cast<size_t> (a.position)];
        const int32_t w = fixed::saturate32 (static_cast<int64_t> (x) + fixed::shiftTowardZero<1> (o));
        a.line[static_cast<size_t> (a.position)] = w;
        written |= w;
        if (++a.position == static_cast<int32_t> (a.line.size()))
            a.position = 0;
        return fixed::saturate32 (static_cast<int64_t> (o) - x);
    }
};
} // namespace xdsp
