#pragma once

#include "engine/dsp/DspTables.h"
#include "FmxMacros.h"
#include "FmxProgram.h"
#include "FmxRenderContext.h"
#include "FmxTables.h"
#include "engine/dsp/VoiceFilter.h"

#include <cstdint>
#include <memory>

// One envelope of a layer. Levels are Q24.
struct FmxEnvelopeState
{
    int32_t segment = 0;     // current segment; segment j ends at point j
    int32_t level = 0;       // output
    int32_t startLevel = 0;  // level the segment starts from
    int32_t position = 0;    // samples spent in the segment
    int32_t length = 1;      // samples of the segment, at least 1
    bool done = true;        // finished
    bool released = false;   // the key was released for this envelope

    // Fixed for the segment when it is entered: its target level and shape, and the
    // progress position * 2^24 / length kept as quotient and remainder so a one-sample
    // step needs no division.
    int32_t target = 0;
    const int32_t* curve = nullptr;
    int32_t progress = 0;          // (position << 24) / length
    int32_t progressRemainder = 0; // (position << 24) % length
    int32_t progressStep = 0;      // (1 << 24) / length
    int32_t progressStepRemainder = 0;
};

// Q16 amounts from one unit into X, into Z and to the layer output.
struct FmxRouting
{
    int32_t toX = 0;
    int32_t toZ = 0;
    int32_t out = 0;
};

// One FMX layer: a self-contained voice of six wave-table operators A-F with free phase
// modulation (units 0-5), the saturator and noise unit X (6), the dual morphing filter Z
// (7) and the pitch unit (8), each with its own multi-segment envelope. A voice plays up to
// four of them in place of its FM notes.
//
// Every method runs on the audio thread inside the voice (construction and setDspTables
// while the voice is built). The program is shared read-only with the processor and other
// voices; the layer holds its own reference for the length of the note.
struct FmxLayer
{
    static constexpr int kUnits = xdsp::kFmxUnits;
    static constexpr int kOperators = xdsp::kFmxOperators;

    std::shared_ptr<const xdsp::FmxProgram> program;
    int32_t note = 60;
    int32_t velocity = 100;
    bool active = false;
    bool gate = false;
    FmxEnvelopeState envelopes[kUnits] {};
    int32_t timeScale[kUnits] {};                              // Q24, key and velocity tracking
    int32_t segmentTimeScale[kUnits][xdsp::kFmxPoints] {};     // Q24, EASY macros
    int32_t segmentLevelScale[kUnits][xdsp::kFmxPoints] {};    // Q24, EASY sustain
    int32_t unitGain[7] {};                                    // Q24, velocity and key scaling
    uint32_t phase[kOperators] {};                             // 2^32 per cycle
    int32_t output[8] {};                                      // last Q24 output of units 0-7
    int32_t previousOutput[8] {};
    uint32_t baseIncrement[kOperators] {};
    int32_t offsetIncrement[kOperators] {};
    int32_t modulation[8][kOperators] {};                      // Q16, source unit -> operator
    int32_t feedback[kOperators] {};                           // Q16
    FmxRouting routing[8] {};
    int32_t panLeft[8] {};                                     // Q15
    int32_t panRight[8] {};
    xdsp::VoiceFilter zFilter[2] {};                           // first stage only
    xdsp::VoiceFilter noiseFilter {};                          // first stage only
    uint32_t lcgState = 0x1234567;
    uint32_t lfoPhase[2] {};
    uint32_t lfoIncrement[2] {};
    int32_t lfoHold[2] {};
    int32_t lfoDelay[2] {};                                    // samples
    int32_t zCutoff = 0;                                       // 1/128 semitones, key tracking included
    int32_t zSpread = 0;                                       // 1/128 semitones
    int32_t zEnvAmount = 0;                                    // 1/128 semitones at full envelope
    int32_t zResonance[2] {};                                  // thousandths
    int32_t zMix = 0;                                          // 0..100
    int32_t zMode[2] {};                                       // 0 low-pass, 50 band-pass, 100 high-pass
    int32_t zSerial = 0;
    int32_t noiseCutoff = 0;                                   // 1/128 semitones
    int32_t noiseResonance = 0;                                // thousandths
    int32_t noiseGain = 0;                                     // Q24
    int32_t saturatorDrive = 0;                                // Q24
    int32_t saturatorLevel = 0;                                // Q24 limit level L
    int32_t saturatorInverse = 0;                              // Q24 1 / L
    int32_t saturatorOffset = 0;                               // Q24
    int32_t pitchEnvDepth = 0;                                 // hundredths of a cent
    int32_t elapsed = 0;                                       // samples since the start
    int32_t tempoScale = 1 << 24;                              // Q24
    int32_t pitchDrift = 0;
    int32_t pitchDriftTarget = 0;
    int32_t quantizeBits = 0;                                  // low bits removed per wave sample

