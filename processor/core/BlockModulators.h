#pragma once

#include <cstdint>

namespace xdsp
{
class DspTables;
}

// The processor's three block-rate modulators (vibrato, second LFO, colour LFO) and what the
// master effects take from the second LFO. Audio thread only.
struct BlockModulators
{
    // Rates read once per host block from the live extended values.
    struct Rates
    {
        uint32_t vibratoIncrement = 0;  // 32-bit phase per sub-block
        int32_t vibratoDepth = 0;       // 1/16 cent at full sine
        uint32_t lfo2Increment = 0;     // 32-bit phase per sub-block
    };

    // Values of one sub-block.
    struct Values
    {
        int32_t vibrato = 0;   // 1/16 cent, depth applied
        int32_t lfo2 = 0;      // Q24, -1.0 .. 1.0
        int32_t colorLfo = 0;  // Q24, -1.0 .. 1.0
    };

    uint32_t vibratoPhase = 0;
    uint32_t lfo2Phase = 0;
    uint32_t colorLfoPhase = 0;
    int32_t lfo2HoldValue = 0;

    // VBRT, VBDP and VBWH with the mod wheel (0..127), L2RT, from the rate table of the
    // instance's sample rate.
    static Rates ratesFor (const xdsp::DspTables& tables, const int32_t* extendedParameters, int32_t modWheelValue) noexcept;

    // One sub-block: the phases advance (wrapping), the second LFO takes its shape from
    // L2SH and the colour LFO its rate from AMRT. The sample and hold draws from
    // randomState, the processor's generator, each time the LFO phase wraps.
    Values advance (const Rates& rates, const xdsp::DspTables& tables, const int32_t* extendedParameters,
                    uint32_t& randomState) noexcept;

    // A sub-block no voice hears: everything moves as advance moves it (phases, sample and
    // hold, randomState), but only the second LFO's value, which the master effects take, is
    // made.
    int32_t advanceUnheard (const Rates& rates, const xdsp::DspTables& tables, const int32_t* extendedParameters,
                            uint32_t& randomState) noexcept;

private:
    int32_t advanceLfo2 (const Rates& rates, const int32_t* extendedParameters, uint32_t& randomState) noexcept;
    void advanceColorLfo (const xdsp::DspTables& tables, const int32_t* extendedParameters) noexcept;
};

// Q24 gain of the master effects' tremolo for a second-LFO value (L2TR below 1: unity).
int32_t tremoloGainFor (int32_t lfo2, int32_t l2tr) noexcept;

// Pan position 0..1024 of the master effects' auto-pan (L2PN below 1: the centre, 512).
int32_t panPositionFor (int32_t lfo2, int32_t l2pn) noexcept;

// The pitch wheel 0..16383 (8192 = centre) in cents, with the range of its direction.
int32_t pitchBendCentsFor (int32_t pitchBend, int32_t rangeUp, int32_t rangeDown) noexcept;
