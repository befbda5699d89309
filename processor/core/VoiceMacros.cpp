/*
 * Turns the current voice into the one a new note starts from. The source is copied whole first,
 * and the six operator macros then read and rewrite bytes of that copy, choosing their targets by
 * whether an operator reaches the note output. The feedback offset is added last, outside the test
 * that skips the operator loop.
 */
#include "VoiceMacros.h"

#include "ExtendedValues.h"
#include "NoteOutputRole.h"
#include "engine/base/FixedPoint.h"
#include "engine/params/Dx7VoiceLayout.h"
#include "engine/params/ExtendedParameters.h"

#include <algorithm>

namespace
{
constexpr int kEgRate1 = dx7::op::kEgRate1, kEgRate2 = kEgRate1 + 1, kEgRate3 = kEgRate1 + 2, kEgRate4 = kEgRate1 + 3;
constexpr int kEgLevel2 = dx7::op::kEgLevel1 + 1, kEgLevel3 = dx7::op::kEgLevel1 + 2;

uint8_t clamped (int32_t v, int32_t hi) noexcept
{
    // Clamping has to precede the narrowing cast: -5 would otherwise wrap to 251.
    return static_cast<uint8_t> (fixed::clampInt (v, 0, hi));
}
} // namespace

void applyVoiceMacros (const uint8_t* voice, const int32_t* ext, uint8_t* out) noexcept
{
    std::copy (voice, voice + dx7::kCurrentVoiceSize, out);
    const int32_t attack = xvalue::get (ext, xparam::MATK);
    const int32_t decay = xvalue::get (ext, xparam::MDEC);
    const int32_t sustain = xvalue::get (ext, xparam::MSUS);
    const int32_t release = xvalue::get (ext, xparam::MREL);
    const int32_t brightness = xvalue::get (ext, xparam::MBRT);
    const int32_t time = xvalue::get (ext, xparam::MTIM);

    if (attack != 0 || decay != 0 || sustain != 0 || release != 0 || brightness != 0 || time != 0)
    {
        const int algorithm = voice[dx7::global::kAlgorithm];
        for (int e = 0; e < 6; ++e)
        {
            // Engine index e is operator 6 - e.
            const bool carrier = reachesNoteOutput (algorithm, ext, 6 - e);
            uint8_t* op = out + dx7::operatorOffset (e);
            if (carrier)
            {
                // Higher rates run faster, so a positive macro is subtracted to lengthen its
                // stage: rate 60 with attack 20 gives 40, with attack -50 it stops at 99.
                op[kEgRate1] = clamped (op[kEgRate1] - attack, 99);
                op[kEgRate2] = clamped (op[kEgRate2] - decay, 99);
                op[kEgRate3] = clamped (op[kEgRate3] - decay, 99);
                op[kEgLevel3] = clamped (op[kEgLevel3] + sustain, 99);
                // Level 2 moves by half the amount, truncated toward zero: sustain -15 shifts
                // level 3 by -15 and level 2 by -7.
                op[kEgLevel2] = clamped (op[kEgLevel2] + sustain / 2, 99);
                op[kEgRate4] = clamped (op[kEgRate4] - release, 99);
            }
            else
            {
                op[dx7::op::kOutputLevel] = clamped (op[dx7::op::kOutputLevel] + brightness, 99);
                for (int r = kEgRate1; r <= kEgRate4; ++r)
                    op[r] = clamped (op[r] - time, 99);
            }
        }
    }
    out[dx7::global::kFeedback] = clamped (voice[dx7::global::kFeedback] + xvalue::get (ext, xparam::MFB), 7);
}
