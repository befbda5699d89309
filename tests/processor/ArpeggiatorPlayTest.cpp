/*
 * Plays timed MIDI through a complete processor and checks that the arpeggiator's output does not
 * depend on how the host cuts the stream into blocks, and that no scene leaves a note behind. Each
 * block size and each scene starts from a fresh PreparedProcessor, so voices and settings cannot
 * carry over. The first test compares each rendering with the one made in blocks of one sample. In
 * the second, a scene sets parameters and plays notes, then a shared loop renders past the tails
 * and checks slots, arpeggiator and output. A scene must therefore have ended its notes when it
 * returns.
 */
#include "ProcessorTestSupport.h"

#include "engine/params/ExtendedParameters.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace kovratest;

namespace
{
// C4, E4 and G4 form the chord given to the arpeggiator; D4 lies outside it in every octave, so a
// held D4 can only be the plain note.
constexpr int C4 = 60, E4 = 64, G4 = 67, D4 = 62;

void arpOn (PreparedProcessor& p, std::initializer_list<std::pair<int, int>> rows = {})
{
    p->setExtendedParameter (xparam::ARON, 1);
    for (const auto& [row, value] : rows)
        p->setExtendedParameter (row, value);
}

bool keyHeld (const VantuAudioProcessor& p, int playedKey)
{
    // Both conditions are needed: a slot that still carries the number of a released key must not
    // count as held.
    for (const auto& slot : p.voiceSlots)
        if (slot.keyHeld && slot.playedNote == playedKey)
            return true;
    return false;
}

float peak (const juce::AudioBuffer<float>& b)
{
    float m = 0.0f;
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        m = std::max (m, b.getMagnitude (ch, 0, b.getNumSamples()));
    return m;
}
} // namespace

// The swing and Random cases, fast steps (ARRT 7) over a short stream, for every host block
// size from 1 to 1000.
TEST (ArpeggiatorPlay, OutputDoesNotDependOnTheHostBlockSize)
{
    // None of these positions is a multiple of 64, so the events fall inside sub-blocks. E4 and C4
    // go up midway, which changes the chord under a running pattern, while G4 and key 72 stay down
    // to the end.
    const std::vector<TimedMidi> events = {
        { 10, noteOn (1, C4, 100) }, { 300, noteOn (1, E4, 80) }, { 1700, noteOn (1, G4, 60) },
        { 5000, noteOff (1, E4) },   { 6100, noteOn (2, 72, 90) }, { 7000, noteOff (1, C4) },
    };
    const int length = 9000;
    const std::pair<const char*, std::vector<std::pair<int, int>>> cases[] = {
        { "swing", { { xparam::ARRT, 7 }, { xparam::ARSW, 75 }, { xparam::AROC, 2 } } },
        { "random", { { xparam::ARRT, 7 }, { xparam::ARMD, 6 }, { xparam::AROC, 2 } } },
    };
    for (const auto& [name, rows] : cases)
    {
        juce::AudioBuffer<float> reference;
        for (int blockSize = 1; blockSize <= 1000; ++blockSize)
        {
            PreparedProcessor p (48000.0, blockSize);
            // The rows come from a vector, which arpOn's initializer_list cannot take, so they are
            // set here and arpOn only switches the arpeggiator on.
            for (const auto& [row, value] : rows)
                p->setExtendedParameter (row, value);
            arpOn (p);
            const auto out = p.render (length, blockSize, events);
            if (blockSize == 1)
            {
                // Silence would match silence at every block size, so the reference must be
                // audible before it is worth comparing with.
                ASSERT_GT (rms (out, 0, length), 1.0e-3) << name;
                reference = out;
            }
            else if (! bitIdentical (reference, out))
            {
                ADD_FAILURE() << name << ": block size " << blockSize;
                // One mismatch ends the case, which names the smallest failing block size instead
                // of reporting up to 999 failures.
                break;
            }
        }
    }
}

