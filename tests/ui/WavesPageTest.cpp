/*
 * Drives the user wave tools, the drawing editor and the DX and FMX wave displays by direct calls,
 * then checks what reached the live wave, the stored FMX bytes or the painted pixels. User wave
 * edits are read back from liveUserWave. FMX edits are made in editFmxProgram under the slot lock
 * and committed, and the page shows them after a refresh or a timer tick. The tests make the
 * blocks, ticks and presses happen themselves, in a fixed order, so no result waits for a running
 * timer.
 */
#include "UiTestSupport.h"

#include "ProcessorTestSupport.h"

#include "ui/KovraPages.h"
#include "ui/pages/FmxWaveNames.h"
#include "ui/pages/FmxWavesView.h"
#include "ui/pages/UserWaveEditor.h"
#include "ui/pages/WaveIcon.h"
#include "ui/pages/WavesLayout.h"
#include "ui/pages/WavesPage.h"

#include "engine/fmx/FmxProgramFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

using kvui::wavetools::Tool;

namespace
{
// A copy of the 128 points, which later edits leave alone, so it can serve as the state before a
// stroke.
std::vector<int> wave (const VantuAudioProcessor& p)
{
    return { p.liveUserWave, p.liveUserWave + 128 };
}

// The live FMX sound's stored bytes, parsed again.
xdsp::FmxProgram liveProgram (VantuAudioProcessor& p)
{
    const auto lock = p.lockSlotsForWriting();
    auto program = xdsp::FmxProgram::blank();
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    // If parsing fails the test is marked failed but goes on with this program.
    EXPECT_TRUE (loadFmxProgramBytes (p.liveFmxBytes, p.liveFmxBigEndian, program));
    return program;
}

// Sets the waves of the first operators, as many as the list holds, and leaves the others as they
// were. The lock is held from the first edit through the commit.
void setOperatorWaves (VantuAudioProcessor& p, std::initializer_list<int> waves)
{
    const auto lock = p.lockSlotsForWriting();
    int i = 0;
    for (int w : waves)
        p.editFmxProgram.unitWave[i++] = static_cast<uint8_t> (w);
    p.commitFmxEditsLocked();
}
} // namespace

// Each tool from a known wave, its exact points, through the page onto the live wave.
TEST (WavesPage, ToolsGiveTheirExactPoints)
{
    VantuAudioProcessor p;
    kvui::WavesPage page (&p);
    // Fixed amplitudes in place of the page's own draw, so that the harmonics case has one exact
    // result.
    page.drawHarmonicAmplitudes = [] (double (&a)[6]) { std::fill (a, a + 6, 0.0); };
    struct Case
    {
        std::vector<int> tools;
        std::vector<std::pair<int, int>> points;  // index, value
    };
    // The cases share one wave and need no reset, because each starts with a tool that replaces
    // all of it. The saw points agree with 32767 - i * 65534 / 127 in integers: at 63 that is
    // 32767 - 32508 = 259. The smoothed square agrees with weights 1, 2, 1 around a closed cycle:
    // point 0 has -26000 from point 127 before it, so (-26000 + 2 * 26000 + 26000) / 4 = 13000. A
    // quarter period is 32 points, so the sine at 16 is 32767 * sin 45° = 23170.
    const Case cases[] = {
        { { Tool::saw }, { { 0, 32767 }, { 63, 259 }, { 64, -258 }, { 127, -32767 } } },
        { { Tool::saw, Tool::invert }, { { 0, -32767 }, { 127, 32767 } } },
        { { Tool::square }, { { 0, 26000 }, { 64, -26000 } } },
        { { Tool::square, Tool::normalize }, { { 0, 32767 }, { 63, 32767 }, { 64, -32767 }, { 127, -32767 } } },
        { { Tool::square, Tool::smooth },
          { { 0, 13000 }, { 63, 13000 }, { 64, -13000 }, { 127, -13000 }, { 1, 26000 }, { 62, 26000 }, { 65, -26000 }, { 126, -26000 } } },
        { { Tool::triangle }, { { 0, 1 }, { 31, 31745 }, { 32, 32767 }, { 33, 31743 }, { 96, -32767 }, { 97, -31743 }, { 127, -1023 } } },
        { { Tool::sine }, { { 0, 0 }, { 16, 23170 }, { 32, 32767 }, { 96, -32767 } } },
        { { Tool::saw, Tool::harmonics }, { { 0, 0 }, { 40, 0 }, { 127, 0 } } },  // all amplitudes 0: silence
    };
    for (const auto& c : cases)
    {
        for (int tool : c.tools)
            page.applyUserWaveTool (tool);
        for (const auto& [index, value] : c.points)
            EXPECT_EQ (p.liveUserWave[index], value) << kvui::wavetools::toolName (c.tools.back()) << " " << index;
    }

    // A loaded patch may bring -32768: INVERT saturates it, NORMALIZE counts it as 32768.
    std::vector<int16_t> points (128, 0);
    // With the peak counted as 32768, point 6 becomes 16384 * 32767 / 32768 = 16383.5, cut to
    // 16383, and point 5 lands on -32767.
    points[5] = -32768;
    points[6] = 16384;
    p.storeUserWave (points.data());
    page.applyUserWaveTool (Tool::invert);
    EXPECT_EQ (p.liveUserWave[5], 32767);
    EXPECT_EQ (p.liveUserWave[6], -16384);
    // Stored again, since INVERT has rewritten the wave.
    p.storeUserWave (points.data());
    page.applyUserWaveTool (Tool::normalize);
    EXPECT_EQ (p.liveUserWave[5], -32767);
    EXPECT_EQ (p.liveUserWave[6], 16383);
}

