#include "FakeMidiPorts.h"
#include "ProcessorTestSupport.h"

#include "patches/ExtendedParameterText.h"
#include "tests/support/ParameterGestures.h"
#include "engine/params/ExtendedParameters.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>

using namespace kovratest;

namespace
{
constexpr int kAlgorithm = 5;
constexpr int kOscKeySync = 7;
constexpr int kLfoWave = 13;
constexpr int kTranspose = 14;
constexpr int kMonoMode = 3;
constexpr int kMasterTune = 4;

int op (int n, int row) { return 24 + 22 * (n - 1) + row; }
int extended (int row) { return 156 + row; }
} // namespace

// Host values to voice bytes and texts, as a host writes and reads them.
TEST (ParameterObjects, DxValuesAndTexts)
{
    VantuAudioProcessor p;
    struct Case
    {
        int index;
        float x;
        int voiceByte;
        const char* text;
    };
    const Case cases[] = {
        { kAlgorithm, 0.5f, 16, "17" },  // 15.5 rounds to even
        { kAlgorithm, 1.0f, 31, "32" },
        { kOscKeySync, 0.5f, 0, "OFF" },
        { kOscKeySync, 0.51f, 1, "ON" },
        { op (1, 12), 0.0f, 0, "-7" },  // OSC DETUNE
        { op (1, 12), 0.5f, 7, "0" },
        { op (1, 12), 1.0f, 14, "7" },
        { kTranspose, 0.5f, 24, "0" },
        { kTranspose, 1.0f, 48, "24" },
        { op (3, 13), 0.0f, 0, "A-1" },  // BREAK POINT
        { op (3, 13), 39.0f / 99.0f, 39, "C3" },
        { op (3, 13), 1.0f, 99, "C8" },
        { kLfoWave, 0.0f, 0, "TRIANGE" },
        { kLfoWave, 1.0f, 5, "S&HOLD" },
        { op (2, 16), 2.0f / 3.0f, 2, "+EX" },  // L KEY SCALE
        { op (6, 9), 1.0f, 1, "FIXED" },        // MODE
        { op (6, 9), 0.0f, 0, "RATIO" },
        { op (1, 0), 7.0f, 99, "99" },           // outside 0..1: clamped
        { op (1, 0), std::numeric_limits<float>::quiet_NaN(), 0, "0" },
    };
    for (const auto& c : cases)
    {
        p.setParameter (c.index, c.x);
        const auto* dx = dynamic_cast<const CtrlDX*> (p.getControl (c.index));
        ASSERT_NE (dx, nullptr);
        EXPECT_EQ (p.currentVoice[dx->voiceOffset], c.voiceByte) << p.getParameterName (c.index) << " " << c.x;
        EXPECT_EQ (p.getParameterText (c.index), c.text) << p.getParameterName (c.index) << " " << c.x;
        EXPECT_FLOAT_EQ (p.getParameter (c.index), static_cast<float> (c.voiceByte) / static_cast<float> (dx->steps));
        // The host's text of that value, as a VST 3 host asks for it.
        EXPECT_EQ (p.getParameters()[c.index]->getText (c.x, 100), c.text);
    }

    // A label outside the list reads empty; the value follows the voice, however it changed.
    p.currentVoice[dx7::global::kLfoWave] = 9;
    EXPECT_EQ (p.getParameterText (kLfoWave), "");
    p.currentVoice[dx7::global::kAlgorithm] = 3;
    EXPECT_EQ (p.getParameterText (kAlgorithm), "4");
    EXPECT_FLOAT_EQ (p.getParameter (kAlgorithm), 3.0f / 31.0f);
}

