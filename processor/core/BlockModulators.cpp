/*
 * Moves three free-running 32-bit phases forward one sub-block at a time and shapes them into
 * modulation values, mostly in Q24. ratesFor is called first, and its result is passed to advance
 * or advanceUnheard for each sub-block. Both take the same stepping path, so heard and unheard
 * stretches leave the phases, the held value and the random generator in the same state. The free
 * functions at the end turn a second-LFO value or a wheel position into a gain, a pan position or
 * cents.
 */
#include "BlockModulators.h"

#include "engine/dsp/DspTables.h"
#include "engine/base/FixedPoint.h"
#include "engine/base/VoiceRandom.h"
#include "ExtendedValues.h"
#include "engine/params/ExtendedParameters.h"

#include <cstdlib>

namespace
{
int32_t rateIndex (int32_t v) noexcept
{
    // Clamping keeps a parameter outside the table from reading past either end.
    return fixed::clampInt (v, 0, xdsp::kRateTableSize - 1);
}

// A triangle of the 32-bit phase, Q24 -1.0 .. 1.0: 1.0 at phase 0, -1.0 at the half.
int32_t triangleOf (uint32_t phase) noexcept
{
    // The shift leaves 26 bits, which fit a signed int; a quarter cycle gives 2^24 - 2^25, whose
    // magnitude less kUnity is 0.
    return std::abs (static_cast<int32_t> (phase >> 6) - (1 << 25)) - fixed::kUnity;
}
} // namespace

BlockModulators::Rates BlockModulators::ratesFor (const xdsp::DspTables& tables, const int32_t* ext,
                                                 int32_t modWheelValue) noexcept
{
    const auto& rate = tables.lfoRateTable();
    Rates r;
    r.vibratoIncrement = static_cast<uint32_t> (rate[rateIndex (xvalue::get (ext, xparam::VBRT))]) * 64u;
    // The wheel's share is truncated to whole cents before the scaling by 16: VBDP 10, VBWH 50 and
    // wheel 64 give (10 + 25) * 16 = 560.
    r.vibratoDepth = (xvalue::get (ext, xparam::VBDP) + modWheelValue * xvalue::get (ext, xparam::VBWH) / 127) * 16;
    r.lfo2Increment = static_cast<uint32_t> (rate[rateIndex (xvalue::get (ext, xparam::L2RT))]) * 64u;
    return r;
}

BlockModulators::Values BlockModulators::advance (const Rates& rates, const xdsp::DspTables& tables,
                                                  const int32_t* ext, uint32_t& randomState) noexcept
{
    // The same steps as a sub-block no voice hears, then the values only voices read.
    Values v;
    // This must come first, since the vibrato and colour values below are read from the phases it
    // has just moved.
    v.lfo2 = advanceUnheard (rates, tables, ext, randomState);
    v.vibrato = static_cast<int32_t> ((static_cast<int64_t> (xdsp::lfoSineLookup (vibratoPhase)) * rates.vibratoDepth) >> 24);
    v.colorLfo = triangleOf (colorLfoPhase);
    return v;
}

int32_t BlockModulators::advanceUnheard (const Rates& rates, const xdsp::DspTables& tables, const int32_t* ext,
                                         uint32_t& randomState) noexcept
{
    vibratoPhase += rates.vibratoIncrement;
    const int32_t lfo2 = advanceLfo2 (rates, ext, randomState);
    advanceColorLfo (tables, ext);
    return lfo2;
}

int32_t BlockModulators::advanceLfo2 (const Rates& rates, const int32_t* ext, uint32_t& randomState) noexcept
{
    const uint32_t before = lfo2Phase;
    lfo2Phase += rates.lfo2Increment;
    // Unsigned overflow marks the end of a cycle: 0xF0000000 plus 0x20000000 becomes 0x10000000,
    // which is smaller than before. An increment of 0 never counts as a wrap.
    const bool wrapped = lfo2Phase < before;
    switch (xvalue::get (ext, xparam::L2SH))
    {
        case 0:
            return xdsp::lfoSineLookup (lfo2Phase);
        case 1:
            return triangleOf (lfo2Phase);
        case 2:
            // A falling ramp: 1.0 at phase 0, 0 at the half, and just above -1.0 at the end.
            return fixed::kUnity - static_cast<int32_t> (lfo2Phase >> 7);
        case 3:
            return lfo2Phase < 0x80000000u ? fixed::kUnity : -fixed::kUnity;
        // Any other shape value is sample and hold. Random numbers are drawn only here, so the
        // other shapes leave randomState untouched, and the held value survives a change of shape.
        default:
            if (wrapped)
                lfo2HoldValue = signedRandom (nextVoiceRandom (randomState), 7);
            return lfo2HoldValue;
    }
}

void BlockModulators::advanceColorLfo (const xdsp::DspTables& tables, const int32_t* ext) noexcept
{
    // Unlike the other two rates, this one is read again on each sub-block, so a change of AMRT
    // does not wait for ratesFor.
    colorLfoPhase += static_cast<uint32_t> (tables.lfoRateTable()[rateIndex (xvalue::get (ext, xparam::AMRT))]) * 64u;
}

int32_t tremoloGainFor (int32_t lfo2, int32_t l2tr) noexcept
{
    if (l2tr < 1)
        return fixed::kUnity;
    const int64_t depth = static_cast<int64_t> (l2tr) * 167772;
    // The LFO is first moved to 0..1.0, so its peak gives the lowest gain: l2tr 50 gives about 0.5
    // at the peak and unity at the trough.
    return fixed::kUnity - static_cast<int32_t> (((static_cast<int64_t> (lfo2 + fixed::kUnity) >> 1) * depth) >> 24);
}

int32_t panPositionFor (int32_t lfo2, int32_t l2pn) noexcept
{
    if (l2pn < 1)
        return 512;
    // With l2pn 50 the position swings between 256 and 768; 100 reaches the full 0..1024.
    return 512 + static_cast<int32_t> ((static_cast<int64_t> (lfo2) * l2pn * 512 / 100) >> 24);
}

int32_t pitchBendCentsFor (int32_t pitchBend, int32_t rangeUp, int32_t rangeDown) noexcept
{
    const int32_t range = pitchBend >= 8192 ? rangeUp : rangeDown;
    // The wheel has one step fewer above centre, and the division truncates: with a range of 2,
    // position 0 gives -200 cents but 16383 gives 199.
    return static_cast<int32_t> ((static_cast<int64_t> (pitchBend - 8192) * range * 100) / 8192);
}