TEST (WavesPage, HarmonicsReachFullScale)
{
    VantuAudioProcessor p;
    kvui::WavesPage page (&p);
    // The second set has a single weak harmonic and must still reach 32767, so the result has to
    // be scaled by its own peak and not by the amplitudes given.
    const double sets[][6] = { { 0.9, 0.1, 0.5, 0.0, 0.3, 0.7 }, { 0.0, 0.0, 0.0, 0.0, 0.0, 0.25 }, { 0.5, 0, 0, 0, 0, 0 } };
    for (const auto& set : sets)
    {
        page.drawHarmonicAmplitudes = [&set] (double (&a)[6]) { std::copy (set, set + 6, a); };
        page.applyUserWaveTool (Tool::harmonics);
        const auto w = wave (p);
        const auto [lo, hi] = std::minmax_element (w.begin(), w.end());
        // The peak may lie on either side of zero, so the larger magnitude counts.
        EXPECT_EQ (std::max (std::abs (*lo), std::abs (*hi)), 32767);
    }
    // The real draw: whatever it gives stays within full scale.
    kvui::WavesPage real (&p);
    real.applyUserWaveTool (Tool::harmonics);
    for (int v : wave (p))
        EXPECT_LE (std::abs (v), 32767);
}

// One tool, one hand-over: the flag and the counter once, and the next block plays the
// rebuilt table.
TEST (WavesPage, EachToolHandsTheWaveOverOnce)
{
    kovratest::PreparedProcessor p;
    kvui::WavesPage page (p.processor.get());
    for (int tool = 0; tool <= kvui::wavetools::kNumTools; ++tool)  // the last is no tool: a hand-over only
    {
        // Takes up any hand-over still pending. The flag must be 0 here, or finding it at 1 after
        // the tool would prove nothing.
        p.block (64);
        ASSERT_EQ (p->userWaveDirty.load(), 0);
        const int count = p->changeCounter.load();
        const int table = p->activeUserWaveTable.load();
        page.applyUserWaveTool (tool);
        EXPECT_EQ (p->userWaveDirty.load(), 1) << tool;
        EXPECT_EQ (p->changeCounter.load(), count + 1) << tool;
        p.block (64);
        // The two tables, 0 and 1, take turns: the block builds the idle one and switches to it.
        EXPECT_EQ (p->activeUserWaveTable.load(), 1 - table) << tool;
    }
}

