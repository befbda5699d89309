#pragma once

#include "EngineRates.h"
#include "EnvelopeGenerator.h"
#include "MtsEspClient.h"
#include "OperatorParams.h"
#include "OperatorStatus.h"
#include "PitchEnvelope.h"
#include "SynthControls.h"

#include "tuning/TuningState.h"

#include <cstdint>
#include <memory>

class FeedbackBatch;
class FmCore;

// One six-operator FM note built from a 155-byte DX7 voice: operator envelopes with
// keyboard level and rate scaling and velocity, operator pitches from the tuning state or
// an MTS-ESP master, the pitch envelope and a loudness envelope that follows the loudest
// carrier. A voice owns eight for unison. Everything runs on the audio thread.
//
// The note reads the sample-rate state of its processor (envelope, pitch-envelope and
// glide units, pitch increments) through the EngineRates it is constructed with; the
// processor prepares that record before it creates its voices and the notes in them.
class FmNote
{
public:
    // Shares the tuning (a null tuning means the standard tuning); `mtsClient` may be null
    // (no MTS-ESP). `rates` must outlive the note.
    FmNote (const std::shared_ptr<TuningState>& tuning, const MtsEspClient* mtsClient, const EngineRates& rates);

    // Note-on. Keeps the operators' phases and gains, so a retriggered note runs on.
    // `voiceData` (at least 155 bytes) must stay valid while the note sounds: the note
    // reads it again for MTS-ESP retuning. Keys may lie outside 0..127 (transposed keys).
    void start (const uint8_t* voiceData, int32_t key, int32_t velocity, int32_t channel) noexcept;

    // Edited voice bytes applied to a sounding note without restarting it.
    void refreshVoiceData (const uint8_t* voiceData, int32_t key, int32_t velocity, int32_t channel) noexcept;

    // Key-up.
    void release() noexcept;

    // Renders one block, adding into `output` (cleared by the caller). `rightOutput` is
    // null for a mono render, else a cleared right block and `output` is the left one.
    // lfoValue and lfoDelay are the block's DxLfo::nextValue and DxLfo::delayRamp.
    void render (int32_t* output, int32_t lfoValue, int32_t lfoDelay, const SynthControls& controls,
                 int32_t* rightOutput) noexcept;

    // The same block in two halves, for an owner that makes the feedback operators of many
    // notes together between them (see FeedbackBatch). prepareBlock runs the block's
    // envelopes, pitches and levels and picks the engine; `stereo` says whether the render
    // will get a right block. With a batch, a feedback operator the plain engine can make
    // apart goes into it as a run writing into this note. renderPreparedBlock, after the
    // batch was made, renders the rest as render would, the same block, exactly once.
    void prepareBlock (int32_t lfoValue, int32_t lfoDelay, const SynthControls& controls, bool stereo,
                       FeedbackBatch* batch) noexcept;
    void renderPreparedBlock (int32_t* output, int32_t* rightOutput, const SynthControls& controls) noexcept;

    // 0..2^24, estimated from the loudness envelope; 0 before the first start.
    int32_t loudness() const noexcept;

    // Asks the MTS-ESP master for this note's frequency again and re-pitches the operators
    // when it changed (the glide pitches stay, so a change glides).
    void refreshMtsPitches() noexcept;

    // Pitch of a ratio-mode operator (log frequency). Also records the MTS-ESP frequency
    // used, 0 when the tuning state answered.
    int32_t operatorLogFrequency (int32_t key, int32_t coarse, int32_t fine, int32_t detune, int32_t channel) noexcept;

    void setupLoudnessEnvelope (const uint8_t* voiceData, int32_t key, bool refresh) noexcept;

    // Hand-overs between notes for mono and legato play.
    void copyStateFrom (const FmNote& other) noexcept;
    void copySignalFrom (const FmNote& other) noexcept;
    void copyPhasesFrom (const FmNote& other) noexcept;
    void copyGlidePitchesFrom (const FmNote& other) noexcept;
    void resetOperators() noexcept;

    void getOperatorStatus (OperatorStatus* out) const noexcept;
    bool isOperatorSounding (int op) const noexcept;
    bool anyCarrierActive() const noexcept;

    // Audio thread, between renders: takes the new tuning and hands back the old one, so
    // the caller decides on which thread it is released. A null tuning is refused
    // (returned as it came).
    std::shared_ptr<TuningState> exchangeTuning (std::shared_ptr<TuningState> next) noexcept;
    const TuningState& tuningState() const noexcept { return *tuning; }

    // Written by the processor (MPE, 8192 = centre) and the voice (unison detune, vibrato
    // and drift in log-frequency units) before each block.
    int32_t mpeBend = 8192;
    int32_t pitchOffset = 0;

