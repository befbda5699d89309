/*
 * Applies macro offsets to a DX7 voice and checks which operator bytes change. The amplitude
 * macros act on carriers, brightness and time on modulators, so each test picks an algorithm or
 * matrix setting that fixes the carriers. Macro values start from their defaults in Ext, and the
 * result goes to a separate buffer while the source voice stays constant.
 */
#include "processor/core/VoiceMacros.h"

#include "engine/params/Dx7VoiceLayout.h"
#include "engine/params/ExtendedParameters.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
// Algorithm 32 makes every operator a carrier; algorithm 1 has carriers OP1 and OP3.
std::array<uint8_t, dx7::kCurrentVoiceSize> voiceWith (int algorithm)
{
    // Six blocks of 21 bytes, where e = 0 is OP6 and e = 5 is OP1.
    std::array<uint8_t, dx7::kCurrentVoiceSize> v {};
    for (int e = 0; e < 6; ++e)
    {
        uint8_t* op = v.data() + 21 * e;
        op[0] = 50; op[1] = 60; op[2] = 70; op[3] = 80;  // rates
        op[4] = 99; op[5] = 50; op[6] = 40; op[7] = 0;   // levels
        op[16] = 70;                                      // output level
    }
    // The algorithm is stored from 0, so 31 means algorithm 32.
    v[134] = static_cast<uint8_t> (algorithm);
    v[135] = 5;
    v[155] = 63;
    v[160] = 17;
    return v;
}

struct Ext
{
    int32_t v[xparam::kNumRows];
    Ext() { resetExtendedParameters (v); }
};
} // namespace

TEST (VoiceMacros, NoMacroCopiesTheVoice)
{
    const auto voice = voiceWith (0);
    Ext ext;
    // The output starts at zero, so equality shows that the bytes were really copied.
    std::array<uint8_t, dx7::kCurrentVoiceSize> out {};
    applyVoiceMacros (voice.data(), ext.v, out.data());
    EXPECT_EQ (out, voice);
}

TEST (VoiceMacros, CarriersTakeTheAmplitudeMacros)
{
    const auto voice = voiceWith (31);
    Ext ext;
    // Positive values mean longer times and so lower rates: MDEC 10 takes 10 off both the second
    // and third rate, and MREL -30 raises the fourth.
    ext.v[xparam::MATK] = 99;
    ext.v[xparam::MDEC] = 10;
    ext.v[xparam::MSUS] = -99;
    ext.v[xparam::MREL] = -30;
    ext.v[xparam::MBRT] = 50;  // no modulators here, so nothing takes it
    std::array<uint8_t, dx7::kCurrentVoiceSize> out {};
    applyVoiceMacros (voice.data(), ext.v, out.data());
    for (int e = 0; e < 6; ++e)
    {
        const uint8_t* op = out.data() + 21 * e;
        EXPECT_EQ (op[0], 0);        // 50 - 99 clamped
        EXPECT_EQ (op[1], 50);
        EXPECT_EQ (op[2], 60);
        EXPECT_EQ (op[3], 99);       // 80 + 30 clamped
        EXPECT_EQ (op[6], 0);        // 40 - 99 clamped
        // MSUS moves the third level in full and the second by half; -99 / 2 drops the fraction
        // and is -49.
        EXPECT_EQ (op[5], 1);        // 50 + (-99 / 2)
        EXPECT_EQ (op[16], 70);
    }
    EXPECT_EQ (out[160], 17);
}

TEST (VoiceMacros, ModulatorsTakeBrightnessAndTime)
{
    const auto voice = voiceWith (0);  // algorithm 1: OP1 (e = 5) and OP3 (e = 3) are carriers
    Ext ext;
    ext.v[xparam::MBRT] = 40;
    ext.v[xparam::MTIM] = -30;
    std::array<uint8_t, dx7::kCurrentVoiceSize> out {};
    applyVoiceMacros (voice.data(), ext.v, out.data());
    for (int e = 0; e < 6; ++e)
    {
        const uint8_t* op = out.data() + 21 * e;
        const bool carrier = e == 5 || e == 3;
        // 70 + 40 = 110 stops at 99. MTIM -30 speeds up the modulators, taking the first rate from
        // 50 to 80 and the last from 80 + 30 to the limit of 99.
        EXPECT_EQ (op[16], carrier ? 70 : 99) << e;
        EXPECT_EQ (op[0], carrier ? 50 : 80) << e;
        EXPECT_EQ (op[3], carrier ? 80 : 99) << e;
    }
}

TEST (VoiceMacros, MatrixModeChoosesCarriersByOutputLevel)
{
    const auto voice = voiceWith (31);
    Ext ext;
    // With the matrix on, the voice's algorithm no longer decides, or all six operators would take
    // the attack macro. Only e = 4 goes from 50 to 50 - 20 = 30.
    ext.v[xparam::MXON] = 1;
    ext.v[xparam::MO2] = 99;  // only OP2 (e = 4) reaches the output
    ext.v[xparam::MATK] = 20;
    std::array<uint8_t, dx7::kCurrentVoiceSize> out {};
    applyVoiceMacros (voice.data(), ext.v, out.data());
    for (int e = 0; e < 6; ++e)
        EXPECT_EQ (out[static_cast<size_t> (21 * e)], e == 4 ? 30 : 50) << e;
}

TEST (VoiceMacros, FeedbackOffsetIsClamped)
{
    const auto voice = voiceWith (0);
    Ext ext;
    std::array<uint8_t, dx7::kCurrentVoiceSize> out {};
    // The voice's feedback is 5 and the range is 0 to 7: 12 stops at 7, -2 at 0, and 6 fits. Each
    // round starts from the voice again, so offsets do not add up.
    for (auto [offset, expected] : { std::pair { 7, 7 }, std::pair { -7, 0 }, std::pair { 1, 6 } })
    {
        ext.v[xparam::MFB] = offset;
        applyVoiceMacros (voice.data(), ext.v, out.data());
        EXPECT_EQ (out[135], expected) << offset;
    }
}