TEST (WavesPage, DrawingFollowsTheMouse)
{
    VantuAudioProcessor p;
    kvui::UserWaveEditor editor (&p);
    editor.setBounds (16, 450, 600, 118);
    // The middle of point i's column: 4 pixels of margin on each side of the 600 leave 592 for 128
    // points, 4.625 each. Column 10 is centred at 4 + 10.5 * 4.625 = 52.56.
    const auto column = [] (int i) { return 4.0f + (static_cast<float> (i) + 0.5f) * 592.0f / 128.0f; };

    editor.mouseDown (uitest::mouseAt (editor, column (3), -20.0f));  // above the editor: clamped
    EXPECT_EQ (p.liveUserWave[3], 32767);
    editor.mouseDown (uitest::mouseAt (editor, column (4), 118.0f));
    EXPECT_EQ (p.liveUserWave[4], -32767);
    // Left of the editor counts as point 0, and y 59 is half of the height 118, which is value 0.
    editor.mouseDown (uitest::mouseAt (editor, -50.0f, 59.0f));
    EXPECT_EQ (p.liveUserWave[0], 0);

    const auto before = wave (p);
    // A new press starts the stroke at column 10; the drag then fills the columns from there to
    // the mouse.
    editor.mouseDown (uitest::mouseAt (editor, column (10), 59.0f));
    editor.mouseDrag (uitest::mouseAt (editor, column (20), 0.0f));
    // The points between agree with a fraction cut to whole 1024ths: 1/10 becomes 102/1024, and
    // 32767 * 102 / 1024 gives 3263 where exact tenths would give 3276. Points 9 and 21 show that
    // the stroke stops at its end columns.
    const std::pair<int, int> expected[] = { { 10, 0 }, { 11, 3263 }, { 15, 16383 }, { 19, 29471 }, { 20, 32767 },
                                             { 9, before[9] }, { 21, before[21] } };
    for (const auto& [index, value] : expected)
        EXPECT_EQ (p.liveUserWave[index], value) << index;
    // Back within one column: that point takes the mouse value.
    editor.mouseDrag (uitest::mouseAt (editor, column (20), 118.0f));
    EXPECT_EQ (p.liveUserWave[20], -32767);
    EXPECT_EQ (p.liveUserWave[19], 29471);
}

