#include "PitchMeter.h"
#include "ProcessorTestSupport.h"

#include "engine/dx7/MtsEspFake.h"
#include "tests/support/TuningTexts.h"
#include "engine/params/Dx7VoiceLayout.h"
#include "engine/params/ExtendedParameters.h"
#include "tuning/ScaleText.h"
#include "tuning/TuningTable.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

using namespace kovratest;

namespace
{
using audiotest::mixedCents;
using audiotest::mixedScale;
using audiotest::octaveThirteen;
using audiotest::twelveKeysAtA;

std::string nineteenEqualScale()
{
    std::string text = "! 19 equal\n!\n19 equal divisions of the octave\n 19\n!\n";
    for (int k = 1; k < 19; ++k)
        text += " " + std::to_string (k * 1200.0 / 19.0) + "\n";
    return text + " 2/1\n";
}

constexpr double kMiddleC = 261.6255653005986;

// Every note of every voice holds the state.
bool everyNoteHolds (const VantuAudioProcessor& p, const TuningState* state)
{
    for (const auto& slot : p.voiceSlots)
    {
        if (slot.voice == nullptr)
            return false;
        for (const auto& n : slot.voice->notes)
            if (&n->tuningState() != state)
                return false;
    }
    return true;
}

// The same answers for every key a note can ask for.
bool sameTuning (const TuningState& a, const TuningState& b)
{
    if (a.isDefaultTuning() != b.isDefaultTuning() || a.notesPerPeriod() != b.notesPerPeriod())
        return false;
    for (int key = -300; key < 300; ++key)
        if (a.noteToLogFrequency (key) != b.noteToLogFrequency (key))
            return false;
    return true;
}

// A prepared processor whose voices hold a steady pitch: no random drift.
struct SteadyProcessor : PreparedProcessor
{
    SteadyProcessor() { processor->setExtendedParameter (xparam::VDRF, 0); }

    // Plays the key alone for half a second and measures it, then lets it die away.
    double frequencyOf (int key, std::vector<TimedMidi> before = {})
    {
        before.push_back ({ 0, noteOn (1, key) });
        before.push_back ({ 24000, noteOff (1, key) });
        const auto out = render (24000 + 9600, 512, before);
        return measureFrequency (out.getReadPointer (0) + 4800, 19200, 48000.0);
    }
};
} // namespace

// A new processor plays the standard tuning; a mapping alone plays the built-in 12-tone scale
// under it; a scale then combines with that mapping, and a further scale keeps it.
TEST (TuningOperations, TextsBuildTheTuningInForce)
{
    VantuAudioProcessor p;
    const auto standard = p.getCurrentTuning();
    ASSERT_NE (standard, nullptr);
    EXPECT_TRUE (standard->isDefaultTuning());
    EXPECT_EQ (p.getTuningTexts().scale, "");
    EXPECT_EQ (p.getTuningTexts().mapping, "");

    p.applyMappingText (twelveKeysAtA);
    auto t = p.getCurrentTuning();
    EXPECT_FALSE (t->isDefaultTuning());
    EXPECT_EQ (t->notesPerPeriod(), 12);
    EXPECT_EQ (t->noteToLogFrequency (69), 147326769); // log2(440) * 2^24, truncated
    EXPECT_EQ (p.getTuningTexts().scale, "");
    EXPECT_EQ (p.getTuningTexts().mapping, twelveKeysAtA);

    const auto nineteen = nineteenEqualScale();
    p.applyScaleText (nineteen);
    t = p.getCurrentTuning();
    EXPECT_EQ (t->notesPerPeriod(), 19);
    EXPECT_EQ (t->tuningTable().mapping.referenceFrequency, 440.0) << "the mapping in force stays";
    EXPECT_EQ (p.getTuningTexts().scale, nineteen);

    // The very text in force builds a new state all the same.
    p.applyScaleText (nineteen);
    EXPECT_NE (p.getCurrentTuning(), t);
    EXPECT_EQ (p.getCurrentTuning()->noteToLogFrequency (70), t->noteToLogFrequency (70));

    // A scale alone: the default mapping, middle C on key 60.
    VantuAudioProcessor q;
    q.applyScaleText (mixedScale);
    EXPECT_EQ (q.getCurrentTuning()->notesPerPeriod(), 5);
    EXPECT_EQ (q.getCurrentTuning()->noteToLogFrequency (60), 134743857);
    EXPECT_EQ (q.getTuningTexts().mapping, "");
}

