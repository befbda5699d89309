#include "ProcessorTestSupport.h"
#include "tests/support/BrassLikeVoice.h"
#include "tests/support/RenderChecksum.h"

#include "engine/params/ExtendedParameters.h"

#include <gtest/gtest.h>

// Checksums of whole processor renders, recorded once: the block loop, the voices, the
// engines and the master effects together, bit for bit.

using namespace kovratest;

namespace
{
struct GoldenRender
{
    GoldenRender (double rate, int blockSize) : p (rate, blockSize), block (blockSize)
    {
        writeBrassLikeVoice (p->currentVoice);
        p->markVoiceDataChanged();
    }

    // Renders `seconds` with the given events (positions from the start of this part).
    void play (double seconds, const std::vector<TimedMidi>& events = {})
    {
        const auto out = p.render (static_cast<int> (seconds * p->getSampleRate()), block, events);
        for (int ch = 0; ch < out.getNumChannels(); ++ch)
            sum.add (out.getReadPointer (ch), out.getNumSamples());
    }

    static std::vector<TimedMidi> chord (int notes, int firstKey, int step, bool on, int at = 0)
    {
        std::vector<TimedMidi> events;
        for (int i = 0; i < notes; ++i)
            events.push_back ({ at + i, on ? noteOn (1, firstKey + step * i, 70 + i) : noteOff (1, firstKey + step * i) });
        return events;
    }

    PreparedProcessor p;
    int block;
    RenderChecksum sum;
};
} // namespace

// The benchmark's load: 16 held notes of the brass-like voice, effects at their defaults.
TEST (GoldenProcessorRender, SixteenHeldBrassNotes)
{
    GoldenRender g (48000.0, 512);
    g.play (1.5, GoldenRender::chord (16, 36, 2, true));
    EXPECT_EQ (g.sum.value(), 0xBB26298431221AE5ull);
}

// One session: notes with unison, pans and a wave; release into a long silence; effects
// switched on while silent; notes again under another engine, then in matrix mode.
TEST (GoldenProcessorRender, EffectsAndExtrasSwitchedAlongTheWay)
{
    GoldenRender g (44100.0, 256);
    g.p->setExtendedParameter (xparam::VUNI, 3);
    g.p->setExtendedParameter (xparam::VDET, 30);
    g.p->setExtendedParameter (xparam::P3, -60);
    g.p->setExtendedParameter (xparam::W2, 5);
    g.play (0.6, GoldenRender::chord (6, 48, 5, true));
    g.play (3.5, GoldenRender::chord (6, 48, 5, false));

    g.p->setExtendedParameter (xparam::CHMX, 40);
    g.p->setExtendedParameter (xparam::DLMX, 35);
    g.p->setExtendedParameter (xparam::RVMX, 25);
    g.p->setExtendedParameter (xparam::CWID, 140);
    g.p->setDspType (1);
    g.play (0.4, GoldenRender::chord (5, 55, 4, true, 100));

    g.p->setExtendedParameter (xparam::MXON, 1);
    g.p->setExtendedParameter (xparam::M21, 40);
    g.p->setExtendedParameter (xparam::MO1, 90);
    g.p->setExtendedParameter (xparam::MO3, 60);
    g.play (0.4);
    g.p->setDspType (2);
    g.p->setExtendedParameter (xparam::MXON, 0);
    g.p->setExtendedParameter (xparam::FMOD, 1);
    g.p->setExtendedParameter (xparam::FCUT, 70);
    g.play (0.5, GoldenRender::chord (5, 55, 4, false, 3000));
    EXPECT_EQ (g.sum.value(), 0xBAD2B8F9F7D2638Aull);
}

// A fresh processor idles with effects at their defaults, has its effects switched on while
// still silent, then plays.
TEST (GoldenProcessorRender, IdleThenEffectsThenNotes)
{
    GoldenRender g (48000.0, 480);
    g.play (1.0);
    g.p->setExtendedParameter (xparam::CHMX, 30);
    g.p->setExtendedParameter (xparam::RVMX, 20);
    g.p->setExtendedParameter (xparam::DLMX, 25);
    g.play (0.5);
    g.play (0.5, GoldenRender::chord (8, 40, 3, true));
    g.play (1.0, GoldenRender::chord (8, 40, 3, false));
    EXPECT_EQ (g.sum.value(), 0x1D725EF8B0247A91ull);
}

// 32 notes at 96 kHz in large blocks, the voice on the log-domain engine.
TEST (GoldenProcessorRender, ThirtyTwoNotesAt96kHz)
{
    GoldenRender g (96000.0, 1024);
    g.p->setExtendedParameter (xparam::VPLY, 32);
    g.p->setDspType (1);
    g.play (0.5, GoldenRender::chord (32, 30, 2, true));
    g.play (0.3, GoldenRender::chord (32, 30, 2, false));
    EXPECT_EQ (g.sum.value(), 0xDF05EE15C785B1CDull);
}
