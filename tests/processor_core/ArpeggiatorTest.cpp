#include "processor/core/ArpTiming.h"
#include "processor/core/Arpeggiator.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{
struct NoteEvent
{
    int32_t subBlock;
    bool start;
    int32_t channel, note, velocity;
};

struct Recorder final : ArpNotes
{
    void startArpNote (int32_t channel, int32_t note, int32_t velocity) override
    {
        events.push_back ({ subBlock, true, channel, note, velocity });
    }
    void releaseArpNote (int32_t channel, int32_t note) override { events.push_back ({ subBlock, false, channel, note, 0 }); }
    int32_t subBlock = 0;
    std::vector<NoteEvent> events;
};

constexpr int C4 = 60, E4 = 64, G4 = 67, C5 = 72, E5 = 76, G5 = 79;

// At 512 Hz and 120 BPM a 250 ms step (ARRT 5) is exactly one sub-block: the first sub-block
// plays two steps (the countdown of a new pattern starts a sub-block early), every later one
// a single step.
struct Rig
{
    Rig()
    {
        settings.on = true;
        settings.rateMs = 250;
    }
    void press (std::initializer_list<int> keys, int channel = 1, int velocity = 90)
    {
        for (int k : keys)
            arp.pressKey (channel, k, velocity);
    }
    void run (int subBlocks)
    {
        for (int i = 0; i < subBlocks; ++i, ++out.subBlock)
            arp.stepSubBlock (settings, sampleRate, tempoBpm10, out);
    }
    std::vector<int> started() const
    {
        std::vector<int> notes;
        for (const auto& e : out.events)
            if (e.start)
                notes.push_back (e.note);
        return notes;
    }
    Arpeggiator arp;
    Recorder out;
    ArpSettings settings;
    int32_t sampleRate = 512;
    int32_t tempoBpm10 = 0;
};
} // namespace

TEST (ArpTiming, StepLengthsAndGates)
{
    struct Case
    {
        int32_t rateMs, sampleRate, tempoBpm10, swing, gate;
        bool odd;
        int64_t length, gateSamples;
    };
    const Case cases[] = {
        { 250, 48000, 0, 0, 60, false, 6000, 3600 },           // no tempo: 120 BPM
        { 250, 48000, 1200, 0, 60, true, 6000, 3600 },
        { 250, 48000, 1200, 75, 60, false, 9000, 5400 },        // swing: 6000 + 3000
        { 250, 48000, 1200, 75, 60, true, 3000, 1800 },
        { 250, 44100, 1370, 0, 60, false, 4828, 2896 },
        { 125, 8000, 10000, 0, 60, false, 60, 36 },
        { 125, 8000, 10000, 0, 5, false, 60, 32 },              // the gate's floor
        { 125, 1000, 10000, 0, 60, false, 16, 32 },             // the step's floor
        { 125, 1000, 10000, 75, 60, true, 8, 32 },              // swung below the floor
        { 4000, 1000000, 1, 0, 100, false, 2400000000, 2400000000 },  // past 2^31
        { 4000, 1000000, 1, 75, 100, false, 3600000000, 3600000000 },
    };
    for (const auto& c : cases)
    {
        const auto t = arpStepTiming (c.rateMs, c.sampleRate, c.tempoBpm10, c.swing, c.gate, c.odd);
        EXPECT_EQ (t.length, c.length) << c.rateMs << " ms at " << c.sampleRate << " Hz, " << c.tempoBpm10;
        EXPECT_EQ (t.gate, c.gateSamples) << c.rateMs << " ms at " << c.sampleRate << " Hz, " << c.tempoBpm10;
    }
}

