#pragma once

#include "engine/dx7/FmCore.h"

#include <cstdint>

// Log-domain operator tables of EngineMkI, 2048 unsigned 16-bit entries in two halves.
//  - mkiExpTable[n]     = round(4096 * (2^(n/1024) - 1)): 12-bit mantissa of the exponential
//  - mkiLogSineTable[n] = round(-1024 * log2(sin((n + 0.5) * pi / 2048))): a quarter sine as
//                         attenuation in 1/1024 octave, 10597 down to 0
struct MkiTable
{
    uint16_t mkiExpTable[1024];
    uint16_t mkiLogSineTable[1024];
};

// The engine variant that computes each operator as a log-domain FM chip does: the phase
// picks a log-sine value, the attenuation is added in the log domain and an exponential
// table turns the sum back into a linear sample. Algorithms 4 and 6 render their DX7
// feedback loops through two or three operators; algorithm 32's feedback is two steps
// weaker than in FmCore. Honours the carrier split, ignores wave tables.
//
// lastGain here is an attenuation in 1/1024 octave, 16384 - (logLevel >> 14): 0 is full
// scale, 16384 silence; a stored 0 means no previous block and reads as 16383.
// Audio thread only for rendering.
class EngineMkI : public FmCore
{
public:
    // Message thread (processor construction): builds the shared table once per process.
    EngineMkI();
    ~EngineMkI() override = default;

    void renderBlock (int32_t* output, OperatorParams params[6], int algorithm,
                      int32_t feedbackHistory[2], int feedbackShift) override;

    int32_t lastGainToLogLevel (int32_t lastGain) const noexcept override;
    int32_t logLevelToLastGain (int32_t logLevel) const noexcept override;

    static constexpr int32_t kSilence = 16384;
    // Operators stay silent while both ends of their block are within 100 steps of silence.
    static constexpr int32_t kAudibleAttenuation = kSilence - 100;

    // Built on first call (thread-safe), identical contents on every build.
    static const MkiTable& table() noexcept;

    // The attenuation of a log level, kept within 1..16384 so that no level, however far
    // past its nominal range, wraps the 16-bit log sum or reads as "no previous block".
    static constexpr int32_t attenuationOf (int32_t logLevel) noexcept
    {
        return fixed::clampInt (kSilence - (logLevel >> 14), 1, kSilence);
    }

    // One operator sample: phase 2^24 per cycle, attenuation in 1/1024 octave taken as a
    // 16-bit value. At attenuation 2048 (unity log level) the peak is 2046 << 13.
    static int32_t mkiSine (uint32_t phase, uint32_t attenuation, const MkiTable& t) noexcept
    {
        const uint32_t q = (phase >> 12) & 0xFFF;
        const uint32_t mirror = ((q >> 10) & 1u) * 0x3FFu; // second and fourth quadrant
        const uint32_t sign = (q & 0x800u) << 4;            // bit 15: the negative half
        const uint32_t l = t.mkiLogSineTable[(q & 0x3FFu) ^ mirror] | sign;
        const uint32_t e = (l + attenuation) & 0xFFFFu;
        const uint32_t m = e & 0x7FFFu;
        const int32_t r = (4096 + t.mkiExpTable[(m & 0x3FFu) ^ 0x3FFu]) >> (m >> 10);
        const int32_t negative = -static_cast<int32_t> (e >> 15); // 0 or -1
        return (r ^ negative) * 8192;                             // r << 13, or (~r) << 13
    }

private:
    template <bool kAdd>
    static void renderUnmodulated (int32_t* out, uint32_t phase, int32_t increment, int32_t a1,
                                   int32_t a2, const MkiTable& t) noexcept;

    template <bool kAdd>
    static void renderModulated (int32_t* out, const int32_t* input, uint32_t phase, int32_t increment,
                                 int32_t a1, int32_t a2, const MkiTable& t) noexcept;

    template <bool kAdd>
    static void renderSelfFeedback (int32_t* out, uint32_t phase, int32_t increment, int32_t a1,
                                    int32_t a2, const MkiTable& t, int32_t feedbackHistory[2],
                                    int shift) noexcept;

    // OP6 into OP5 with OP5's output fed back into OP6 (algorithm 6).
    template <bool kAdd>
    static void renderFeedbackPair (int32_t* out, const OperatorParams* ops, int32_t a1, int32_t a2,
                                    const MkiTable& t, int32_t feedbackHistory[2], int shift) noexcept;

    // OP6 into OP5 into OP4 with OP4's output fed back into OP6 (algorithm 4).
    template <bool kAdd>
    static void renderFeedbackTriple (int32_t* out, const OperatorParams* ops, int32_t a1, int32_t a2,
                                      const MkiTable& t, int32_t feedbackHistory[2], int shift) noexcept;
};
