#include "PitchMeter.h"
#include "ProcessorTestSupport.h"

#include "engine/params/ExtendedParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace kovratest;

namespace
{
constexpr double kRates[] = { 8000, 11025, 16000, 22050, 32000, 44100, 48000, 88200, 96000, 192000, 384000 };
constexpr double kReferenceRate = 48000.0;
const std::vector<int> kA4 { 69 };
// A pure tone through the reverb's combs lands near a peak or a notch of theirs depending on
// how their lengths round at the rate (up to 6 dB apart at 8 kHz); the notes of a chord
// average them out.
const std::vector<int> kChord { 48, 53, 57, 62, 65, 69, 74, 77 };

// One master effect switched on over the plain sound, and the keys it is heard with.
struct Effect
{
    const char* name;
    std::function<void (VantuAudioProcessor&)> switchOn;
    const std::vector<int>& keys = kA4;
};

std::vector<Effect> effects()
{
    const auto row = [] (int r, int value) { return [r, value] (VantuAudioProcessor& p) { p.setExtendedParameter (r, value); }; };
    return {
        { "nothing", [] (VantuAudioProcessor&) {} },
        { "body +12 dB", row (xparam::CBAS, 48) },
        { "body -12 dB", row (xparam::CBAS, 0) },
        { "air +12 dB", row (xparam::CTRB, 48) },
        { "air -12 dB", row (xparam::CTRB, 0) },
        { "global filter", [] (VantuAudioProcessor& p) {
             p.cutoff = 0.6f;
             p.reso = 0.5f;
         } },
        { "chorus", row (xparam::CHMX, 50) },
        { "delay", row (xparam::DLMX, 50) },
        { "undamped delay", [] (VantuAudioProcessor& p) {
             p.setExtendedParameter (xparam::DLMX, 50);
             p.setExtendedParameter (xparam::DLDP, 0);
         } },
        { "reverb", row (xparam::RVMX, 50), kChord },
        { "width", row (xparam::CWID, 200) },
        { "tremolo", row (xparam::L2TR, 100) },
        { "auto-pan", row (xparam::L2PN, 100) },
        { "drive", row (xparam::CDRV, 60) },
        { "limiter gain", row (xparam::CLGN, 120) },
    };
}

struct Played
{
    double hz, rms;
    bool finite;
};

// The initial voice without drift, every master stage off but the limiter (which the keys
// stay below), then the effect on top: the keys from the start, measured from 0.3 to 0.8 s.
Played play (double rate, const Effect& effect)
{
    PreparedProcessor p (rate, 512);
    p->setExtendedParameter (xparam::VDRF, 0);
    p->setExtendedParameter (xparam::CBAS, xdsp::kShelfFlat);
    p->setExtendedParameter (xparam::CTRB, xdsp::kShelfFlat);
    p->setExtendedParameter (xparam::CDRV, 0);
    effect.switchOn (*p.processor);

    std::vector<TimedMidi> notes;
    for (const int key : effect.keys)
        notes.push_back ({ 0, noteOn (1, key, effect.keys.size() > 1 ? 40 : 100) });
    const auto out = p.render (static_cast<int> (rate * 0.8), 512, notes);
    const int from = static_cast<int> (rate * 0.3), count = static_cast<int> (rate * 0.5);
    return { measureFrequency (out.getReadPointer (0) + from, count, rate), rms (out, from, count), audiotest::allFinite (out) };
}
} // namespace

// Every rate a host may choose plays A4 at 440 Hz and at the level it has at 48 kHz, through
// each master effect: no filter with a fixed corner may sit at or above half the rate (the
// 4500 Hz Air shelf at 8 kHz made A4 a near-square wave 18 dB too loud).
TEST (SampleRates, EveryRatePlaysInTuneAndAtLevelThroughEachEffect)
{
    for (const auto& effect : effects())
    {
        const Played reference = play (kReferenceRate, effect);
        ASSERT_GT (reference.rms, 1.0e-3) << effect.name;
        for (const double rate : kRates)
        {
            const Played played = play (rate, effect);
            const std::string what = std::string (effect.name) + " at " + std::to_string (static_cast<int> (rate)) + " Hz";
            ASSERT_TRUE (played.finite) << what;
            EXPECT_NEAR (20.0 * std::log10 (played.rms / reference.rms), 0.0, 1.0) << what;
            if (&effect.keys == &kA4)
            {
                EXPECT_NEAR (centsBetween (440.0, played.hz), 0.0, 1.0) << what;
            }
        }
    }
}
