/*
 * Checks the graphs of the sound pages on a bare processor, with no editor around them. Most tests
 * compare the points, levels and times that the graphs compute with fixed numbers, and take a
 * snapshot where only painted pixels can tell. Where parameters matter, they are set on the test's
 * own processor before the graph is asked or painted. The drag tests go the other way: they send
 * mouse events to the graph and read the result back from the processor. Since y grows downward, a
 * higher level is a smaller y throughout.
 */
#include "UiTestSupport.h"

#include "ui/pages/DxEnvGraph.h"
#include "ui/pages/EnvGraph.h"
#include "ui/pages/FilterGraph.h"
#include "ui/pages/LfoGraph.h"
#include "ui/pages/Scope.h"

#include <gtest/gtest.h>

#include <set>

using uitest::pixel;
using uitest::sameImage;

namespace
{
constexpr uint32_t kGraphBackground = 0xff151311, kBrightTeal = 0xff76b5af, kTextDim = 0xff9a8f7f;
// The voice stores its operators from OP6 down to OP1, 21 bytes each, so OP1 begins at 5 * 21 =
// 105.
constexpr int kOp1 = 105;  // OP1's block in the voice

// Pixels of the faint gold sweep curve: red well above blue, which no other colour of the
// filter graph has.
int goldPixels (const juce::Image& image)
{
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            // The limit of 60 lies well above the other colours named here: red minus blue is 4
            // for the background, 27 for the dim text and negative for the teal.
            n += c.getRed() - c.getBlue() > 60 ? 1 : 0;
        }
    return n;
}
} // namespace

//==============================================================================
// The carrier envelopes of the EASY page.

TEST (SoundPageGraphs, InitVoiceHasTwoCarriersAndTheLowestIsBright)
{
    VantuAudioProcessor p;
    p.initCurrentVoice();  // INIT VOICE, algorithm 1: OP1 and OP3 are carriers
    // With equal levels both curves would run along the same line, and the faint one could not be
    // sampled apart from the bright one.
    p.writeVoiceByte (dx7::operatorOffset (3) + dx7::op::kEgLevel1 + 2, 50);  // OP3's L3 apart from OP1's
    kvui::DxEnvGraph graph (&p);
    graph.setBounds (0, 0, 374, 214);
    const auto curves = graph.currentCurves();
    ASSERT_EQ (curves.size(), 2u);
    EXPECT_EQ (curves[0].op, 1);
    EXPECT_EQ (curves[1].op, 3);

    // Six points: the start at level 0, the ends of the three stages up to L3, the end of the hold
    // and the end of the release. The three stage levels are all 99, so those points share y 10
    // and the hold runs flat from x 7.694 to 122.315.
    const juce::Point<float> op1[] = { { 6.0f, 204.0f },    { 7.307f, 10.0f },   { 7.501f, 10.0f },
                                       { 7.694f, 10.0f },   { 122.315f, 10.0f }, { 122.541f, 204.0f } };
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_NEAR (curves[0].points[i].x, op1[i].x, 0.001f) << i;
        EXPECT_NEAR (curves[0].points[i].y, op1[i].y, 0.001f) << i;
    }

    const auto image = uitest::snapshot (graph);
    // A stroke 2.2 thick centred on y 10 covers 8.9 to 11.1, so row 9 is fully covered and has the
    // exact colour, without antialiasing.
    EXPECT_EQ (pixel (image, 60, 9), kBrightTeal);  // OP1's sustain hold, 2.2 thick
    // Level 50 of 99 lies at 204 - 194 * 50 / 99 = 106. At full coverage the blend would give a
    // green of about 19 + 0.45 * (181 - 19) = 92; the checks only ask that it lies between the two
    // colours.
    const auto faint = image.getPixelAt (60, 106);  // OP3's at level 50: teal at 0.45 over the panel
    EXPECT_GT (faint.getGreen(), juce::Colour (kGraphBackground).getGreen());
    EXPECT_LT (faint.getGreen(), juce::Colour (kBrightTeal).getGreen());
}

