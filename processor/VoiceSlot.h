#pragma once

#include "engine/voice/SynthVoice.h"

#include <cstdint>
#include <memory>

// One of the 32 places a note can play in. The slot fields belong to the audio thread
// between preparation and release; the voice is created by prepareToPlay and deleted by
// releaseResources (or the processor's destructor).
struct VoiceSlot
{
    int32_t channel = 1;          // MIDI channel 1..16 of the note
    int32_t note = -1;            // transposed key; -1 = not used since the last reset
    int32_t playedNote = -1;      // the MIDI key as played: its key-up finds the slot by it, so a
                                  // tuning or transpose that changes while the key is down
                                  // cannot leave the note hanging
    int32_t velocity = 0;         // as the voice was started
    bool keyHeld = false;         // the key is down
    bool pedalHeld = false;       // released (or pressed) under the sustain pedal
    bool rendering = false;       // the block loop renders the voice
    int32_t age = -1;             // note counter at note-on; smaller is older
    int32_t slotPitchBend = 8192; // per-note MPE bend, 14 bits
    std::unique_ptr<SynthVoice> voice;
};

// What the FM page shows of the newest note (engine order, entry 0 = OP6).
struct OperatorLevelsRecord
{
    int32_t levels[6] {};
    uint8_t stages[6] {};
    uint8_t pitchEnvelopeStage = 0;
};