// Each failure shows the builder's title and the library's message once, installs the
// tuning in force again, and keeps both texts.
TEST (TuningOperations, TextThatGivesNoTuningIsReportedAndChangesNothing)
{
    struct Case
    {
        const char* scaleInForce;
        const char* mappingInForce;
        bool applyScale;
        std::string text;
        const char* title;
        std::string message;
    };
    const std::string nineteen = nineteenEqualScale();
    const Case cases[] = {
        { nullptr, nullptr, true, "", "Error parsing SCL data for SCL tuning",
          "Incomplete SCL content. Only able to read 0 lines of data. Found content up to reading header." },
        { mixedScale.c_str(), nullptr, true, "d\nx\n", "Error parsing SCL data for SCL tuning", "Invalid SCL note count." },
        { nullptr, twelveKeysAtA.c_str(), true, "d\nx\n", "Error parsing SCL data for SCL/KBM tuning",
          "Invalid SCL note count." },
        { Tunings::twelveToneEqualScaleText, nullptr, false, octaveThirteen, "Error creating tuning for SCL/KBM tuning",
          "Unable to apply mapping of size 13 to smaller scale of size 12" },
        { nullptr, twelveKeysAtA.c_str(), true, mixedScale, "Error creating tuning for SCL/KBM tuning",
          "Unable to apply mapping of size 36 to smaller scale of size 15" },
        { nullptr, nullptr, false, "12\n0\n127\n60 ! middle\n", "Error parsing KBM data for KBM tuning",
          "Invalid line 4. line='60 ! middle'. Bad character is '!/33'" },
        { nineteen.c_str(), nullptr, false, "", "Error parsing KBM data for SCL/KBM tuning",
          "Incomplete KBM stream. Only able to read 0 lines. Read up to map size." },
    };
    for (const auto& c : cases)
    {
        ReportRecorder recorder;
        PreparedProcessor p;
        p->setTuningErrorReporter (recorder.reporter());
        if (c.scaleInForce != nullptr)
            p->applyScaleText (c.scaleInForce);
        if (c.mappingInForce != nullptr)
            p->applyMappingText (c.mappingInForce);
        ASSERT_TRUE (recorder.errors.empty()) << c.title;
        const auto before = p->getCurrentTuning();
        const auto texts = p->getTuningTexts();
        p.block (64);

        if (c.applyScale)
            p->applyScaleText (c.text);
        else
            p->applyMappingText (c.text);

        ASSERT_EQ (recorder.errors.size(), 1u) << c.title;
        EXPECT_EQ (recorder.errors[0].title, c.title);
        EXPECT_EQ (recorder.errors[0].message, c.message);
        EXPECT_TRUE (recorder.onMessageThread[0]);
        // The state in force again (a fresh processor's fallback is a second standard
        // tuning of equal content).
        const auto after = p->getCurrentTuning();
        EXPECT_TRUE (sameTuning (*after, *before)) << c.title;
        if (c.scaleInForce != nullptr || c.mappingInForce != nullptr)
        {
            EXPECT_EQ (after, before) << c.title;
        }
        EXPECT_EQ (p->getTuningTexts().scale, texts.scale) << c.title;
        EXPECT_EQ (p->getTuningTexts().mapping, texts.mapping) << c.title;
        p.block (64, { { 0, noteOn (1, 60) } });
        const auto held = heldSlots (*p.processor);
        ASSERT_EQ (held.size(), 1u);
        for (const auto& n : p->voiceSlots[held[0]].voice->notes)
            EXPECT_EQ (&n->tuningState(), after.get()) << c.title;
    }
}