TEST (WavesPage, IconsStepTheDxWavesAndNameTheRoles)
{
    VantuAudioProcessor p;
    kvui::WavesPage page (&p);
    page.setBounds (0, 0, 866, 580);
    page.setVisible (true);
    // Found by position, as a press would find it; the check of operatorIndex below confirms that
    // it is the first operator's icon.
    auto* icon = dynamic_cast<kvui::WaveIcon*> (page.getComponentAt (20, 60));
    ASSERT_NE (icon, nullptr);
    auto& op1 = *icon;
    ASSERT_EQ (op1.operatorIndex, 0);
    p.setExtendedParameter (0, 26);
    // A left press steps forward and wraps from the last wave, 26, to 0; the right press steps
    // back over the same edge.
    op1.mouseDown (uitest::mouseAt (op1, 10.0f, 10.0f));
    EXPECT_EQ (p.getExtendedParameter (0), 0);
    op1.mouseDown (uitest::mouseAt (op1, 10.0f, 10.0f, 1, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (p.getExtendedParameter (0), 26);
    page.refresh();
    EXPECT_EQ (page.getChoices()[0]->comboBox.getText(), page.getChoices()[0]->comboBox.getItemText (26));

    // Algorithm 1: OP1 and OP3 are carriers. The label's colour tells which.
    p.writeVoiceByte (dx7::global::kAlgorithm, 0);
    const auto image = uitest::snapshot (page);
    // Looks for an exact pixel of either role colour in the 40 by 16 corner of an operator's
    // block. Blocks lie three to a row, 282 apart and 194 down, so OP5 (i = 4) starts at 296, 226.
    // It gives 0 when neither colour is there, which matches no role.
    const auto labelColour = [&image] (int i) {
        const int x0 = 14 + 282 * (i % 3), y0 = 32 + (i < 3 ? 0 : 194);
        for (int x = x0; x < x0 + 40; ++x)
            for (int y = y0; y < y0 + 16; ++y)
                for (uint32_t c : { 0xff4d9f97u, 0xffa85f69u })
                    if (uitest::pixel (image, x, y) == c)
                        return c;
        return 0u;
    };
    const uint32_t roles[] = { 0xff4d9f97u, 0xffa85f69u, 0xff4d9f97u, 0xffa85f69u, 0xffa85f69u, 0xffa85f69u };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (labelColour (i), roles[i]) << "OP" << i + 1;
}

TEST (WavesPage, FmxWavesStepAndReachTheSound)
{
    VantuAudioProcessor p;
    kvui::WavesPage page (&p);
    page.setBounds (0, 0, 866, 580);
    page.refresh();
    auto& view = *page.getFmxWavesView();
    EXPECT_FALSE (view.isVisible());

    p.initFmxProgram();
    setOperatorWaves (p, { 32 });
    page.refresh();
    ASSERT_TRUE (view.isVisible());
    struct Step
    {
        bool right;
        int wave;
        const char* label;
    };
    // Each step starts from the wave the one before left, beginning at 32. Left goes up and skips
    // 33, then wraps from 34 to 1 without stopping at 0; right retraces the same path.
    const Step steps[] = { { false, 34, "34  User" }, { false, 1, "1  Sine" }, { true, 34, "34  User" }, { true, 32, "32  Wave 7" } };
    for (const auto& s : steps)
    {
        view.mouseDown (uitest::mouseAt (view, 100.0f, 100.0f, 1,
                                         s.right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier));
        EXPECT_EQ (view.labelText (0), s.label);
        // Read from the committed bytes, so a change that stayed in the edit copy would fail.
        EXPECT_EQ (liveProgram (p).unitWave[0], s.wave);
    }
    view.mouseDown (uitest::mouseAt (view, 100.0f, 30.0f));  // the title, no operator
    EXPECT_EQ (liveProgram (p).unitWave[0], 32);
    EXPECT_EQ (kvui::FmxWavesView::steppedWave (0, false), 1);
    // From 33 the left step goes to 1, not on to 34 as it does from 32.
    EXPECT_EQ (kvui::FmxWavesView::steppedWave (33, false), 1);
    EXPECT_EQ (kvui::FmxWavesView::steppedWave (33, true), 32);

    // Back to a DX sound: the DX icons again.
    p.clearFmxProgram();
    page.refresh();
    EXPECT_FALSE (view.isVisible());
}

// A stored program may hold a wave number with no table of its own (0, 33, above the user
// wave's 34): it plays FMX wave 1, and the view names and draws wave 1 for it, under the
// number the program holds. The FMX view's operator table reads the same names.
TEST (WavesPage, AWaveNumberWithoutATableShowsTheWaveThatPlays)
{
    VantuAudioProcessor p;
    kvui::WavesPage page (&p);
    page.setBounds (0, 0, 866, 580);
    p.initFmxProgram();
    auto& view = *page.getFmxWavesView();
    const auto graphOfOperatorA = [&] (int wave) {
        setOperatorWaves (p, { wave });
        page.refresh();
        const auto origin = kvui::WavesLayout::fmxOperator (0);
        // Starts 18 pixels below the operator's origin to leave out its label. The label holds the
        // wave number, so with it the pictures of waves 0 and 1 would differ even where the graphs
        // agree.
        return view.createComponentSnapshot ({ origin.x, origin.y + 18, 262, 112 }, false, 1.0f);
    };
    const auto sine = graphOfOperatorA (1);
    // Without this, a view that drew the same graph for every wave would pass the loop below.
    EXPECT_FALSE (uitest::sameImage (graphOfOperatorA (3), sine)) << "the graph tells waves apart";
    for (int wave : { 0, 33, 35, 255 })
    {
        SCOPED_TRACE (wave);
        EXPECT_TRUE (uitest::sameImage (graphOfOperatorA (wave), sine));
        EXPECT_EQ (view.labelText (0), juce::String (wave) + "  Sine");
    }

    const std::pair<int, const char*> names[] = { { 0, "Sine" },  { 1, "Sine" },  { 3, "Triangle" }, { 32, "Wave 7" },
                                                  { 33, "Sine" }, { 34, "User" }, { 35, "Sine" },     { 255, "Sine" } };
    for (const auto& [wave, name] : names)
        EXPECT_STREQ (kvui::fmxWaveName (wave), name) << wave;
}

// A MIDI program change on the audio thread leaves the live FMX bytes to the message thread;
// the page's next tick shows the new program without the processor's timer having run.
TEST (WavesPage, AProgramChangeFromMidiShowsAtTheNextTick)
{
    uitest::EditorRig rig;
    auto& p = rig.processor;
    p.prepareToPlay (48000.0, 512);
    xdsp::FmxProgram program;
    program.unitWave[0] = 20;
    program.unitWave[1] = 34;
    {
        const auto lock = p.lockSlotsForWriting();
        // Program change 3 below selects this slot. The lock ends with the inner block, before
        // processBlock runs on the same thread.
        p.slotFmxBytes[3] = serializeFmxProgram (program);
        p.slotsChangedLocked();
    }
    auto* pages = rig.editor().getPages();
    pages->setCurrentPage (2);
    auto& page = *dynamic_cast<kvui::WavesPage*> (pages->getPage (2));
    EXPECT_FALSE (page.getFmxWavesView()->isVisible());

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::programChange (1, 3), 0);
    p.processBlock (buffer, midi);
    // The one tick given between the block and the checks, so what the view shows next must come
    // from it.
    pages->timerCallback();
    ASSERT_TRUE (page.getFmxWavesView()->isVisible());
    EXPECT_EQ (page.getFmxWavesView()->labelText (0), "20  Formant");
    EXPECT_EQ (page.getFmxWavesView()->labelText (1), "34  User");
    p.releaseResources();
}