TEST (ParameterObjects, ProcessorValues)
{
    VantuAudioProcessor p;
    // Cutoff, Resonance and Output are the processor's floats.
    p.setParameter (0, 0.25f);
    EXPECT_EQ (p.cutoff.load(), 0.25f);
    EXPECT_EQ (p.getParameterText (0), juce::String (0.25f));
    p.setParameter (2, 0.75f);
    EXPECT_EQ (p.gain.load(), 0.75f);

    // Master tune: one semitone either way.
    for (const auto& [x, tune] : { std::pair { 0.0f, -1398101 }, std::pair { 0.5f, 0 }, std::pair { 1.0f, 1398101 } })
    {
        p.setParameter (kMasterTune, x);
        EXPECT_EQ (p.synthControls.masterTune.load(), tune) << x;
    }
    p.setParameter (kMasterTune, 0.5f);
    EXPECT_EQ (p.getParameter (kMasterTune), 0.5f);
    EXPECT_EQ (p.getParameterText (kMasterTune), "0");

    // MONO only for exactly 1.0.
    p.setParameter (kMonoMode, 0.99f);
    EXPECT_FALSE (p.isMonoMode());
    EXPECT_EQ (p.getParameterText (kMonoMode), "POLY");
    p.setParameter (kMonoMode, 1.0f);
    EXPECT_TRUE (p.isMonoMode());
    EXPECT_EQ (p.getParameterText (kMonoMode), "MONO");
    EXPECT_EQ (p.getParameter (kMonoMode), 1.0f);

    // Extended parameters: min + (max - min) x, halves away from zero, clamped.
    p.setParameter (extended (xparam::P1), 0.5f);
    EXPECT_EQ (p.getExtendedParameter (xparam::P1), 0);
    p.setParameter (extended (xparam::VPLY), 1.0f);
    EXPECT_EQ (p.getExtendedParameter (xparam::VPLY), 32);
    p.setParameter (extended (xparam::VPLY), 5.0f);
    EXPECT_EQ (p.getExtendedParameter (xparam::VPLY), 32);
    p.setExtendedParameter (xparam::P1, 50);
    EXPECT_FLOAT_EQ (p.getParameter (extended (xparam::P1)), 0.75f);
    char text[64];
    formatExtendedParameterValue (xparam::P1, 50, text, 64);
    EXPECT_EQ (p.getParameterText (extended (xparam::P1)), text);
}

// A host that sends the same mode again must not cut the notes.
TEST (ParameterObjects, MonoModeActsOnlyOnAChange)
{
    PreparedProcessor p;
    p->setParameter (kMonoMode, 0.0f);
    p.block (64, { { 0, noteOn (1, 60) }, { 0, noteOn (1, 64) } });
    ASSERT_EQ (heldSlots (*p.processor).size(), 2u);
    p->setParameter (kMonoMode, 0.3f);
    p.block (64);
    EXPECT_EQ (heldSlots (*p.processor).size(), 2u);
    p->setParameter (kMonoMode, 1.0f);
    p.block (64);
    EXPECT_TRUE (heldSlots (*p.processor).empty());
    p.block (64, { { 0, noteOn (1, 60) } });
    p->setParameter (kMonoMode, 1.0f);
    p.block (64);
    EXPECT_EQ (heldSlots (*p.processor).size(), 1u);
}

TEST (ParameterObjects, TransposeResetsTheVoicesOnlyWhenItChanges)
{
    PreparedProcessor p;
    auto fake = attachFakeMidi (*p.processor, false, true);
    p->setParameter (kTranspose, 0.5f);  // 24, as it is: nothing happens
    p.block (64, { { 0, noteOn (1, 60) } });
    p->setParameter (kTranspose, 0.5f);
    p.block (64);
    EXPECT_EQ (heldSlots (*p.processor).size(), 1u);
    EXPECT_TRUE (fake->sent.empty());
    p->setParameter (kTranspose, 1.0f);
    p.block (64);
    EXPECT_TRUE (heldSlots (*p.processor).empty());
    ASSERT_EQ (fake->sent.size(), 1u);
    EXPECT_EQ (fake->sent[0], (std::vector<uint8_t> { 0xF0, 0x43, 0x10, 0x01, 0x10, 0x30, 0xF7 }));
}