// C4 E4 G4 held unless a case says otherwise; each instance fresh, so the random patterns
// start from the generator's first state.
TEST (Arpeggiator, Patterns)
{
    using namespace arpmode;
    struct Case
    {
        const char* name;
        int32_t mode, octaves;
        std::vector<int> keys;  // in the order pressed
        int steps;
        std::vector<int> expected;
    };
    const std::vector<int> chord { C4, E4, G4 };
    const Case cases[] = {
        { "Up", Up, 2, chord, 7, { C4, E4, G4, C5, E5, G5, C4 } },
        { "Down", Down, 2, chord, 6, { G5, E5, C5, G4, E4, C4 } },
        { "Up/Down", UpDown, 2, chord, 11, { C4, E4, G4, C5, E5, G5, E5, C5, G4, E4, C4 } },
        { "Down/Up", DownUp, 2, chord, 11, { G5, E5, C5, G4, E4, C4, E4, G4, C5, E5, G5 } },
        { "Up/Down+", UpDownPlus, 2, chord, 12, { C4, E4, G4, C5, E5, G5, G5, E5, C5, G4, E4, C4 } },
        { "As Played", AsPlayed, 2, { G4, C4, E4 }, 6, { G4, C4, E4, G5, C5, E5 } },
        { "Converge", Converge, 2, chord, 6, { C4, G5, E4, E5, G4, C5 } },
        { "Diverge", Diverge, 2, chord, 6, { G4, C5, E4, E5, C4, G5 } },
        { "Pinky Up", PinkyUp, 2, chord, 6, { C4, G5, E4, G5, G4, G5 } },
        { "Thumb Up", ThumbUp, 2, chord, 6, { C4, E4, C4, G4, C4, C5 } },
        { "Alberti", Alberti, 2, chord, 4, { C4, G5, C5, G5 } },
        { "Stutter Down", StutterDown, 2, chord, 4, { G5, G5, E5, E5 } },
        { "Up 3 Steps", UpThreeSteps, 2, chord, 6, { C4, E4, G4, E4, G4, C5 } },
        { "Up + Chord", UpPlusChord, 1, chord, 3, { C4, C4, E4, G4, E4 } },
        { "Inside Out", InsideOut, 2, chord, 4, { C5, C4, C5, G5 } },
        { "Random", Random, 2, chord, 6, { G5, E5, C4, G4, E4, C4 } },
        { "Random Walk", RandomWalk, 2, chord, 6, { E4, C4, C4, C4, E4, C4 } },
        { "mode out of range", 20, 1, chord, 4, { C4, E4, G4, C4 } },
        // The octave copy follows the sorted keys; the two are not merged into one order.
        { "C4 + E5", Up, 2, { C4, E5 }, 4, { C4, E5, C5, 88 } },
        // Key 120 an octave up is past the keyboard: that step is silent but counts.
        { "key 120", Up, 2, { 120 }, 3, { 120, 120 } },
        { "one key, any pattern", Random, 1, { E4 }, 2, { E4, E4 } },
    };
    for (const auto& c : cases)
    {
        Rig rig;
        rig.settings.mode = c.mode;
        rig.settings.octaves = c.octaves;
        for (int k : c.keys)
            rig.press ({ k });
        rig.run (c.steps - 1);
        EXPECT_EQ (rig.started(), c.expected) << c.name;
    }
}

TEST (Arpeggiator, VelocityRules)
{
    const std::pair<int32_t, std::vector<int32_t>> cases[] = {
        { 0, { 90, 90, 90, 90, 90 } },      // as played
        { 1, { 100, 100, 100, 100, 100 } },  // fixed
        { 2, { 127, 76, 76, 76, 127 } },     // accent
    };
    for (const auto& [rule, expected] : cases)
    {
        Rig rig;
        rig.settings.velocity = rule;
        rig.press ({ C4, E4, G4 }, 1, 90);
        rig.run (4);
        std::vector<int32_t> velocities;
        for (const auto& e : rig.out.events)
            if (e.start)
                velocities.push_back (e.velocity);
        EXPECT_EQ (velocities, expected) << rule;
    }
}

// 8 kHz, 1000 BPM, 125 ms: 60-sample steps, gates of 36 samples.
TEST (Arpeggiator, StepsShorterThanASubBlockFireSeveralTimesInIt)
{
    Rig rig;
    rig.sampleRate = 8000;
    rig.tempoBpm10 = 10000;
    rig.settings.rateMs = 125;
    rig.press ({ C4, E4, G4 });
    rig.run (17);

    std::vector<int> startsPerSubBlock (16, 0);
    std::vector<NoteEvent> starts;
    for (const auto& e : rig.out.events)
        if (e.start)
        {
            starts.push_back (e);
            if (e.subBlock < 16)
                ++startsPerSubBlock[static_cast<size_t> (e.subBlock)];
        }
    std::vector<int> expected (16, 1);
    expected[0] = expected[14] = 2;
    EXPECT_EQ (startsPerSubBlock, expected);

    // Each note ends in the sub-block after its start.
    for (const auto& s : starts)
    {
        if (s.subBlock >= 16)
            continue;
        bool ended = false;
        for (const auto& e : rig.out.events)
            ended = ended || (! e.start && e.note == s.note && e.subBlock == s.subBlock + 1);
        EXPECT_TRUE (ended) << s.note << " from sub-block " << s.subBlock;
    }
}