// Files: their whole text is applied; a file that cannot be read gives empty text, which the
// reader rejects with its own message.
TEST (TuningOperations, FilesApplyTheirText)
{
    ReportRecorder recorder;
    VantuAudioProcessor p;
    p.setTuningErrorReporter (recorder.reporter());

    const juce::TemporaryFile scale (".scl");
    ASSERT_TRUE (scale.getFile().replaceWithText (mixedScale, false, false, "\n"));
    p.applyScaleFile (scale.getFile());
    EXPECT_EQ (p.getTuningTexts().scale, mixedScale);
    EXPECT_EQ (p.getCurrentTuning()->notesPerPeriod(), 5);

    const auto missing = scale.getFile().getSiblingFile ("no such mapping.kbm");
    p.applyMappingFile (missing);
    ASSERT_EQ (recorder.errors.size(), 1u);
    EXPECT_EQ (recorder.errors[0].title, "Error parsing KBM data for SCL/KBM tuning");
    EXPECT_EQ (recorder.errors[0].message, "Incomplete KBM stream. Only able to read 0 lines. Read up to map size.");
    EXPECT_EQ (p.getTuningTexts().mapping, "");
}

// A state restore that fails on the host's thread returns without waiting for the message
// thread (here blocked in join, as a host that holds it would be); the error reaches the
// reporter on the message thread later. Of two errors before then only the newer is shown.
TEST (TuningOperations, FailureOffTheMessageThreadIsReportedWithoutWaiting)
{
    ReportRecorder recorder;
    VantuAudioProcessor p;
    p.setTuningErrorReporter (recorder.reporter());
    p.applyScaleText (mixedScale);
    const auto before = p.getCurrentTuning();

    std::thread stateThread ([&p] {
        p.applyScaleText ("");
        p.restoreTuningTexts ("no scale", "");
    });
    stateThread.join();
    EXPECT_TRUE (recorder.errors.empty()) << "nothing is shown on the state thread";
    EXPECT_TRUE (p.hasWaitingTuningError());
    EXPECT_EQ (p.getCurrentTuning(), before);
    EXPECT_EQ (p.getTuningTexts().scale, mixedScale);

    p.deliverTuningReports();
    ASSERT_EQ (recorder.errors.size(), 1u);
    EXPECT_EQ (recorder.errors[0].title, "Error parsing SCL data for SCL tuning");
    EXPECT_EQ (recorder.errors[0].message, "Incomplete SCL content. Only able to read 1 lines of data. Found content up to reading scale count.");
    EXPECT_TRUE (recorder.onMessageThread[0]);
    EXPECT_FALSE (p.hasWaitingTuningError());
    p.deliverTuningReports();
    EXPECT_EQ (recorder.errors.size(), 1u) << "each error is shown once";
}

// Without anybody to show them (no editor open) errors wait, the newest alone, for the next
// reporter; the processor shows nothing of its own.
TEST (TuningOperations, WithoutAReporterTheNewestErrorWaits)
{
    VantuAudioProcessor p;
    p.applyScaleText ("d\nx\n");
    p.applyMappingText ("");
    p.deliverTuningReports();
    EXPECT_TRUE (p.hasWaitingTuningError());
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0);

    ReportRecorder recorder;
    p.setTuningErrorReporter (recorder.reporter());
    ASSERT_EQ (recorder.errors.size(), 1u);
    EXPECT_EQ (recorder.errors[0].title, "Error parsing KBM data for KBM tuning");
    EXPECT_FALSE (p.hasWaitingTuningError());
}

