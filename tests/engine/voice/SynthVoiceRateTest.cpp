/*
 * Plays one key at two sample rates and compares what is heard in hertz and milliseconds, so that
 * a constant tied to one rate shows up as a difference. A run holds the key for about half a
 * second, counts the cycles on the left channel and the blocks until the filter attack ends, then
 * releases and counts blocks until the voice is idle.
 */
#include "SynthVoiceTestRig.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct Played
{
    double pitchHz = 0;
    double filterAttackMs = 0;
    double releaseToIdleMs = 0;
};

// A zero sample counts as not negative, so -3, 0, 0, 5 gives one crossing. Fewer than two samples
// give 0.
int upwardCrossings (const std::vector<int32_t>& x)
{
    int n = 0;
    for (size_t i = 1; i < x.size(); ++i)
        n += x[i - 1] < 0 && x[i] >= 0;
    return n;
}

// Plays key 69 for half a second, releases it and renders until the voice is idle.
Played play (int rate, bool analogOnly)
{
    VoiceRig rig (rate);
    testvoice::opByte (rig.voiceData, 5, dx7::op::kEgRate1 + 3) = 55; // an audible release
    rig.param (xparam::VDRF) = 0;
    rig.param (xparam::FMOD) = xdsp::VoiceFilter::kLowPass12;
    rig.param (xparam::FCUT) = 127;
    rig.param (xparam::FEA) = 60;
    if (analogOnly)
    {
        rig.controls.setOperatorSwitches ("000000");
        rig.param (xparam::ALVL) = 100;
        rig.param (xparam::AENM) = 1;
        rig.param (xparam::AEA) = 0;
        rig.param (xparam::AES) = 100;
        rig.param (xparam::AER) = 40;
        rig.param (xparam::AOCT) = 0;
        rig.param (xparam::ADET) = 0;
        rig.param (xparam::ASUB) = 0;
        rig.param (xparam::AFMD) = 0;
        rig.param (xparam::VWID) = 100; // the left channel carries oscillator 1 alone
    }
    auto v = rig.makeVoice();
    rig.start (*v, 69);

    Played p;
    // Whole blocks only: 344 at 44100 Hz and 750 at 96000 Hz. The pitch is therefore divided by
    // the samples really rendered, 22016 at 44100 Hz, where one crossing more or less is about 2
    // Hz.
    const int blocks = rate / 2 / 64;
    std::vector<int32_t> out;
    out.reserve (static_cast<size_t> (blocks) * 64);
    int attackBlocks = -1;
    for (int b = 0; b < blocks; ++b)
    {
        rig.render (*v);
        out.insert (out.end(), rig.left.begin(), rig.left.end());
        // Stays -1 if the attack never ends, which gives a negative time and fails the comparison.
        if (attackBlocks < 0 && v->filterEnvelope.stage != VoiceEnvelope::kAttack)
            attackBlocks = b + 1;
    }
    p.pitchHz = upwardCrossings (out) * static_cast<double> (rate) / static_cast<double> (out.size());
    p.filterAttackMs = attackBlocks * 64000.0 / rate;

    v->release();
    int released = 0;
    // The limit ends the loop if the voice never falls idle.
    while (! v->isIdle() && released < 100000)
    {
        rig.render (*v);
        ++released;
    }
    p.releaseToIdleMs = released * 64000.0 / rate;
    return p;
}
} // namespace

// The same note at 44.1 and 96 kHz: the same pitch, the same filter-envelope timing and the
// same release time, for the FM notes and for the analog layer.
TEST (SynthVoiceRates, SamePitchAndTimingAtEveryRate)
{
    for (bool analog : { false, true })
    {
        const Played a = play (44100, analog);
        const Played b = play (96000, analog);
        EXPECT_NEAR (a.pitchHz, 440.0, 3.0) << analog;
        EXPECT_NEAR (b.pitchHz, 440.0, 3.0) << analog;
        const double attackMs = xdsp::envTimeTable[60] / 10.0;
        // The tolerance is one block, 1.45 ms at 44100 Hz, because the stage is looked at only
        // after a whole block.
        EXPECT_NEAR (a.filterAttackMs, attackMs, 64000.0 / 44100) << analog;
        EXPECT_NEAR (b.filterAttackMs, attackMs, 64000.0 / 96000) << analog;
        EXPECT_GT (a.releaseToIdleMs, 20.0) << analog;
        // The fixed 3 ms cover the block steps of both rates, 1.45 and 0.67 ms; a release of 100
        // ms may differ by 8 ms.
        EXPECT_NEAR (a.releaseToIdleMs, b.releaseToIdleMs, 0.05 * a.releaseToIdleMs + 3.0) << analog;
    }
}
