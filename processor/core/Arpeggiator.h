#pragma once

#include "ArpPatterns.h"
#include "KeyCounts.h"

#include <cstdint>

// Where the arpeggiator's notes go: the processor's note-on and note-off, so that transpose,
// voice allocation, sustain, mono mode and portamento treat them as played notes. Audio
// thread.
class ArpNotes
{
public:
    virtual void startArpNote (int32_t channel, int32_t note, int32_t velocity) = 0;
    virtual void releaseArpNote (int32_t channel, int32_t note) = 0;

protected:
    ~ArpNotes() = default;
};

// The arpeggiator's extended values for one sub-block.
struct ArpSettings
{
    bool on = false;        // ARON
    int32_t mode = 0;       // ARMD, arpmode
    int32_t rateMs = 250;   // ARRT as the step at 60 BPM
    int32_t octaves = 1;    // AROC, 1..4
    int32_t gate = 60;      // ARGT, percent of the step
    int32_t swing = 0;      // ARSW, 0..75
    bool latch = false;     // ARLT
    int32_t velocity = 0;   // ARVL: 0 as played, 1 fixed (100), 2 accent (127 on every fourth step, else 76)

    // Audio thread: the values of the live extended rows (relaxed reads).
    static ArpSettings fromLiveValues (const int32_t* liveExtendedParameters) noexcept;
};

struct HeldNote
{
    int32_t note;      // MIDI key as received
    int32_t velocity;
    int64_t order;     // arrival: the order counter when the key was added
};

struct SoundingArpNote
{
    int32_t note;         // the key the step started
    int32_t channel;      // the channel it was started on, where it is ended
    int64_t samplesLeft;  // gate time left
};

// While ARON is on, the keys played build a list of held keys (and, under latch, a latched
// chord) from which the arpeggiator plays one step at a time, or a chord, on the 64-sample
// grid at a rate tied to the host's tempo. Fixed arrays only: nothing here allocates, locks
// or waits. Audio thread only.
class Arpeggiator
{
public:
    static constexpr int32_t kMaxKeys = 32;
    // One entry per note sounding, and notes are unique in the list: 128 always suffice.
    static constexpr int32_t kMaxSounding = 128;

    // Audio thread (the MIDI dispatch while ARON is on): a key goes down, velocity 1..127.
    // Later steps start their notes on this key's channel.
    void pressKey (int32_t channel, int32_t note, int32_t velocity) noexcept;
    // Audio thread (the MIDI dispatch): a key goes up. False, and nothing changes, when the
    // key did not go down here.
    bool releaseKey (int32_t channel, int32_t note) noexcept;

    // Audio thread, once per 64-sample sub-block after its MIDI: ends the notes whose gate is
    // over and plays the steps that fall in this sub-block.
    void stepSubBlock (const ArpSettings& settings, int32_t sampleRate, int32_t tempoBpm10, ArpNotes& notes) noexcept;

    // Audio thread: the voices were reset, so no note the arpeggiator started sounds any more.
    void forgetSoundingNotes() noexcept { soundingNotes = 0; }
    // Audio thread: every key that went down is forgotten, held and latched (all notes off,
    // all sound off, a state restore that dropped their note-offs).
    void forgetKeys() noexcept;

    // Audio thread (and tests): what the arpeggiator holds now.
    int32_t heldCount() const noexcept { return heldNotes; }
    int32_t latchedCount() const noexcept { return latchedNotes; }
    int32_t keysDown() const noexcept { return keys.total(); }
    int32_t soundingCount() const noexcept { return soundingNotes; }
    const SoundingArpNote& soundingNote (int32_t i) const noexcept { return sounding[i]; }
    bool isRunning() const noexcept { return running; }
    // Audio thread: ARON was off in the previous sub-block, so a sub-block with ARON still off
    // changes nothing here.
    bool restsWhileOff() const noexcept { return ! wasOn; }

private:
    void stepArpeggiator (const ArpSettings& settings, const HeldNote* notes, int32_t count, int64_t gate,
                          ArpNotes& out) noexcept;
    void playEntry (const ArpSettings& settings, int32_t note, int32_t velocity, int64_t gate, ArpNotes& out) noexcept;
    void endAllSounding (ArpNotes& out) noexcept;
    static void addOrUpdate (HeldNote* list, int32_t& count, int32_t note, int32_t velocity, int64_t& orderCounter) noexcept;

    HeldNote held[kMaxKeys] {};
    int32_t heldNotes = 0;
    HeldNote latched[kMaxKeys] {};
    int32_t latchedNotes = 0;
    KeyCounts keys;              // the keys down now that went down here, per channel
    int64_t orderCounter = 0;    // counts every key added to either list; never reset
    SoundingArpNote sounding[kMaxSounding] {};
    int32_t soundingNotes = 0;
    bool running = false;
    bool latching = false;       // ARLT as last seen
    int64_t samplesToNextStep = 0;
    int64_t stepPosition = 0;    // steps since the pattern started
    ArpPatternState pattern;
    bool wasOn = false;          // ARON in the previous sub-block
    int32_t channel = 1;         // of the last key pressed
};