// MATK shifts the attack rate and MSUS the levels: L3 takes the whole amount and L2 half of it.
// With -60, L3 is 99 - 60 = 39 and L2 is 99 - 30 = 69, while L1 stays at 99 in every case.
TEST (SoundPageGraphs, AmpMacrosMoveTheCarrierEnvelopes)
{
    struct Case
    {
        int row, value;
        double attackSeconds;
        int l2, l3;
    };
    const Case cases[] = {
        { xparam::MATK, 99, 49.83, 99, 99 },   // every attack rate becomes 0
        { xparam::MATK, -99, 0.0025, 99, 99 }, // ... or 99
        { xparam::MSUS, -1, 0.0025, 99, 98 },  // -1 / 2 truncates to 0: L2 stays
        { xparam::MSUS, -60, 0.0025, 69, 39 },
    };
    for (const auto& c : cases)
    {
        // A new processor for each case keeps the macro of one row from adding to the next.
        VantuAudioProcessor p;
        p.initCurrentVoice();
        p.setExtendedParameter (c.row, c.value);
        kvui::DxEnvGraph graph (&p);
        graph.setBounds (0, 0, 374, 214);
        const auto curve = graph.currentCurves().at (0);
        EXPECT_NEAR (curve.seconds[0], c.attackSeconds, 0.005) << c.row << " " << c.value;
        EXPECT_EQ (curve.levels[2], c.l2) << c.row << " " << c.value;
        EXPECT_EQ (curve.levels[3], c.l3) << c.row << " " << c.value;
        EXPECT_EQ (curve.levels[1], 99);
    }
}

TEST (SoundPageGraphs, DamagedVoiceBytesDrawInsideTheBox)
{
    VantuAudioProcessor p;
    uint8_t voice[dx7::kVoiceSize];
    for (int i = 0; i < dx7::kVoiceSize; ++i)
        voice[i] = static_cast<uint8_t> (p.readVoiceByte (i));
    // Rates and levels are the first eight bytes of an operator's block, R1 to R4 and then L1 to
    // L4.
    for (int i = 0; i < 8; ++i)
        voice[kOp1 + i] = 255;  // every rate and level of OP1
    voice[dx7::global::kAlgorithm] = 255;
    p.storeVoiceBytes (voice, dx7::kVoiceSize);

    kvui::DxEnvGraph graph (&p);
    graph.setBounds (0, 0, 374, 214);
    const auto curves = graph.currentCurves();
    ASSERT_FALSE (curves.empty());
    // INIT VOICE starts and ends OP1 at level 0, so 99 in the first and last entries shows that
    // the damaged bytes were read and limited to 99.
    EXPECT_EQ (curves[0].levels, (std::array<int, 5> { 99, 99, 99, 99, 99 }));
    // A comparison with NaN is false, so a coordinate that is not a number fails here as well.
    for (const auto& curve : curves)
        for (const auto& point : curve.points)
        {
            EXPECT_GE (point.y, 0.0f);
            EXPECT_LE (point.y, 214.0f);
            EXPECT_GE (point.x, 0.0f);
        }
}

//==============================================================================
// The scope.

TEST (SoundPageGraphs, ScopeStartsAtTheFirstRisingCrossingOfTheOlderHalf)
{
    // The search covers 512 pairs of neighbours from writeIndex + 512, wrapped at 1024, and falls
    // back to that first position when no pair rises through 0. For 900 it begins at 1412 - 1024 =
    // 388; for 5000, masked to 904, at 1416 - 1024 = 392.
    struct Case
    {
        int writeIndex;
        int negativeAt;  // the one sample below 0 of a ring of +1; -1: a silent ring
        int start;
    };
    const Case cases[] = {
        { 100, -1, 612 },   // silent: no crossing, the middle of the ring
        { 100, 700, 700 },  // in the searched half, 612..1123
        { 100, 300, 612 },  // in the newer half: not searched
        { 900, 400, 400 },  // the searched half wraps: 388..899
        { 900, 100, 388 },
        { 0, 1023, 1023 },  // the last pair searched: 1023 with 0
        { 0, 511, 512 },    // the pair before the searched half
        { 5000, -1, 392 },  // a write index out of range is masked
    };
    for (const auto& c : cases)
    {
        int16_t ring[kvui::Scope::kRingSize];
        // One -1 among +1 samples gives exactly one rising crossing, and the expected start is the
        // index of the negative sample itself. A ring of zeros has none.
        std::fill (std::begin (ring), std::end (ring), static_cast<int16_t> (c.negativeAt < 0 ? 0 : 1));
        if (c.negativeAt >= 0)
            ring[c.negativeAt] = -1;
        EXPECT_EQ (kvui::Scope::triggerStart (ring, c.writeIndex), c.start) << c.writeIndex << " " << c.negativeAt;
    }

    // A silent ring draws a flat line through the middle; full scale reaches 0.45 of the height.
    EXPECT_EQ (kvui::Scope::tracePoint (0, 0, 280.0f, 90.0f), juce::Point<float> (0.0f, 45.0f));
    // The 512 points of a trace share the width, so point 256 lies at 280 * 256 / 512 = 140.
    EXPECT_EQ (kvui::Scope::tracePoint (256, 0, 280.0f, 90.0f), juce::Point<float> (140.0f, 45.0f));
    // 45 - 0.45 * 90 * 32767 / 32768 = 4.5012: the positive peak stays just short of 4.5, hence
    // the tight tolerance.
    EXPECT_NEAR (kvui::Scope::tracePoint (511, 32767, 280.0f, 90.0f).y, 4.5012f, 1.0e-4f);
    EXPECT_NEAR (kvui::Scope::tracePoint (511, -32767, 280.0f, 90.0f).x, 279.453f, 1.0e-3f);
}