// A restored state sets exactly the tuning it carries, whatever was in force.
TEST (TuningOperations, RestoreSetsExactlyTheSavedPair)
{
    ReportRecorder recorder;
    VantuAudioProcessor p;
    p.setTuningErrorReporter (recorder.reporter());
    const auto nineteen = nineteenEqualScale();
    p.applyScaleText (nineteen);
    p.applyMappingText (twelveKeysAtA);

    // A scale alone is not combined with the mapping in force.
    p.restoreTuningTexts (mixedScale, "");
    EXPECT_EQ (p.getTuningTexts().scale, mixedScale);
    EXPECT_EQ (p.getTuningTexts().mapping, "");
    EXPECT_EQ (p.getCurrentTuning()->noteToLogFrequency (60), 134743857) << "the default mapping";
    EXPECT_EQ (p.getCurrentTuning()->notesPerPeriod(), 5);

    p.restoreTuningTexts ("", twelveKeysAtA);
    EXPECT_EQ (p.getTuningTexts().scale, "");
    EXPECT_EQ (p.getCurrentTuning()->notesPerPeriod(), 12);
    EXPECT_FALSE (p.getCurrentTuning()->isDefaultTuning());

    p.restoreTuningTexts (nineteen, twelveKeysAtA);
    EXPECT_EQ (p.getCurrentTuning()->notesPerPeriod(), 19);
    EXPECT_EQ (p.getCurrentTuning()->noteToLogFrequency (69), 147326769);

    // No texts, or texts of one character, are the standard tuning.
    p.restoreTuningTexts ("x", "");
    EXPECT_TRUE (p.getCurrentTuning()->isDefaultTuning());
    EXPECT_EQ (p.getCurrentTuning()->noteToLogFrequency (60), 134743837);
    EXPECT_EQ (p.getTuningTexts().scale, "");
    EXPECT_EQ (p.getTuningTexts().mapping, "");

    // A saved pair that gives no tuning leaves everything as it was.
    p.restoreTuningTexts (mixedScale, "");
    const auto before = p.getCurrentTuning();
    p.restoreTuningTexts (mixedScale, twelveKeysAtA);
    ASSERT_EQ (recorder.errors.size(), 1u);
    EXPECT_EQ (recorder.errors[0].title, "Error creating tuning for SCL/KBM tuning");
    EXPECT_EQ (p.getCurrentTuning(), before);
    EXPECT_EQ (p.getTuningTexts().scale, mixedScale);
    EXPECT_EQ (p.getTuningTexts().mapping, "");
}

// Voices exist only between preparation and release; each new voice's notes take the
// tuning in force at that moment.
TEST (TuningOperations, PreparedVoicesHoldTheTuningInForce)
{
    VantuAudioProcessor p;
    p.applyScaleText (mixedScale); // no voices yet: only the members change
    p.prepareToPlay (48000.0, 256);
    EXPECT_TRUE (everyNoteHolds (p, p.getCurrentTuning().get()));

    p.applyScaleText (nineteenEqualScale());
    p.prepareToPlay (44100.0, 256);
    EXPECT_EQ (p.getCurrentTuning()->notesPerPeriod(), 19);
    EXPECT_TRUE (everyNoteHolds (p, p.getCurrentTuning().get()));

    // A voice that starts a note takes a tuning installed while it was idle.
    p.applyScaleText (mixedScale);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (noteOn (1, 60), 0);
    p.processBlock (buffer, midi);
    const auto held = heldSlots (p);
    ASSERT_EQ (held.size(), 1u);
    for (const auto& n : p.voiceSlots[held[0]].voice->notes)
        EXPECT_EQ (&n->tuningState(), p.getCurrentTuning().get());
}

