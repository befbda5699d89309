#include "ProcessorTestSupport.h"

#include "engine/fmx/FmxProgramFormat.h"
#include "engine/params/ExtendedParameters.h"
#include "tests/support/FmxImages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace kovratest;

namespace
{
std::vector<uint8_t> liveFmx (VantuAudioProcessor& p)
{
    const std::lock_guard<std::mutex> lock (p.slotLock);
    return p.liveFmxBytes;
}

// The program the newest held note's first layer plays, or null.
std::shared_ptr<const xdsp::FmxProgram> playedProgram (PreparedProcessor& p, int key)
{
    p.block (64, { { 0, noteOn (1, key) } });
    const auto held = heldSlots (*p.processor);
    if (held.empty() || ! p->voiceSlots[held.back()].voice->fmxActive)
        return nullptr;
    return p->voiceSlots[held.back()].voice->fmxLayers[0].program;
}

void setRatioA (VantuAudioProcessor& p, float ratio)
{
    const auto lock = p.lockSlotsForWriting();
    p.editFmxProgram.ratio[0] = ratio;
}

// Counts the host gestures and value reports of one parameter.
struct HostView final : juce::AudioProcessorParameter::Listener
{
    int gestures = 0;
    std::vector<float> values;
    void parameterValueChanged (int, float v) override { values.push_back (v); }
    void parameterGestureChanged (int, bool starting) override { gestures += starting ? 1 : 0; }
};

const std::pair<int, int> kInitValues[] = {
    { xparam::MXON, 0 }, { xparam::ARON, 0 }, { xparam::ALVL, 0 }, { xparam::FMOD, 0 },
    { xparam::CDRV, 0 }, { xparam::CTUB, 0 }, { xparam::CBAS, 24 }, { xparam::CTRB, 24 },
};
} // namespace

// On a DX sound the edited copy goes nowhere, whatever it holds.
TEST (FmxProgramOperations, CommittingOnADxSoundDoesNothing)
{
    PreparedProcessor p;
    setRatioA (*p.processor, 3.0f);
    const int changes = p->changeCounter.load();
    p->commitFmxEdits();
    EXPECT_TRUE (liveFmx (*p.processor).empty());
    EXPECT_EQ (p->changeCounter.load(), changes);
    EXPECT_EQ (playedProgram (p, 60), nullptr);
}

// An edit of a program that came big-endian reaches the notes through one little-endian
// round trip.
TEST (FmxProgramOperations, ACommitReachesTheNotesLittleEndian)
{
    PreparedProcessor p;
    p->installFmxProgram (fmxtest::bigEndianImage ("Glass"), true);
    setRatioA (*p.processor, 2.0f);
    xdsp::FmxProgram edited;
    {
        const std::lock_guard<std::mutex> lock (p->slotLock);
        edited = p->editFmxProgram;
    }
    edited.bigEndianSource = false;
    const int changes = p->changeCounter.load();

    p->commitFmxEdits();
    EXPECT_EQ (p->changeCounter.load(), changes + 1);
    EXPECT_EQ (liveFmx (*p.processor), serializeFmxProgram (edited));
    EXPECT_FALSE (p->liveFmxBigEndian);
    const auto played = playedProgram (p, 60);
    ASSERT_NE (played, nullptr);
    EXPECT_EQ (played->ratioQ16[0], 131072);
    EXPECT_EQ (played->name, "Glass");
    EXPECT_FALSE (played->bigEndianSource);
}

// The default program replaces an FMX sound's; the values it sets are told to the host as
// values, not as gestures of the user's.
TEST (FmxProgramOperations, InitGivesTheDefaultProgramAndTellsTheHost)
{
    PreparedProcessor p;
    p->installFmxProgram (fmxImage ("Glass"), false);
    for (const auto& [row, value] : kInitValues)
        p->setExtendedParameter (row, value == 0 ? 1 : 40);
    p->setExtendedParameter (xparam::VUNI, 3);
    p->refreshHostAndEditor();
    HostView mxon;
    auto* parameter = p->getParameters()[p->extendedControls[xparam::MXON]->index];
    parameter->addListener (&mxon);

    p->initFmxProgram();
    EXPECT_EQ (liveFmx (*p.processor), serializeFmxProgram (xdsp::FmxProgram()));
    {
        const std::lock_guard<std::mutex> lock (p->slotLock);
        EXPECT_EQ (p->editFmxProgram.name, "INIT FMX");
        EXPECT_EQ (p->loadedPatchName, "INIT FMX");
        EXPECT_EQ (p->loadedPatchCategory, "FMX");
    }
    for (const auto& [row, value] : kInitValues)
        EXPECT_EQ (p->getExtendedParameter (row), value) << getExtendedParameterInfo (row).code;
    EXPECT_EQ (p->getExtendedParameter (xparam::VUNI), 3);
    const auto played = playedProgram (p, 60);
    ASSERT_NE (played, nullptr);
    EXPECT_EQ (played->name, "INIT FMX");
    EXPECT_EQ (played->ratioQ16[0], 65536);

    EXPECT_TRUE (mxon.values.empty());
    p->handleUpdateNowIfNeeded();
    EXPECT_EQ (mxon.values, std::vector<float> { 0.0f });
    EXPECT_EQ (mxon.gestures, 0);
    parameter->removeListener (&mxon);
}