//==============================================================================
// The filter response.

TEST (SoundPageGraphs, FilterLevelAtTheCutoff)
{
    // At the cutoff the 12 dB types have a gain of 1 / damping: a damping of 2 at resonance 0
    // gives 0.5 or -6.02 dB, and 0.04 at resonance 100 gives 25 or 27.96 dB.
    struct Case
    {
        int type, resonance;
        double db;
    };
    const Case cases[] = {
        { 2, 0, -6.02 },    // LP 12
        { 3, 0, -6.02 },    // BP 12
        { 1, 0, -13.06 },   // LP 24
        { 3, 100, 27.96 },  // BP 12 at full resonance
        { 2, 100, 27.96 },  // LP 12 peaks at 1 / 0.04 too
        { 0, 100, 0.0 },    // Off
        { 9, 0, 0.0 },      // any other type is flat
    };
    for (const auto& c : cases)
        EXPECT_NEAR (kvui::FilterGraph::levelDb (c.type, c.resonance, 1000.0, 1000.0), c.db, 0.005) << c.type << " " << c.resonance;
    EXPECT_EQ (kvui::FilterGraph::yOfDb (27.96, 262.0f), 0.0f);  // clamped to the top
    EXPECT_EQ (kvui::FilterGraph::yOfDb (-90.0, 262.0f), 262.0f);

    using FG = kvui::FilterGraph;
    // Cutoff values map to note numbers with 440 Hz at 69. The lowest is note 16, 440 * 2^(-53 /
    // 12) = 20.60 Hz, and the highest note 135, which is also where an upward sweep stops.
    EXPECT_NEAR (FG::noteHz (FG::cutoffNote (127)), 19912.1, 0.05);
    EXPECT_NEAR (FG::noteHz (FG::cutoffNote (0)), 20.60, 0.005);
    EXPECT_NEAR (FG::noteHz (FG::sweptNote (FG::cutoffNote (10), -100)), 8.18, 0.005);  // clamped to note 0
    EXPECT_EQ (FG::sweptNote (FG::cutoffNote (127), 100), 135.0);

    EXPECT_EQ (FG::zeroDbRow (262.0f), 95);
    // The frequency axis is logarithmic: from 100 Hz to 1 kHz and from there to 10 kHz the label
    // moves by the same distance, 134 or 135 px after rounding.
    EXPECT_EQ (FG::labelX (100.0, 404.0f), 96);
    EXPECT_EQ (FG::labelX (1000.0, 404.0f), 230);
    EXPECT_EQ (FG::labelX (10000.0, 404.0f), 365);
}

// Both cases ask for an envelope sweep with FENV at 50. The LP 24 case proves that this sweep does
// paint gold, so its absence with the filter off means something.
TEST (SoundPageGraphs, FilterOffIsAFlatGreyLineWithoutSweep)
{
    struct Case
    {
        int type;
        bool gold;
    };
    for (const auto& c : { Case { 0, false }, Case { 1, true } })
    {
        VantuAudioProcessor p;
        p.setExtendedParameter (xparam::FMOD, c.type);
        p.setExtendedParameter (xparam::FCUT, 60);
        p.setExtendedParameter (xparam::FENV, 50);
        kvui::FilterGraph graph (&p, { xparam::FMOD, xparam::FCUT, xparam::FRES, xparam::FENV });
        graph.setBounds (0, 0, 404, 262);
        const auto image = uitest::snapshot (graph);
        EXPECT_EQ (goldPixels (image) > 0, c.gold) << c.type;
        if (c.type == 0)
        {
            // Row 95 is where zeroDbRow puts 0 dB for this height of 262.
            EXPECT_EQ (pixel (image, 200, 95), kTextDim);  // the 2 px line covers row 95
        }
    }
}

