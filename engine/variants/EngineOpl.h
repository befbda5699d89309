#pragma once

#include "engine/dx7/FmCore.h"

#include <cstdint>

// Tables of EngineOpl, 256 unsigned 16-bit entries each; bit 15 of a 16-bit log value is
// the sign.
//  - oplExpTable[i]     = round((2^(i/256) - 1) * 1024), 0 up to 1018
//  - oplLogSineTable[i] = round(-256 * log2(sin((i + 0.5) * pi / 512))): a quarter sine as
//                         attenuation in 1/256 octave, 2137 down to 0
struct OplTables
{
    uint16_t oplExpTable[256];
    uint16_t oplLogSineTable[256];
};

// The coarse 8-bit-style engine variant: 256-entry log-sine and exponential tables and
// operator levels quantised to 1/32-octave attenuations. Supports neither wave tables nor
// the carrier split (carriers always go to the render's output).
//
// lastGain here is an attenuation 512 - (logLevel >> 19) in 1/32 octave: 0 is full scale,
// 512 silence; a stored 0 means no previous block and reads as 511.
// Audio thread only for rendering.
class EngineOpl : public FmCore
{
public:
    // Message thread (processor construction): makes sure the shared tables exist.
    EngineOpl();
    ~EngineOpl() override = default;

    void renderBlock (int32_t* output, OperatorParams params[6], int algorithm,
                      int32_t feedbackHistory[2], int feedbackShift) override;

    int32_t lastGainToLogLevel (int32_t lastGain) const noexcept override;
    int32_t logLevelToLastGain (int32_t logLevel) const noexcept override;

    static constexpr int32_t kSilence = 512;
    // Operators stay silent while both ends of their block are within 5 steps of silence.
    static constexpr int32_t kAudibleAttenuation = kSilence - 5;

    // Built on first call (thread-safe), identical contents on every build.
    static const OplTables& tables() noexcept;

    // The attenuation of a log level, kept within 1..512 so that no level past its nominal
    // range wraps the 16-bit log sum or reads as "no previous block".
    static constexpr int32_t attenuationOf (int32_t logLevel) noexcept
    {
        return fixed::clampInt (kSilence - (logLevel >> 19), 1, kSilence);
    }

    // One operator sample: phase 2^24 per cycle, a8 the attenuation times 8 (1/256 octave)
    // taken as a 16-bit value. At attenuation 64 (unity log level) the peak is 1021 << 14.
    static int32_t oplSine (uint32_t phase, uint32_t a8, const OplTables& t) noexcept
    {
        const uint32_t h = (phase >> 14) & 0x3FFu;
        const uint32_t mirror = ((h >> 8) & 1u) * 0xFFu; // second and fourth quadrant
        const uint32_t sign = (h & 0x200u) << 6;        // bit 15: the negative half
        const uint32_t l = t.oplLogSineTable[(h & 0xFFu) ^ mirror] | sign;
        const uint32_t e = (l + a8) & 0xFFFFu;
        const uint32_t m = e & 0x7FFFu;
        const uint32_t shift = m >> 8;
        // The mantissa has 12 bits: every shift of 12 or more gives 0 (and a shift of 32 or
        // more would be undefined).
        const int32_t r = shift < 16 ? (2 * t.oplExpTable[(m & 0xFFu) ^ 0xFFu] + 2048) >> shift : 0;
        const int32_t negative = -static_cast<int32_t> (e >> 15); // 0 or -1
        return (r ^ negative) * 16384;                            // r << 14, or (~r) << 14
    }

private:
    template <bool kAdd>
    static void renderUnmodulated (int32_t* out, uint32_t phase, int32_t increment, int32_t a1,
                                   int32_t a2, const OplTables& t) noexcept;

    template <bool kAdd>
    static void renderModulated (int32_t* out, const int32_t* input, uint32_t phase, int32_t increment,
                                 int32_t a1, int32_t a2, const OplTables& t) noexcept;

    template <bool kAdd>
    static void renderSelfFeedback (int32_t* out, uint32_t phase, int32_t increment, int32_t a1,
                                    int32_t a2, const OplTables& t, int32_t feedbackHistory[2],
                                    int feedbackShift) noexcept;
};