TEST (ParameterObjects, OperatorSwitches)
{
    VantuAudioProcessor p;
    auto fake = attachFakeMidi (p, false, true);
    p.hardwareMidi.setChannel (2);
    const int op1 = op (1, 21), op6 = op (6, 21);
    EXPECT_EQ (p.getParameterText (op1), "OP1 SWITCH ON");

    p.setParameter (op1, 0.0f);
    char switches[7];
    p.synthControls.copyOperatorSwitches (switches);
    EXPECT_STREQ (switches, "111110");  // OP1 is the last character
    EXPECT_EQ (p.currentVoice[dx7::kOperatorMaskByte], 0x1F);
    EXPECT_EQ (p.getParameter (op1), 0.0f);
    EXPECT_EQ (p.getParameterText (op1), "OP1 SWITCH OFF");

    p.setParameter (op6, 0.0f);
    p.setParameter (op6, 0.0001f);  // anything but 0 is on
    p.setParameter (op6, 0.0001f);  // the same again is sent all the same
    p.synthControls.copyOperatorSwitches (switches);
    EXPECT_STREQ (switches, "111110");
    p.setParameter (op6, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (p.getParameter (op6), 1.0f);

    ASSERT_EQ (fake->sent.size(), 5u);
    EXPECT_EQ (fake->sent[0], (std::vector<uint8_t> { 0xF0, 0x43, 0x12, 0x01, 0x1B, 0x1F, 0xF7 }));
    EXPECT_EQ (fake->sent[1], (std::vector<uint8_t> { 0xF0, 0x43, 0x12, 0x01, 0x1B, 0x1E, 0xF7 }));
    EXPECT_EQ (fake->sent[3], fake->sent[2]);
}

// Every parameter with a number of values reports it to the host as its steps, and the
// host's normalized value k / (values - 1) is value k exactly, both ways (as a float and as a
// host's double rounded to one); the processor's floats and the master tune stay continuous.
TEST (ParameterObjects, DiscreteParametersMapEachStepExactly)
{
    VantuAudioProcessor p;
    const auto& hostParameters = p.getParameters();
    const std::pair<int, int> counts[] = {
        { 0, 0 }, { kMasterTune, 0 }, { kMonoMode, 2 }, { kAlgorithm, 32 }, { kOscKeySync, 2 }, { kLfoWave, 6 },
        { kTranspose, 49 }, { op (1, 9), 2 }, { op (3, 12), 15 }, { op (6, 21), 2 }, { extended (xparam::W1), 27 },
        { extended (xparam::MHRM), 101 }, { extended (xparam::CLIM), 2 },
    };
    for (const auto& [index, values] : counts)
        EXPECT_EQ (p.controls[index]->getNumValues(), values) << p.controls[index]->name;

    int discrete = 0;
    for (int i = 0; i < p.controls.size(); ++i)
    {
        Ctrl& c = *p.controls[i];
        const int values = c.getNumValues();
        ASSERT_EQ (hostParameters[i]->isDiscrete(), values > 1) << c.name;
        if (values < 2)
        {
            EXPECT_EQ (hostParameters[i]->getNumSteps(), juce::AudioProcessor::getDefaultNumParameterSteps()) << c.name;
            continue;
        }
        ++discrete;
        EXPECT_EQ (hostParameters[i]->getNumSteps(), values) << c.name;
        const int steps = values - 1;
        for (int k = 0; k <= steps; ++k)
        {
            const float exact = static_cast<float> (k) / static_cast<float> (steps);
            for (const float x : { exact, static_cast<float> (static_cast<double> (k) / steps) })
            {
                p.setParameter (i, x);
                ASSERT_EQ (p.getParameter (i), exact) << c.name << " " << k;
            }
        }
    }
    EXPECT_EQ (discrete, 315 - 4);

    // The values themselves, for each kind.
    p.setParameter (kAlgorithm, 21.0f / 31.0f);
    EXPECT_EQ (p.currentVoice[dx7::global::kAlgorithm], 21);
    p.setParameter (extended (xparam::MHRM), 63.0f / 100.0f);
    EXPECT_EQ (p.liveExtendedParameters[xparam::MHRM], 13);
    p.setParameter (kMonoMode, 1.0f);
    EXPECT_TRUE (p.isMonoMode());
}

// Status texts: the DX widgets and operator switches while an editor is open, extended
// parameters set from the editor always; host writes to DX parameters never.
TEST (ParameterObjects, StatusTexts)
{
    VantuAudioProcessor p;
    p.parameterStatusText = "before";
    p.setParameter (kAlgorithm, 1.0f);
    p.setParameter (op (1, 21), 0.0f);  // no editor: nothing
    EXPECT_EQ (p.parameterStatusText, "before");

    auto* x = p.extendedControls[xparam::VPLY].get();
    x->applyUiValue (40);
    EXPECT_EQ (p.getExtendedParameter (xparam::VPLY), 32);
    EXPECT_TRUE (p.parameterStatusText.startsWith ("Polyphony = ")) << p.parameterStatusText;
    EXPECT_NE (p.parameterStatusTime, 0u);

    std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditorIfNeeded());
    ASSERT_NE (p.getActiveEditor(), nullptr);
    p.setParameter (op (1, 21), 1.0f);
    EXPECT_EQ (p.parameterStatusText, "OP1 SWITCH = OP1 SWITCH ON");
    p.setParameter (kAlgorithm, 0.0f);
    EXPECT_EQ (p.parameterStatusText, "OP1 SWITCH = OP1 SWITCH ON");

    // From another thread the text waits for the message thread.
    std::thread host ([&p] { p.setParameter (op (2, 21), 0.0f); });
    host.join();
    EXPECT_EQ (p.parameterStatusText, "OP1 SWITCH = OP1 SWITCH ON");
    p.serviceParameterRequests();
    EXPECT_EQ (p.parameterStatusText, "OP2 SWITCH = OP2 SWITCH OFF");

    // Selecting a program clears it.
    p.setCurrentProgram (1);
    EXPECT_EQ (p.parameterStatusText, "");
    editor.reset();
}