// A note ends on the channel it started on, whatever channel the latest key came from: at
// its gate's end, when it is struck again, and when the arpeggiator is switched off.
TEST (Arpeggiator, NotesEndOnTheirStartChannel)
{
    // Gate end: C4 starts on channel 2, E4 arrives on channel 3 during its gate.
    {
        Rig rig;
        rig.sampleRate = 48000;
        rig.press ({ C4 }, 2);
        rig.run (1);
        rig.press ({ E4 }, 3);
        rig.run (100);
        ASSERT_GE (rig.out.events.size(), 3u);
        EXPECT_EQ (rig.out.events[0].channel, 2);
        EXPECT_FALSE (rig.out.events[1].start);
        EXPECT_EQ (rig.out.events[1].channel, 2);
        EXPECT_EQ (rig.out.events[2].channel, 3);
        EXPECT_EQ (rig.out.events[2].note, E4);
    }
    // Struck again: 128-sample steps with full gates overlap the next step by a sub-block.
    {
        Rig rig;
        rig.sampleRate = 1024;
        rig.settings.gate = 100;
        rig.press ({ C4 }, 2);
        rig.run (1);
        rig.press ({ C4 }, 3, 50);  // the same key on another channel
        rig.run (1);
        ASSERT_EQ (rig.out.events.size(), 3u);
        EXPECT_FALSE (rig.out.events[1].start);
        EXPECT_EQ (rig.out.events[1].channel, 2);
        EXPECT_TRUE (rig.out.events[2].start);
        EXPECT_EQ (rig.out.events[2].channel, 3);
        EXPECT_EQ (rig.out.events[2].velocity, 50);

        // Switched off: the sounding note ends on its channel, and the keys are forgotten.
        EXPECT_FALSE (rig.arp.restsWhileOff());
        rig.settings.on = false;
        rig.run (1);
        EXPECT_TRUE (rig.arp.restsWhileOff());  // later sub-blocks with ARON off change nothing
        ASSERT_EQ (rig.out.events.size(), 4u);
        EXPECT_FALSE (rig.out.events[3].start);
        EXPECT_EQ (rig.out.events[3].channel, 3);
        EXPECT_EQ (rig.arp.soundingCount(), 0);
        EXPECT_EQ (rig.arp.heldCount(), 0);
        EXPECT_EQ (rig.arp.keysDown(), 0);
        EXPECT_FALSE (rig.arp.releaseKey (2, C4));
        rig.run (10);
        EXPECT_EQ (rig.out.events.size(), 4u);
    }
}

TEST (Arpeggiator, Latch)
{
    Rig rig;
    rig.settings.latch = true;
    rig.press ({ C4, E4 });
    rig.run (1);
    rig.arp.releaseKey (1, C4);
    rig.arp.releaseKey (1, E4);
    rig.run (2);  // released keys play on
    EXPECT_EQ (rig.started(), (std::vector<int> { C4, E4, C4, E4 }));

    rig.press ({ G4 });  // the first key after all were up starts a new chord
    rig.run (2);
    EXPECT_EQ (rig.arp.latchedCount(), 1);
    EXPECT_EQ (rig.started().back(), G4);
    EXPECT_EQ (rig.started()[rig.started().size() - 2], G4);
    rig.press ({ C5 });  // while G4 is down: joins the chord
    EXPECT_EQ (rig.arp.latchedCount(), 2);
    rig.arp.releaseKey (1, G4);
    rig.arp.releaseKey (1, C5);

    rig.settings.latch = false;  // latch off: the chord is gone and the pattern stops
    const size_t before = rig.started().size();
    rig.run (4);
    EXPECT_EQ (rig.started().size(), before);
    EXPECT_FALSE (rig.arp.isRunning());
    EXPECT_EQ (rig.arp.latchedCount(), 0);
}

// Latch switched on while a chord is held keeps that chord playing, and after the keys go up.
TEST (Arpeggiator, LatchOverAHeldChordLatchesIt)
{
    Rig rig;
    rig.press ({ C4, E4 });
    rig.run (1);
    rig.settings.latch = true;
    rig.run (2);
    rig.arp.releaseKey (1, C4);
    rig.arp.releaseKey (1, E4);
    rig.run (2);
    EXPECT_EQ (rig.started(), (std::vector<int> { C4, E4, C4, E4, C4, E4 }));
}

TEST (Arpeggiator, KeysAreCountedPerChannel)
{
    Arpeggiator arp;
    EXPECT_FALSE (arp.releaseKey (1, C4));  // never went down here
    arp.pressKey (1, C4, 100);
    arp.pressKey (2, C4, 100);
    EXPECT_EQ (arp.keysDown(), 2);
    EXPECT_EQ (arp.heldCount(), 1);
    EXPECT_FALSE (arp.releaseKey (3, C4));
    EXPECT_TRUE (arp.releaseKey (2, C4));
    EXPECT_EQ (arp.keysDown(), 1);
    EXPECT_EQ (arp.heldCount(), 0);
    arp.forgetKeys();
    EXPECT_EQ (arp.keysDown(), 0);
    EXPECT_FALSE (arp.releaseKey (1, C4));
    arp.pressKey (0, C4, 100);   // no such channel
    arp.pressKey (1, 128, 100);  // no such key
    EXPECT_EQ (arp.keysDown(), 0);
    EXPECT_EQ (arp.heldCount(), 0);
}

// 32 keys (a 33rd is ignored), four octaves, every step a chord: the sounding list holds each
// note once and never more than 128.
TEST (Arpeggiator, AChordOfEveryKeyAndOctaveStaysWithinTheList)
{
    Rig rig;
    rig.settings.mode = arpmode::Chord;
    rig.settings.octaves = 4;
    for (int k = 0; k < 33; ++k)
        rig.arp.pressKey (1, 20 + 3 * k, 100);
    EXPECT_EQ (rig.arp.heldCount(), 32);
    rig.run (3);
    std::set<int32_t> notes;
    for (int32_t i = 0; i < rig.arp.soundingCount(); ++i)
        notes.insert (rig.arp.soundingNote (i).note);
    EXPECT_EQ (notes.size(), static_cast<size_t> (rig.arp.soundingCount()));
    EXPECT_LE (rig.arp.soundingCount(), Arpeggiator::kMaxSounding);
    EXPECT_GT (rig.arp.soundingCount(), 32);
}
