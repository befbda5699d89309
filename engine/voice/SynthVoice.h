#pragma once

#include "AnalogLayer.h"
#include "BlockModulation.h"
#include "engine/dsp/DspTables.h"
#include "engine/dx7/EngineRates.h"
#include "engine/dx7/FeedbackBatch.h"
#include "engine/dx7/FmNote.h"
#include "engine/fmx/FmxLayer.h"
#include "engine/fmx/FmxProgram.h"
#include "engine/dx7/MtsEspClient.h"
#include "engine/dx7/SynthControls.h"
#include "VoiceEnvelope.h"
#include "VoiceMix.h"
#include "engine/dsp/VoiceFilter.h"

#include "tuning/TuningState.h"

#include <cstdint>
#include <memory>

// One polyphonic voice: a key played as up to eight detuned FM notes (unison) or, when the
// sound carries an FMX program, as up to four FMX layers; around it the analog layer, the
// voice filter with its envelope, random pitch drift and the fade-in of vibrato. Values are
// Q24 unless a comment says otherwise.
//
// Threads: construction and destruction run while the processor prepares or releases, with
// audio stopped; everything else on the audio thread.
//
// Shared objects: a new tuning reaches the notes through the owner, which swaps it into each
// note (FmNote::exchangeTuning) between blocks and keeps the replaced one alive until it can
// free it on another thread. The FMX program is read plainly from `*fmxProgramSource`, which
// the owner may change only on the audio thread between voice calls and keeps alive while
// any layer may still hold it, so a program the layers let go of is never freed here.
class SynthVoice
{
public:
    static constexpr int kMaxUnison = 8;
    static constexpr int kMaxFmxLayers = 4;
    static constexpr int kDriftChannels = 10;

    // Message thread (preparation). `voiceIndex` (the slot index) seeds the voice's random
    // generator, so each voice draws its own phases and drift and a render is reproducible.
    // `rates` and `tables` are the processor's and must outlive the voice.
    SynthVoice (const std::shared_ptr<TuningState>& tuning, const MtsEspClient* mtsClient, const EngineRates& rates,
                const xdsp::DspTables& tables, int32_t voiceIndex);
    ~SynthVoice();

    SynthVoice (const SynthVoice&) = delete;
    SynthVoice& operator= (const SynthVoice&) = delete;

    // Audio thread: note-on from the processor's effective voice (161 bytes, kept valid while
    // the note sounds); key may lie outside 0..127, channel is 1..16.
    void start (const uint8_t* voiceData, int32_t key, int32_t velocity, int32_t channel, SynthControls* controls) noexcept;

    // Audio thread: key-up.
    void release() noexcept;

    // Audio thread: renders one 64-sample block and adds it into left and right.
    void render (int32_t* left, int32_t* right, int32_t lfoValue, int32_t lfoDelay, SynthControls* controls,
                 const BlockModulation* modulation) noexcept;

    // Audio thread: the same block in two halves, for an owner that renders many voices and
    // makes the feedback operators of all their notes together in between (FeedbackBatch).
    // prepareBlock moves the voice and its notes on by one block (drift, vibrato, envelopes,
    // pitches) and adds the notes' feedback runs to batch (may be null); finishBlock, after
    // the batch was made, renders the rest and adds it into left and right. Both halves get
    // the same controls and modulation.
    void prepareBlock (int32_t lfoValue, int32_t lfoDelay, SynthControls* controls, const BlockModulation* modulation,
                       FeedbackBatch* batch) noexcept;
    void finishBlock (int32_t* left, int32_t* right, SynthControls* controls, const BlockModulation* modulation) noexcept;

    // Audio thread: the voice is audible or will be.
    bool isSounding() const noexcept;
    // Audio thread: neither held nor sounding.
    bool isIdle() const noexcept { return ! keyHeld && ! isSounding(); }

    // Audio thread: edited voice bytes reach the sounding notes.
    void refreshVoiceData (const uint8_t* voiceData, int32_t key, int32_t velocity, int32_t channel) noexcept;
    // Audio thread: asks the MTS-ESP master for the notes' pitches again.
    void refreshMtsTuning() noexcept;

    // Audio thread: hand-overs from another voice in mono and legato play.
    void takeStateFrom (const SynthVoice& source) noexcept;
    void takeSignalFrom (const SynthVoice& source) noexcept;
    void takePhasesFrom (const SynthVoice& source) noexcept;
    void takeGlideFrom (const SynthVoice& source) noexcept;
    // Audio thread: every note's operators restart from phase 0 and silence.
    void resetNotes() noexcept;
    // Audio thread: the per-note MPE pitch bend (0..16383, 8192 centre) of every note.
    void setMpeBend (int32_t bend) noexcept;

    // Audio thread: the operator levels and stages the FM page shows, OP6 first: the first
    // note's, or while an FMX program plays the first layer's operators (no stages).
    void getOperatorStatus (OperatorStatus* out) const noexcept;

    // Voice state, read by the processor (allocation, display) and by tests.
    std::unique_ptr<FmNote> notes[kMaxUnison]; // only the first unisonCount play
    int32_t unisonCount = 1;             // 1..8
    int32_t note = 60;
    int32_t velocity = 100;              // 0..127
    bool keyHeld = false;
    VoiceEnvelope filterEnvelope;
    VoiceEnvelope analogEnvelope;
    xdsp::VoiceFilter mainFilter[2] {};  // left, right
    AnalogLayer analogLayer;
    xdsp::VoiceFilter analogFilter[2] {};
    int32_t previousMainLoudness = 0;    // Q24 loudness of the main sound in the previous block
    uint32_t randomState = 0;
    int32_t driftCurrent[kDriftChannels] {}; // -8192..8191; 0-7 unison notes (0-3 FMX layers), 8-9 analog oscillators
    int32_t driftTarget[kDriftChannels] {};
    int32_t vibratoFade = 1 << 24;       // Q24, 0..1
    int32_t vibratoFadeRate = 0;         // increase per sample
    int32_t blockPeak = 0;               // largest |left| sample of the last block
    FmxLayer fmxLayers[kMaxFmxLayers] {};
    int32_t fmxLayerCount = 1;           // 1..4
    bool fmxActive = false;

    // Set by the processor after construction: its live extended values (159) and its
    // current FMX program (null: no program is ever played).
    const int32_t* extendedParameters = nullptr;
    const std::shared_ptr<xdsp::FmxProgram>* fmxProgramSource = nullptr;

private:
    const FmNote& sourceNote (const SynthVoice& source, int i) const noexcept;
    void seedFreshNote() noexcept;
    bool renderAnalogLayer (int32_t* analogLeft, int32_t* analogRight, const int32_t* ext, const BlockModulation& mod,
                            int32_t vibrato, int32_t drift8, int32_t drift9, int32_t mainLoudness) noexcept;
    void renderVoiceFilter (int32_t* sumLeft, int32_t* sumRight, const int32_t* ext, const BlockModulation& mod) noexcept;

    const xdsp::DspTables* dspTables;
    const VoiceMix* mix = &VoiceMix::active();

    // What prepareBlock worked out for finishBlock.
    struct Prepared
    {
        int32_t vibrato = 0;
        int32_t drift[kDriftChannels] {};
        int32_t width = 0;
        int32_t detune = 0;
        bool followFm = true;
        int32_t noteLeftGain[kMaxUnison] {};  // Q15 unison placement of each note
        int32_t noteRightGain[kMaxUnison] {};
    };
    Prepared prepared;
};