    // Read-only views for the voice and tests.
    const OperatorParams& operatorParams (int op) const noexcept { return operators[op]; }
    const EnvelopeGenerator& operatorEnvelope (int op) const noexcept { return operatorEnvelopes[op]; }
    const EnvelopeGenerator& loudnessEnvelopeState() const noexcept { return loudnessEnvelope; }
    int32_t basePitchOf (int op) const noexcept { return basePitch[op]; }
    int32_t glidePitchOf (int op) const noexcept { return glidePitch[op]; }
    int32_t noteKey() const noexcept { return note; }
    int32_t algorithmIndex() const noexcept { return algorithm; }
    int32_t feedbackShiftValue() const noexcept { return feedbackShift; }
    double lastMtsFrequencyUsed() const noexcept { return lastMtsFrequency; }
    bool isStarted() const noexcept { return started; }

private:
    void setupOperators (const uint8_t* voiceData, int32_t key, int32_t velocity, int32_t channel, bool refresh) noexcept;
    // The note's log frequency, from the MTS-ESP master (asked once, the answer recorded)
    // or the tuning state.
    int32_t noteLogFrequency (int32_t key, int32_t channel) noexcept;
    int32_t logFrequencyFor (double mtsHz, int32_t key) const noexcept;
    // An operator's pitch; `notePitch` is the note's log frequency, used by ratio operators.
    static int32_t operatorPitch (const uint8_t* block, int32_t notePitch) noexcept;
    void setupGlobals (const uint8_t* voiceData) noexcept;
    double mtsFrequency (int32_t key, int32_t channel) const noexcept;
    // The block's engine, or null for the note's own modulation matrix; also brings the
    // operators' gains into the engine's form.
    void chooseEngine (const SynthControls& controls, bool stereo) noexcept;
    void renderMatrix (int32_t* output, int32_t* rightOutput, const SynthControls& controls) noexcept;
    template <bool kWaves, bool kStereo>
    void renderMatrixBlock (int32_t* output, int32_t* rightOutput, const SynthControls& controls) noexcept;
    void switchGainForm (const FmCore* next) noexcept;
    // The phase increment of an operator's log frequency; the last answer is kept per
    // operator, as a held note asks the same again block after block.
    int32_t incrementOf (int op, int32_t logFrequency, const PitchIncrementTable& table) noexcept;

    std::shared_ptr<TuningState> tuning;
    const MtsEspClient* mtsClient;
    const EngineRates* rates;

    bool started = false;
    EnvelopeGenerator operatorEnvelopes[6];
    OperatorParams operators[6];
    EnvelopeGenerator loudnessEnvelope;
    int32_t matrixLastOutput[6] {};
    int32_t matrixPreviousOutput[6] {};
    int32_t loudnessLevel = 0;
    PitchEnvelope pitchEnvelope;
    int32_t basePitch[6] {};
    int32_t feedbackHistory[2] {};
    int32_t feedbackShift = 16;
    int32_t ampModSensitivity[6] {};
    int32_t fixedFrequency[6] {};
    int32_t note = 0;     // may lie outside 0..127
    int32_t channel = 1;  // MIDI channel 1..16
    int32_t lfoAmpDepth = 0;
    int32_t algorithm = 0;
    int32_t lfoPitchDepth = 0;
    int32_t pitchModSensitivity = 0;
    const uint8_t* voiceData = nullptr;
    int32_t glidePitch[6] {};
    double lastMtsFrequency = 0.0;

    // The engine whose gain form the operators' lastGain values are in (null until the
    // first render); a note that changes engine between blocks converts them.
    const FmCore* gainForm = nullptr;

    // From prepareBlock to renderPreparedBlock: the block's engine (null: the matrix) and,
    // when feedbackMade, the feedback operator's samples, which the batch writes.
    FmCore* blockEngine = nullptr;
    bool feedbackMade = false;
    alignas (32) int32_t madeFeedback[64] {};

    struct IncrementMemo
    {
        uint32_t generation = 0;  // of the table the answer came from; 0: none yet
        int32_t logFrequency = 0;
        int32_t increment = 0;
    };
    IncrementMemo incrementMemo[6] {};
};

// DX7 keyboard level scaling in output-level steps (negative for the two negative curves).
int32_t keyLevelScaling (int32_t key, int32_t breakPoint, int32_t leftDepth, int32_t rightDepth,
                         int32_t leftCurve, int32_t rightCurve) noexcept;

// The velocity term added to a scaled output level: a multiple of 16, rounded down.
int32_t velocityOffset (int32_t velocity, int32_t sensitivity) noexcept;

// log2 of each frequency coarse value 0..31 times 2^24 (coarse 0 is the ratio 0.5).
extern const int32_t coarseRatioTable[32];