//==============================================================================
// The draggable envelope.

TEST (SoundPageGraphs, EnvelopeTimesAndPositions)
{
    EXPECT_EQ (kvui::EnvGraph::ms (0), 0.0);
    // From 1 upward the times grow by a constant factor per step: 64 is about 191.8 times as long
    // as 1, and 127 about 191.8 times as long as 64. 0 lies off this curve and is exactly 0 ms.
    EXPECT_NEAR (kvui::EnvGraph::ms (1), 0.5435, 5.0e-5);
    EXPECT_NEAR (kvui::EnvGraph::ms (64), 104.26, 0.005);
    EXPECT_NEAR (kvui::EnvGraph::ms (127), 20000.0, 0.01);

    // A margin of 8 px on each side leaves 484 by 220. Attack 0 puts the peak on the left margin,
    // the hold from xD to xS takes 0.18 * 484 = 87.12, and sustain 50 lies at 8 + 0.5 * 220 = 118.
    const auto p = kvui::EnvGraph::positions (0, 64, 50, 60, 500.0f, 236.0f);
    EXPECT_NEAR (p.xA, 8.0f, 0.005f);
    EXPECT_NEAR (p.xD, 67.17f, 0.005f);
    EXPECT_NEAR (p.xS, 154.29f, 0.005f);
    EXPECT_NEAR (p.xR, 209.26f, 0.01f);
    EXPECT_NEAR (p.ySus, 118.0f, 0.005f);

    EXPECT_EQ (kvui::EnvGraph::shape (0.5f, 0), 0.5f);
    // A positive bend does most of its way early: 85 % of the change is done at half the time.
    EXPECT_NEAR (kvui::EnvGraph::shape (0.5f, 5), 0.851953f, 1.0e-5f);
}

// Every handle dragged to where value v lies gives v back, one host gesture per row written.
TEST (SoundPageGraphs, DraggingAHandleInvertsItsPosition)
{
    VantuAudioProcessor p;
    const kvui::EnvGraph::Rows rows { xparam::FEA, xparam::FED, xparam::FES, xparam::FER, xparam::FECA, xparam::FECD, xparam::FECR };
    kvui::EnvGraph graph (&p, rows, juce::Colour (0xffd9a441));
    graph.setBounds (0, 0, 500, 236);
    const float w = 500.0f, h = 236.0f;

    struct Case
    {
        int handle, row;
    };
    for (const auto& c : { Case { 0, xparam::FEA }, Case { 1, xparam::FED }, Case { 2, xparam::FER } })
    {
        uitest::Gestures gestures (p, uitest::hostIndexOfRow (p, c.row));
        uitest::Gestures sustain (p, uitest::hostIndexOfRow (p, xparam::FES));
        for (int v = 0; v <= 127; ++v)
        {
            // Read again for each value, because the previous drag moved the handles; the press
            // has to land on the handle's present place.
            const auto now = graph.currentPositions();
            const juce::Point<float> handles[] = { { now.xA, 8.0f }, { now.xD, now.ySus }, { now.xR, h - 8.0f } };
            graph.mouseDown (uitest::mouseAt (graph, handles[c.handle].x, handles[c.handle].y));
            ASSERT_EQ (graph.getDragHandle(), c.handle) << v;

            const int a = p.getExtendedParameter (xparam::FEA), d = p.getExtendedParameter (xparam::FED);
            const int s = p.getExtendedParameter (xparam::FES);
            // The target comes from the same function that places the handles, with only the
            // dragged value replaced. The release passed as 0 in the first two cases does not
            // matter, since only xA or xD is used there.
            const auto target = kvui::EnvGraph::positions (c.handle == 0 ? v : a, c.handle == 1 ? v : d, s,
                                                           c.handle == 2 ? v : 0, w, h);
            const float x = c.handle == 0 ? target.xA : c.handle == 1 ? target.xD : target.xR;
            // The pointer goes to the height of the sustain for every handle. This keeps the
            // sustain unchanged while the corner is dragged, and shows that attack and release
            // depend on x alone.
            graph.mouseDrag (uitest::mouseAt (graph, x, now.ySus));
            graph.mouseUp (uitest::mouseAt (graph, x, now.ySus));
            EXPECT_EQ (p.getExtendedParameter (c.row), v) << c.handle;
            EXPECT_EQ (graph.getDragHandle(), -1);
        }
        // One begin and one end for each of the 128 values, so the host sees every drag as a
        // single closed gesture.
        EXPECT_EQ (gestures.begins, 128);
        EXPECT_EQ (gestures.ends, 128);
        EXPECT_EQ (sustain.begins, c.handle == 1 ? 128 : 0);  // the corner writes the sustain too
    }
}

