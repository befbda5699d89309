#include "ProcessorTestSupport.h"

#include "tests/support/ParameterGestures.h"

#include <gtest/gtest.h>

using namespace kovratest;

namespace
{
constexpr int kOscKeySync = 7;
constexpr int kAlgorithm = 5;

} // namespace

// A learned controller sets its parameter on the message thread, through the host, as one
// gesture; the audio thread only leaves the value for it.
TEST (LearnedControllers, ControllerDrivesItsParameterAsOneGesture)
{
    PreparedProcessor p;
    Ctrl* sync = p->controls[kOscKeySync];
    ASSERT_TRUE (p->ccMap.set ((2 << 8) | 20, sync));
    audiotest::GestureCounter g;
    p->getParameters()[kOscKeySync]->addListener (&g);

    p.block (64, { { 0, cc (1, 20, 127) } });  // the same controller on channel 1
    p->serviceParameterRequests();
    EXPECT_EQ (p->currentVoice[dx7::global::kOscillatorKeySync], 1) << "unchanged from the initial voice";
    EXPECT_EQ (g.values.size(), 0u);

    p.block (64, { { 0, cc (2, 20, 0) } });
    EXPECT_EQ (p->currentVoice[dx7::global::kOscillatorKeySync], 1) << "not on the audio thread";
    p->serviceParameterRequests();
    EXPECT_EQ (p->currentVoice[dx7::global::kOscillatorKeySync], 0);
    EXPECT_EQ (g.begins, 1);
    EXPECT_EQ (g.ends, 1);
    EXPECT_EQ (g.values.size(), 1u);

    p.block (64, { { 0, cc (2, 20, 64) } });  // 64 / 127 = 0.503937 reads ON
    p->serviceParameterRequests();
    EXPECT_EQ (p->getParameterText (kOscKeySync), "ON");

    // Several values before the message thread runs: the newest wins, in one gesture.
    p.block (64, { { 0, cc (2, 20, 0) }, { 10, cc (2, 20, 127) } });
    p->serviceParameterRequests();
    EXPECT_EQ (p->getParameter (kOscKeySync), 1.0f);
    EXPECT_EQ (g.begins, 3);
    p->getParameters()[kOscKeySync]->removeListener (&g);
}

TEST (LearnedControllers, FullScaleAndFixedControllers)
{
    PreparedProcessor p;
    Ctrl* algorithm = p->controls[kAlgorithm];
    p->ccMap.set ((1 << 8) | 30, algorithm);
    p.block (64, { { 0, cc (1, 30, 127) } });
    p->serviceParameterRequests();
    EXPECT_EQ (p->currentVoice[dx7::global::kAlgorithm], 31);
    p.block (64, { { 0, cc (1, 30, 0) } });
    p->serviceParameterRequests();
    EXPECT_EQ (p->currentVoice[dx7::global::kAlgorithm], 0);
    EXPECT_EQ (p->lastCcCode.load(), (1 << 8) | 30);

    // The modulation wheel is the dispatch's own: never looked up, never recorded.
    p->ccMap.set ((1 << 8) | 1, algorithm);
    p->lastCcCode = -1;
    p.block (64, { { 0, cc (1, 1, 127) } });
    p->serviceParameterRequests();
    EXPECT_EQ (p->currentVoice[dx7::global::kAlgorithm], 0);
    EXPECT_EQ (p->lastCcCode.load(), -1);
}
