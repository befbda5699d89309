#pragma once

#include <memory>

// The processor's client of an MTS-ESP tuning master. This build carries no MTS-ESP
// library, so the registered client answers "no master" and the engine falls back to its
// tuning state; tests substitute FakeMtsEspClient. The calls are made once per note or
// block, never per sample. Notes are MIDI keys 0..127 and channels 0..15 (MIDI channel - 1);
// callers clamp before asking.
class MtsEspClient
{
public:
    virtual ~MtsEspClient() = default;

    // Audio thread.
    virtual bool hasMaster() const noexcept { return false; }

    // Audio thread: whether the master wants the note-on dropped.
    virtual bool shouldFilterNote (int /*note*/, int /*channel*/) const noexcept { return false; }

    // Audio thread: the frequency in Hz of a note; without a master, 12-tone equal
    // temperament at A4 = 440 Hz. A master may answer anything, 0 and NaN included.
    virtual double noteToFrequency (int note, int channel) const noexcept;
};

// Message thread (processor construction): a new client, registered with the MTS-ESP
// library when one is present. Destroying it deregisters it.
std::unique_ptr<MtsEspClient> registerMtsEspClient();
