#pragma once

#include "engine/dsp/DspTables.h"
#include "DelayKernels.h"
#include "FxChorus.h"
#include "FxDelay.h"
#include "FxGlobalFilter.h"
#include "FxLimiter.h"
#include "FxOutputStage.h"
#include "FxReverb.h"
#include "FxShelf.h"
#include "OutputKernels.h"
#include "ShelfKernels.h"

#include <cstdint>

namespace xdsp
{
// The processor-wide effect chain every host block of summed voices passes through once:
// LFO 2 tremolo and auto-pan, a four-pole global low-pass, the Body and Air shelves,
// chorus, delay, reverb, stereo width, master level, the output stage and the look-ahead
// limiter. Works in place on Q24 samples with integer arithmetic; every transcendental
// value comes from the owner's DspTables. Reads its settings once per call.
//
// The output is always 32 samples late (the limiter's look-ahead, kept when it is off), the
// latency the processor reports.
class MasterEffects
{
public:
    static constexpr int kLatency = FxLimiter::kLookAhead;

    MasterEffects() = default;
    MasterEffects (const MasterEffects&) = delete;
    MasterEffects& operator= (const MasterEffects&) = delete;

    // Message thread or the host's preparing thread, while no block is processed. A rate of 0
    // or less means 44100. Asks the owner's table set for the rate (a set already built for
    // it is left alone) and keeps reading that set; sizes every ring and line (the only
    // allocations) and clears the filter, shelf and delay-time state.
    void prepare (int sampleRate, DspTables& tables);

    // Audio thread. Processes samples 0 .. count - 1 of both arrays in place; allocates
    // nothing and takes no lock. cutoffMilli and resonanceMilli are 1000 times the host's
    // Cutoff and Resonance (0..1000), outputGain the Output control in Q24 (0..2^24); values
    // outside those ranges are clamped. tempoBpm10 is the host tempo in tenths of a BPM (0 or
    // less: none). tremoloGain is Q24, panPosition 0..1024 with 512 the centre. Does nothing
    // before the first prepare. Returns true when it knows every sample it left is 0
    // (silence through a chain at rest), false otherwise.
    bool process (int32_t* left, int32_t* right, int count, const int32_t* extendedParameters,
                  int tempoBpm10, int cutoffMilli, int resonanceMilli, int outputGain,
                  int32_t tremoloGain, int panPosition) noexcept;

    // Audio thread. The same with the host's float controls (each 0..1) as they arrive from
    // the host or a stored state: out-of-range values are clamped and a NaN plays as the
    // control's default (Cutoff 1.0, Resonance 0.0, Output 1.0).
    bool process (int32_t* left, int32_t* right, int count, const int32_t* extendedParameters,
                  int tempoBpm10, float cutoff, float resonance, float gain,
                  int32_t tremoloGain, int panPosition) noexcept;

    // Whether the last block of at least one sample came in silent and left every stage
    // as it was: the whole chain at rest, where a silent block costs next to nothing.
    bool restedLastBlock() const noexcept { return rested; }

    // The delay time in samples that DLSY, DLTM and the tempo ask for, before it is limited
    // to the ring (DLSY is read within 0..11, the rows of the sync table).
    static int64_t delayTimeSamples (int sampleRate, int32_t sync, int32_t timeMs, int tempoBpm10) noexcept;

private:
    void updateFilterCoefficients (int cutoffMilli, int resonanceMilli) noexcept;
    // The delay's damping coefficient for a cutoff and the limiter's release step for a
    // release time, each made again only when its input changes (the rate changes only in
    // prepare, which forgets both).
    int32_t delayDampingFor (int hz) noexcept;
    int32_t limiterReleaseFor (int32_t milliseconds) noexcept;
    template <typename Stage, typename... Settings>
    static void runLocally (Stage& leftStage, Stage& rightStage, int32_t* left, int32_t* right, int count,
                            Settings... settings) noexcept;

    int32_t sampleRate = 44100;
    const DspTables* tables = nullptr;
    bool rested = false;

    FxGlobalFilter filterLeft, filterRight;
    int32_t cachedCutoff = -1, cachedResonance = -1;

    FxShelf bodyLeft, bodyRight, airLeft, airRight;
    const ShelfKernels* shelfKernels = &ShelfKernels::active();
    FxChorus chorus;
    FxDelay delay;
    int32_t cachedDampingHz = -1, cachedDamping = 0;
    const DelayKernels* delayKernels = &DelayKernels::active();
    FxReverb reverb;

    const OutputKernels* outputKernels = &OutputKernels::active();
    FxOutputChannel outputLeft, outputRight;
    int32_t lowPassCoefficient = 0; // Q30
    FxLimiter limiter;
    int32_t cachedReleaseMs = -1, cachedRelease = 0;
};
} // namespace xdsp