// Clearing keeps everything but the program; the FMX button after it brings the default
// program, not the removed one.
TEST (FmxProgramOperations, ClearThenInit)
{
    PreparedProcessor p;
    p->installFmxProgram (fmxImage ("Glass"), false);
    p->currentVoice[dx7::global::kAlgorithm] = 5;
    p->setExtendedParameter (xparam::VUNI, 3);
    p->setExtendedParameter (xparam::MXON, 1);
    {
        const auto lock = p->lockSlotsForWriting();
        p->loadedPatchName = "Mine";
    }
    const int changes = p->changeCounter.load();

    p->clearFmxProgram();
    EXPECT_GT (p->changeCounter.load(), changes);
    EXPECT_TRUE (liveFmx (*p.processor).empty());
    EXPECT_EQ (playedProgram (p, 60), nullptr);
    EXPECT_EQ (p->currentVoice[dx7::global::kAlgorithm], 5);
    EXPECT_EQ (p->getExtendedParameter (xparam::VUNI), 3);
    EXPECT_EQ (p->getExtendedParameter (xparam::MXON), 1);
    {
        const std::lock_guard<std::mutex> lock (p->slotLock);
        EXPECT_EQ (p->loadedPatchName, "Mine");
        EXPECT_EQ (p->editFmxProgram.name, "Glass");
    }

    p->initFmxProgram();
    EXPECT_EQ (liveFmx (*p.processor), serializeFmxProgram (xdsp::FmxProgram()));
    const auto played = playedProgram (p, 62);
    ASSERT_NE (played, nullptr);
    EXPECT_EQ (played->name, "INIT FMX");
}

// A MIDI program change to a DX slot leaves the live bytes to the message thread; a commit
// before the timer ran must not put the FMX program back.
TEST (FmxProgramOperations, ACommitAfterAMidiProgramChangeKeepsTheDxSound)
{
    PreparedProcessor p;
    {
        const auto lock = p->lockSlotsForWriting();
        p->slotFmxBytes[1] = fmxImage ("Glass");
        p->slotsChangedLocked();
    }
    p->setCurrentProgram (1);
    ASSERT_EQ (liveFmx (*p.processor), fmxImage ("Glass"));

    setRatioA (*p.processor, 2.0f);  // a view's edit, then the program change, then its commit
    p.block (64, { { 0, juce::MidiMessage::programChange (1, 0) } });
    p->commitFmxEdits();
    EXPECT_TRUE (liveFmx (*p.processor).empty());
    EXPECT_EQ (playedProgram (p, 60), nullptr);
}

// States restored and programs selected on a host thread while the views edit under the
// lock and commit: no fault (the sanitizer build checks), and replaced programs are freed.
TEST (FmxProgramOperations, CommitsWhileAHostThreadRestoresAndSelects)
{
    PreparedProcessor p (48000.0, 128);
    // Every call a few seconds later, so the guard after a restore never holds a selection.
    p->clockSeconds = [] () noexcept {
        static std::atomic<int32_t> now { 0 };
        return now += 3;
    };
    {
        const auto lock = p->lockSlotsForWriting();
        p->slotFmxBytes[1] = fmxImage ("Slot");
        p->slotsChangedLocked();
    }
    p->installFmxProgram (fmxImage ("Live"), false);
    const auto fmxState = stateOf (*p.processor);
    p->installFmxProgram ({}, false);
    const auto dxState = stateOf (*p.processor);

    std::atomic<bool> stop { false };
    std::atomic<int> rounds { 0 };
    std::thread host ([&] {
        for (int i = 0; ! stop.load(); ++i)
        {
            restore (*p.processor, i % 2 == 0 ? fmxState : dxState);
            p->setCurrentProgram (i % 3);
            rounds.fetch_add (1);
        }
    });
    for (int i = 0; i < 1000; ++i)
    {
        setRatioA (*p.processor, 1.0f + static_cast<float> (i % 7));
        p->commitFmxEdits();
        if (i % 10 == 0)
            p->serviceMessageThreadRequests();
    }
    while (rounds.load() < 20)
        std::this_thread::yield();
    stop = true;
    host.join();
    p->serviceMessageThreadRequests();
    EXPECT_LE (p->retainedFmxPrograms(), 8u);
}