// Each drag aims at a spot outside the reachable area, or at a known fraction of it, and the
// stored value shows where it was limited.
TEST (SoundPageGraphs, DragsBeyondTheRangesClampAndTiesGoToTheAttack)
{
    VantuAudioProcessor p;
    kvui::EnvGraph graph (&p, { xparam::FEA, xparam::FED, xparam::FES, xparam::FER }, juce::Colour (0xffd9a441));
    graph.setBounds (0, 0, 500, 236);
    const auto drag = [&] (juce::Point<float> from, juce::Point<float> to) {
        graph.mouseDown (uitest::mouseAt (graph, from.x, from.y));
        graph.mouseDrag (uitest::mouseAt (graph, to.x, to.y));
        graph.mouseUp (uitest::mouseAt (graph, to.x, to.y));
    };

    p.setExtendedParameter (xparam::FEA, 0);
    p.setExtendedParameter (xparam::FED, 0);
    p.setExtendedParameter (xparam::FES, 100);
    // Attack 0 and decay 0 put both handles at x 8, and sustain 100 puts the corner at y 8 too, so
    // the distances are equal.
    graph.mouseDown (uitest::mouseAt (graph, 8.0f, 8.0f));  // the attack and corner handles coincide
    EXPECT_EQ (graph.getDragHandle(), 0);
    graph.mouseUp (uitest::mouseAt (graph, 8.0f, 8.0f));

    // The attack reaches 0.26 * 484 = 125.84 px from the margin; 0.27 * 484 = 130.68 is beyond it
    // and stops at 127.
    drag ({ 8.0f, 8.0f }, { 8.0f + 0.27f * 484.0f, 8.0f });  // past 26 % of w'
    EXPECT_EQ (p.getExtendedParameter (xparam::FEA), 127);
    drag ({ graph.currentPositions().xA, 8.0f }, { 2.0f, 8.0f });  // left of its start
    EXPECT_EQ (p.getExtendedParameter (xparam::FEA), 0);

    // With decay still 0 and sustain 100 the press would go to the attack again, and the sustain
    // could not be dragged.
    p.setExtendedParameter (xparam::FED, 64);  // the corner apart from the attack peak
    // Asks for the positions at each call, since every drag of the corner moves it.
    const auto corner = [&] { const auto q = graph.currentPositions(); return juce::Point<float> (q.xD, q.ySus); };
    drag (corner(), { corner().x, -40.0f });
    EXPECT_EQ (p.getExtendedParameter (xparam::FES), 100);
    drag (corner(), { corner().x, 300.0f });
    EXPECT_EQ (p.getExtendedParameter (xparam::FES), 0);
    // A quarter of the way down the 220 px of inner height leaves 100 - 25 = 75.
    drag (corner(), { corner().x, 8.0f + 0.25f * 220.0f });
    EXPECT_EQ (p.getExtendedParameter (xparam::FES), 75);

    graph.mouseDown (uitest::mouseAt (graph, 300.0f, 30.0f));  // far from every handle
    EXPECT_EQ (graph.getDragHandle(), -1);
}