// Under the default mapping key 60 + j sounds at middle C times the scale's degree j.
TEST (TuningOperations, KeysSoundAtTheScalePitches)
{
    SteadyProcessor p;
    p->applyScaleText (mixedScale);
    for (int j = 0; j <= 5; ++j)
    {
        const double expected = kMiddleC * std::pow (2.0, mixedCents[j] / 1200.0);
        EXPECT_NEAR (centsBetween (expected, p.frequencyOf (60 + j)), 0.0, 0.05) << "degree " << j;
    }
    // One period below: key 55 is middle C an octave down.
    EXPECT_NEAR (centsBetween (kMiddleC / 2.0, p.frequencyOf (55)), 0.0, 0.05);
}

// With "transpose12AsScale" on, a whole-octave TRANSPOSE moves by a period of the scale: 19
// keys under 19 equal divisions; a transpose of other sizes moves by semitone keys.
TEST (TuningOperations, OctaveTransposeMovesByTheScalePeriod)
{
    PreparedProcessor p;
    p->applyScaleText (nineteenEqualScale());
    struct Case
    {
        uint8_t transpose;
        bool asScale;
        int key;
    };
    for (const auto& c : { Case { 36, true, 60 + 19 }, Case { 12, true, 60 - 19 }, Case { 31, true, 67 },
                           Case { 36, false, 72 } })
    {
        p->currentVoice[dx7::global::kTranspose] = c.transpose;
        p->synthControls.transpose12AsScale = c.asScale;
        p.block (64, { { 0, noteOn (1, 60) } });
        const auto held = heldSlots (*p.processor);
        ASSERT_EQ (held.size(), 1u);
        EXPECT_EQ (p->voiceSlots[held[0]].note, c.key) << int (c.transpose);
        p.block (64, { { 0, noteOff (1, 60) } });
        EXPECT_TRUE (heldSlots (*p.processor).empty()) << "the key-up finds the moved key";
    }
}

// Under a scale a full upward bend of three semitones moves three steps of the scale.
TEST (TuningOperations, PitchBendMovesInScaleSteps)
{
    SteadyProcessor p;
    p->applyScaleText (nineteenEqualScale());
    const auto bendUp = juce::MidiMessage::pitchWheel (1, 16383);
    const double bent = p.frequencyOf (60, { { 0, bendUp } });
    // The bend is 2047 / 2048 of three semitones, which lands just below three 19-tone steps.
    const double steps = (2047 * 12.0 / 8192.0) * 1200.0 / 19.0;
    EXPECT_NEAR (centsBetween (kMiddleC, bent), steps, 0.05);
}

// MTS-ESP acts only under the standard tuning: its master filters notes and gives their
// frequencies there, and a loaded scale takes over from it.
TEST (TuningOperations, MtsEspMasterOnlyUnderTheStandardTuning)
{
    auto master = std::make_unique<FakeMtsEspClient>();
    master->setFiltered (60, true);
    master->setFrequency (62, 300.0);
    VantuAudioProcessor probe;
    ASSERT_TRUE (probe.useMtsEspClient (std::make_unique<FakeMtsEspClient>()));

    SteadyProcessor p;
    EXPECT_FALSE (p->useMtsEspClient (nullptr)) << "not while voices exist";
    p->releaseResources();
    ASSERT_TRUE (p->useMtsEspClient (std::move (master)));
    p->prepareToPlay (48000.0, 512);
    p->setExtendedParameter (xparam::VDRF, 0);

    p.block (64, { { 0, noteOn (1, 60) } });
    EXPECT_TRUE (heldSlots (*p.processor).empty()) << "filtered by the master";
    EXPECT_NEAR (p.frequencyOf (62), 300.0, 0.01);

    p->applyScaleText (nineteenEqualScale());
    p.block (64, { { 0, noteOn (1, 60) } });
    EXPECT_EQ (heldSlots (*p.processor).size(), 1u) << "no filtering under a scale";
    p.block (64, { { 0, noteOff (1, 60) } });
    p.render (9600, 512);
    EXPECT_NEAR (centsBetween (kMiddleC, p.frequencyOf (62)), 2 * 1200.0 / 19.0, 0.05);
}