    // The owner's rate-dependent tables, read by start and render. Must be set before the
    // first start; without it every start leaves the layer silent.
    void setDspTables (const xdsp::DspTables* tables) noexcept { dspTables = tables; }

    // Note-on: takes over `newProgram` (dropping the one held before) and prepares the note.
    // A null program leaves the layer inactive. `macros` may be null (all values 0).
    void start (std::shared_ptr<const xdsp::FmxProgram> newProgram, int newNote, int newVelocity,
                bool keepPhases, const FmxMacros* macros) noexcept;

    // Key-up: every envelope goes on with its release segments.
    void release() noexcept;

    // Q24 loudness estimate: the highest envelope level of the operators heard directly.
    int32_t amplitude() const noexcept;

    // Q24 level of operator k (0..5, A first): its envelope times its velocity and key
    // scaling; 0 while the layer is silent. Wider than Q24 when the scaling exceeds one.
    int64_t operatorLevel (int k) const noexcept
    {
        return active ? (static_cast<int64_t> (envelopes[k].level) * unitGain[k]) >> 24 : 0;
    }

    // Adds `count` samples (at most 64) of the layer to both buffers.
    void render (int32_t* left, int32_t* right, int count, const FmxRenderContext* context) noexcept;

    // Envelope operations on envelope n.
    int32_t segmentLength (int n, int segment) const noexcept;
    int32_t segmentTarget (int n, int segment) const noexcept;
    void enterSegment (int n, int segment, int32_t startLevel) noexcept;
    void advanceEnvelope (int n, int samples) noexcept;

    // advanceEnvelope (n, 1), with the common case inline.
    void stepEnvelope (int n) noexcept
    {
        FmxEnvelopeState& e = envelopes[n];
        if (e.done)
            return;
        if (e.length - e.position > 1)
        {
            ++e.position;
            e.progress += e.progressStep;
            e.progressRemainder += e.progressStepRemainder;
            if (e.progressRemainder >= e.length)
            {
                e.progressRemainder -= e.length;
                ++e.progress;
            }
            e.level = levelInSegment (e);
            return;
        }
        if (e.position == e.length)
        {
            // Only a sustain hold rests on a completed segment (release always moves on).
            e.level = e.target;
            return;
        }
        advanceEnvelope (n, 1);
    }

private:
    static int32_t levelInSegment (const FmxEnvelopeState& e) noexcept
    {
        const int i = e.progress >> 14;
        const int64_t f = e.progress & 0x3FFF;
        const int64_t shape = e.curve[i] + (((int64_t { e.curve[i + 1] } - e.curve[i]) * f) >> 14);
        return static_cast<int32_t> (e.startLevel + ((shape * (int64_t { e.target } - e.startLevel)) >> 24));
    }

    struct BlockState;
    template <bool kCoarse, bool kQuantize, bool kUnitX, bool kUnitZ>
    void renderSamples (int32_t* left, int32_t* right, int count, const FmxRenderContext& context,
                        const BlockState& block, const FmxTables& tables) noexcept;

    const xdsp::DspTables* dspTables = nullptr;
    int32_t sampleRate = 44100;
    int32_t lastPoint[kUnits] {};   // the program's point counts, limited to 0..32
};