// Every way of leaving notes behind that the arpeggiator meets: afterwards no slot's key is
// held, the arpeggiator holds nothing and the output is silent.
TEST (ArpeggiatorPlay, NoNoteIsLeftSounding)
{
    using Scene = std::function<void (PreparedProcessor&)>;
    auto keys = [] (int at, std::initializer_list<int> notes, int channel = 1) {
        std::vector<TimedMidi> e;
        for (int n : notes)
            e.push_back ({ at, noteOn (channel, n) });
        return e;
    };
    auto offs = [] (int at, std::initializer_list<int> notes, int channel = 1) {
        std::vector<TimedMidi> e;
        for (int n : notes)
            e.push_back ({ at, noteOff (channel, n) });
        return e;
    };
    auto concat = [] (std::initializer_list<std::vector<TimedMidi>> parts) {
        std::vector<TimedMidi> all;
        for (const auto& part : parts)
            all.insert (all.end(), part.begin(), part.end());
        // The stable sort keeps events at the same sample in the order in which the parts were
        // passed.
        std::stable_sort (all.begin(), all.end(), [] (const auto& a, const auto& b) { return a.sample < b.sample; });
        return all;
    };

    const std::pair<const char*, Scene> scenes[] = {
        { "MPE keys on channels 2, 3 and 4 during gates",
          [&] (PreparedProcessor& p) {
              arpOn (p);
              p.render (24000, 256, concat ({ keys (10, { C4 }, 2), keys (2000, { E4 }, 3), keys (8000, { G4 }, 4),
                                              offs (20000, { C4 }, 2), offs (21000, { E4 }, 3), offs (22000, { G4 }, 4) }));
          } },
        { "sustain down during the run, then up",
          [&] (PreparedProcessor& p) {
              arpOn (p);
              // The keys go up at 15000 with the pedal down since 3000, so for 5000 samples only
              // the pedal can hold notes; its release at 20000 has to end them.
              p.render (24000, 256, concat ({ keys (10, { C4, E4, G4 }), { { 3000, cc (1, 64, 127) } },
                                              offs (15000, { C4, E4, G4 }), { { 20000, cc (1, 64, 0) } } }));
          } },
        { "mono and back to poly while running",
          [&] (PreparedProcessor& p) {
              arpOn (p);
              p.render (8192, 256, keys (10, { C4, E4, G4 }));
              // The chord is pressed in poly and released after two mode changes, so its note-offs
              // must still find what they belong to.
              p->setVoiceMode (true);
              p.render (8192, 256);
              p->setVoiceMode (false);
              p.render (8192, 256, offs (4000, { C4, E4, G4 }));
          } },
        { "mono while running, keys up in mono",
          [&] (PreparedProcessor& p) {
              arpOn (p);
              p.render (8192, 256, keys (10, { C4, E4, G4 }));
              p->setVoiceMode (true);
              p.render (8192, 256, offs (4000, { C4, E4, G4 }));
          } },
        { "program change to a slot with the arpeggiator off",
          [&] (PreparedProcessor& p) {
              arpOn (p);
              p.render (8192, 256, keys (10, { C4, E4, G4 }));
              // During a gate, with a plain note in the same sub-block: the arpeggio's notes
              // went with the voices and must not end it.
              p.render (8192, 256, { { 100, juce::MidiMessage::programChange (1, 1) }, { 100, noteOn (1, D4) } });
              // These note-offs belong to the chord pressed before the program change. They must
              // not touch D4, which started at the same sample as the change.
              p.render (8192, 256, offs (100, { C4, E4, G4 }));
              EXPECT_TRUE (keyHeld (*p.processor, D4));
              p.render (256, 256, offs (0, { D4 }));
          } },
        { "program change to a slot with the arpeggiator on",
          [&] (PreparedProcessor& p) {
              {
                  // The lock covers both the write to the slot and the call that announces it; the
                  // inner scope releases it before anything is rendered.
                  const auto lock = p->lockSlotsForWriting();
                  p->slotExtendedParameters[2][xparam::ARON] = 1;
                  p->slotsChangedLocked();
              }
              arpOn (p);
              p.render (8192, 256, keys (10, { C4, E4, G4 }));
              p.render (8192, 256, { { 100, juce::MidiMessage::programChange (1, 2) } });
              // The keys are still down here, so the arpeggiator has to run on in the new program
              // until the note-offs of the next render.
              EXPECT_TRUE (p->getArpeggiator().isRunning());
              p.render (8192, 256, offs (100, { C4, E4, G4 }));
          } },
        { "arpeggiator off while keys are held; their note-offs change nothing",
          [&] (PreparedProcessor& p) {
              arpOn (p);
              p.render (8192, 256, keys (10, { C4, E4, G4 }));
              p->setExtendedParameter (xparam::ARON, 0);
              p.render (4096, 256, keys (100, { D4 }));
              p.render (4096, 256, offs (100, { C4, E4, G4 }));
              EXPECT_TRUE (keyHeld (*p.processor, D4));
              p.render (4096, 256, offs (100, { D4 }));
          } },
        { "a key held from before the arpeggiator went on",
          [&] (PreparedProcessor& p) {
              p.render (4096, 256, keys (10, { C4 }));
              arpOn (p);
              p.render (4096, 256, keys (10, { E4 }));
              // C4 began as a plain voice, so its note-off has to release that voice although the
              // arpeggiator is now on. E4 alone is then left in the held count.
              p.render (4096, 256, offs (10, { C4 }));
              EXPECT_FALSE (keyHeld (*p.processor, C4));
              EXPECT_EQ (p->getArpeggiator().heldCount(), 1);
              p.render (4096, 256, offs (10, { E4 }));
          } },
        { "all notes off with latch",
          [&] (PreparedProcessor& p) {
              arpOn (p, { { xparam::ARLT, 1 } });
              p.render (16384, 256, concat ({ keys (10, { C4, E4, G4 }), offs (3000, { C4, E4, G4 }) }));
              // The keys went up at sample 3000 and the render lasts to 16384, so only the latch
              // can keep it running. No note-off is left to come: the controller message alone
              // must stop it.
              EXPECT_TRUE (p->getArpeggiator().isRunning());
              p.render (4096, 256, { { 100, cc (1, 123, 0) } });
          } },
        { "all sound off with latch",
          [&] (PreparedProcessor& p) {
              arpOn (p, { { xparam::ARLT, 1 } });
              p.render (16384, 256, concat ({ keys (10, { C4, E4, G4 }), offs (3000, { C4, E4, G4 }) }));
              p.render (4096, 256, { { 100, cc (1, 120, 0) } });
          } },
        { "state restore mid-run (the blocks it closed dropped the note-offs)",
          [&] (PreparedProcessor& p) {
              arpOn (p);
              // No note-offs follow in this scene, so restoring the state must itself drop the
              // held keys while bringing ARON back as 1.
              p.render (8192, 256, keys (10, { C4, E4, G4 }, 3));
              juce::MemoryBlock state;
              p->getStateInformation (state);
              p->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
              EXPECT_EQ (p->getExtendedParameter (xparam::ARON), 1);
          } },
        { "thousands of random notes with ARON, ARLT and ARMD automated",
          [&] (PreparedProcessor& p) {
              // The fixed seed and the plain modulo give the same sequence with every standard
              // library; the results of std::uniform_int_distribution may differ between them.
              std::mt19937 random (1905);
              auto pick = [&random] (int n) { return static_cast<int> (random() % static_cast<unsigned> (n)); };
              // Indexed directly by MIDI channel, 1 to 16, so row 0 stays unused.
              int down[17][128] {};
              for (int b = 0; b < 160; ++b)
              {
                  // The settings change before each block of 512 samples, whatever is held: ARON
                  // is on in about three blocks of four, ARLT in one of three, ARMD runs from 0 to
                  // 19 and AROC from 1 to 4.
                  p->setExtendedParameter (xparam::ARON, pick (4) != 0 ? 1 : 0);
                  p->setExtendedParameter (xparam::ARLT, pick (3) == 0 ? 1 : 0);
                  p->setExtendedParameter (xparam::ARMD, pick (20));
                  p->setExtendedParameter (xparam::AROC, 1 + pick (4));
                  p->setExtendedParameter (xparam::ARRT, 7);
                  std::vector<TimedMidi> events;
                  for (int i = 0; i < 20; ++i)
                  {
                      const int channel = 1 + pick (16), key = pick (128), at = pick (512);
                      if (pick (2) == 0)
                      {
                          events.push_back ({ at, noteOn (channel, key, 1 + pick (127)) });
                          ++down[channel][key];
                      }
                      else
                      {
                          events.push_back ({ at, noteOff (channel, key) });
                          // The floor of 0 matters for a note-off without a note-on: at -1, the
                          // next note-on would bring the count to 0 and get no release at the end.
                          down[channel][key] = std::max (down[channel][key] - 1, 0);
                      }
                  }
                  std::stable_sort (events.begin(), events.end(), [] (const auto& x, const auto& y) { return x.sample < y.sample; });
                  p.render (512, 512, events);
              }
              // Latch goes off before the last note-offs, since a latched chord would outlive
              // them.
              p->setExtendedParameter (xparam::ARLT, 0);
              std::vector<TimedMidi> ups;
              // A key counted twice gets two note-offs.
              for (int channel = 1; channel <= 16; ++channel)
                  for (int key = 0; key < 128; ++key)
                      for (int i = 0; i < down[channel][key]; ++i)
                          ups.push_back ({ 0, noteOff (channel, key) });
              p.render (512, 512, ups);
          } },
    };

    for (const auto& [name, scene] : scenes)
    {
        PreparedProcessor p (48000.0, 512);
        scene (p);
        // One second at 48 kHz lets releases and effect tails die away; only the 0.1 seconds after
        // it are measured.
        p.render (48000, 512);
        const auto tail = p.render (4800, 512);
        EXPECT_TRUE (heldSlots (*p.processor).empty()) << name;
        EXPECT_EQ (p->getArpeggiator().soundingCount(), 0) << name;
        EXPECT_FALSE (p->getArpeggiator().isRunning()) << name;
        // Rendering slots are checked in poly mode only; a scene that ends in mono still has to
        // pass the held-key and peak checks.
        EXPECT_TRUE (p->isMonoMode() || renderingSlots (*p.processor).empty()) << name;
        // No voice plays; the master effects may hold their last step of the fixed-point
        // output.
        EXPECT_LE (peak (tail), 1.0f / 16777216.0f) << name;
    }
}