// Widgets send one host gesture per change, with the value the widget shows.
TEST (ParameterObjects, WidgetsSendOneGesturePerChange)
{
    VantuAudioProcessor p;
    // An extended parameter's slider sends the rounded value (12.5 -> 13, -12.5 -> -13).
    auto* pan = p.extendedControls[xparam::P1].get();
    audiotest::GestureCounter g;
    p.getParameters()[pan->index]->addListener (&g);
    juce::Slider slider;
    slider.setRange (-100.0, 100.0, 0.0);
    pan->bind (&slider);
    slider.setValue (12.5, juce::sendNotificationSync);
    EXPECT_EQ (p.getExtendedParameter (xparam::P1), 13);
    slider.setValue (-12.5, juce::sendNotificationSync);
    EXPECT_EQ (p.getExtendedParameter (xparam::P1), -13);
    slider.setValue (500.0, juce::sendNotificationSync);  // beyond the range: clamped before the host
    EXPECT_EQ (p.getExtendedParameter (xparam::P1), 100);
    EXPECT_EQ (g.begins, 3);
    EXPECT_EQ (g.ends, 3);
    ASSERT_EQ (g.values.size(), 3u);
    EXPECT_FLOAT_EQ (g.values[0], 113.0f / 200.0f);
    EXPECT_EQ (g.values[2], 1.0f);
    char text[64];
    formatExtendedParameterValue (xparam::P1, 12, text, 64);
    EXPECT_EQ (slider.getTextFromValue (12.4), text);  // the text of the position, rounded
    pan->detachWidgets();
    p.getParameters()[pan->index]->removeListener (&g);
    EXPECT_EQ (pan->slider, nullptr);

    // A DX slider shows the value with its display offset; its combo box the value + 1.
    auto* detune = dynamic_cast<CtrlDX*> (p.operatorControls[0].detune.get());
    ASSERT_NE (detune, nullptr);
    juce::Slider knob;
    knob.setRange (-7.0, 7.0, 1.0);
    p.currentVoice[detune->voiceOffset] = 10;
    detune->bind (&knob);
    EXPECT_EQ (knob.getValue(), 3.0);
    knob.setValue (-7.0, juce::sendNotificationSync);
    EXPECT_EQ (p.currentVoice[detune->voiceOffset], 0);
    detune->detachWidgets();

    auto* wave = dynamic_cast<CtrlDXLabel*> (p.globalControls[kLfoWave].get());
    ASSERT_NE (wave, nullptr);
    juce::ComboBox box;
    box.addItemList (wave->labels, 1);
    p.currentVoice[dx7::global::kLfoWave] = 4;
    wave->bind (&box);
    EXPECT_EQ (box.getSelectedId(), 5);
    box.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (p.currentVoice[dx7::global::kLfoWave], 1);
    p.detachAllControls();
    EXPECT_EQ (wave->comboBox, nullptr);

    // A float slider's bubble shows the text of its position, the text the value gets there.
    auto* cutoff = p.globalControls[0].get();
    juce::Slider c;
    c.setRange (0.0, 1.0, 0.0);
    cutoff->bind (&c);
    EXPECT_EQ (c.getTextFromValue (0.125), "0.125");
    c.setValue (0.125, juce::sendNotificationSync);
    EXPECT_EQ (p.getParameterText (0), "0.125");
    cutoff->detachWidgets();
}