// Without curve rows the decay and release bend by 5, the attack is straight.
TEST (SoundPageGraphs, EnvelopeWithoutCurveRowsBendsDecayAndRelease)
{
    VantuAudioProcessor p;
    kvui::EnvGraph graph (&p, { xparam::AEA, xparam::AED, xparam::AES, xparam::AER }, juce::Colour (0xff4d9f97));
    graph.setBounds (0, 0, 408, 158);
    const auto curves = graph.currentCurves();
    EXPECT_EQ (curves.attack, 0);
    EXPECT_EQ (curves.decay, 5);
    EXPECT_EQ (curves.release, 5);

    const auto at = graph.currentPositions();
    const int sustain = p.getExtendedParameter (xparam::AES);
    const auto outline = kvui::EnvGraph::outline (at, curves, sustain, 158.0f);
    // 41 points for the attack, 40 for the decay, one for the end of the hold and 40 for the
    // release. The peak is therefore point 40, the corner 80 and the hold's end 81, with the
    // middle of the attack at 20 and of the decay at 60.
    ASSERT_EQ (outline.size(), 122u);
    const float v = static_cast<float> (sustain) / 100.0f, innerHeight = 142.0f;
    // The decay falls from 1 to v, and shape gives the part of the fall already done. With v = 0.5
    // the level at half time would be 0.148 * 0.5 + 0.5 = 0.574.
    const float bent = (1.0f - kvui::EnvGraph::shape (0.5f, 5)) * (1.0f - v) + v;  // halfway down the decay
    EXPECT_NEAR (outline[60].y, 8.0f + (1.0f - bent) * innerHeight, 1.0e-3f);
    EXPECT_NEAR (outline[20].y, 150.0f - innerHeight * 0.5f, 1.0e-3f);  // halfway up the attack
    EXPECT_EQ (outline[81], juce::Point<float> (at.xS, at.ySus));
    EXPECT_NEAR (outline[121].y, 150.0f, 1.0e-3f);
}

//==============================================================================
// The LFO shape.

TEST (SoundPageGraphs, LfoShapesOverTwoCycles)
{
    // 100 points make a cycle, and point 200 closes the second. With margins of 4 and 8 px, x runs
    // from 4 to 186 and y from 8 to 72.
    const auto triangle = kvui::LfoGraph::points (1, 190.0f, 80.0f);
    EXPECT_EQ (triangle[0], juce::Point<float> (4.0f, 8.0f));  // the top
    EXPECT_EQ (triangle[50].y, 72.0f);                          // the bottom at half a cycle
    EXPECT_EQ (triangle[100].y, 8.0f);
    EXPECT_EQ (triangle[200].x, 186.0f);

    const auto saw = kvui::LfoGraph::points (2, 190.0f, 80.0f);
    // Stops at 99, because point 100 begins the next cycle and jumps back to the top.
    for (int j = 1; j < 100; ++j)
        EXPECT_GT (saw[static_cast<size_t> (j)].y, saw[static_cast<size_t> (j) - 1].y) << j;  // falls
    EXPECT_EQ (saw[100].y, 8.0f);

    const auto square = kvui::LfoGraph::points (3, 190.0f, 80.0f);
    EXPECT_EQ (square[49].y, 8.0f);
    EXPECT_EQ (square[50].y, 72.0f);

    const auto held = kvui::LfoGraph::points (4, 190.0f, 80.0f);
    std::set<float> values;
    for (size_t j = 0; j < held.size(); ++j)
    {
        values.insert (held[j].y);
        // j - j % 25 is the first point of the step that j belongs to, 50 for j = 60. Exact
        // equality is right here, as a held value is repeated and not computed along a slope.
        EXPECT_EQ (held[j].y, held[j - j % 25].y) << j;  // held between the steps
    }
    // Eight steps of 25 points and the single point 200 make nine, all different, so the second
    // cycle does not repeat the first.
    EXPECT_EQ (values.size(), 9u);
}

TEST (SoundPageGraphs, SampleAndHoldPaintsTheSameEveryTime)
{
    VantuAudioProcessor p;
    p.setExtendedParameter (xparam::L2SH, 4);
    kvui::LfoGraph graph (&p);
    graph.setBounds (0, 0, 190, 80);
    const auto first = uitest::snapshot (graph);
    (void) juce::Random::getSystemRandom().nextInt();
    // The shared random generator was advanced between the two paintings; a graph that drew its
    // steps from it would differ here.
    EXPECT_TRUE (sameImage (first, uitest::snapshot (graph)));
    // Another shape has to change the picture, otherwise two blank images would pass the check
    // above.
    p.setExtendedParameter (xparam::L2SH, 0);
    EXPECT_FALSE (sameImage (first, uitest::snapshot (graph)));
}
