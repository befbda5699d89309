#pragma once

#include "ControllerAssignment.h"
#include "FmCore.h"
#include "MatrixRouting.h"
#include "engine/base/RelaxedAtomic.h"

#include <atomic>
#include <cstdint>

// The processor-wide record every voice and FM note reads: pitch bend, controller
// modulation, portamento, tuning offsets, MPE, the engine in use and the per-operator
// extras. One per processor, living as long as it. Per-operator arrays run OP6 (0) to
// OP1 (5).
//
// Threads: settings, host parameters and the state restore write the single-word fields
// while the audio thread reads them, so those are relaxed atomics. The engine and its OPL
// flag are one word, published with release/acquire through setEngine. The per-operator arrays
// and `matrix` are written only by the block loop, on the audio thread, between renders.
struct SynthControls
{
    // The plain engine serves as `engine` and `plainEngine` until an engine is selected.
    explicit SynthControls (FmCore& plain) noexcept : plainEngine (&plain), engine (reinterpret_cast<uintptr_t> (&plain)) {}

    SynthControls (const SynthControls&) = delete;
    SynthControls& operator= (const SynthControls&) = delete;

    RelaxedAtomic<int32_t> pitchBend { 8192 };  // 0..16383, 8192 = centre
    RelaxedAtomic<int32_t> pitchBendRangeUp { 3 };  // semitones
    RelaxedAtomic<int32_t> pitchBendStep { 0 };     // 0 = continuous
    RelaxedAtomic<int32_t> pitchBendRangeDown { 3 };
    RelaxedAtomic<char> operatorSwitches[7] { '1', '1', '1', '1', '1', '1', 0 };  // '0' = off
    RelaxedAtomic<int32_t> ampMod { 0 };     // controller modulation depths 0..127
    RelaxedAtomic<int32_t> pitchMod { 0 };
    RelaxedAtomic<int32_t> egBias { 127 };
    RelaxedAtomic<int32_t> aftertouchValue { 0 };
    RelaxedAtomic<int32_t> breathValue { 0 };
    RelaxedAtomic<int32_t> footValue { 0 };
    RelaxedAtomic<int32_t> modWheelValue { 0 };
    RelaxedAtomic<bool> portamentoOn { false };
    RelaxedAtomic<int32_t> portamentoTime { 0 };  // 0..127
    RelaxedAtomic<bool> glissando { false };
    RelaxedAtomic<int32_t> masterTune { 0 };  // log-frequency units
    RelaxedAtomic<bool> transpose12AsScale { true };
    RelaxedAtomic<bool> mpeEnabled { true };
    RelaxedAtomic<int32_t> mpePitchBendRange { 24 };  // semitones
    ControllerAssignment wheelMod, footMod, breathMod, aftertouchMod;

    FmCore* const plainEngine;  // the FmCore instance; renders waves and panned OPL notes

    const int32_t* operatorWaves[6] {};  // 2049-point tables, null = sine
    bool anyOperatorWave = false;
    int32_t operatorPanLeft[6] { 32768, 32768, 32768, 32768, 32768, 32768 };  // Q15
    int32_t operatorPanRight[6] { 32768, 32768, 32768, 32768, 32768, 32768 };
    bool anyOperatorPan = false;
    int32_t operatorOffsetIncrement[6] {};  // phase increment per sample
    int32_t operatorBoost[6] {};            // log-level units
    int32_t operatorHarmonicShift[6] {};    // log-frequency units
    MatrixRouting* matrix = nullptr;

    // Message thread (engine selection). The engine and its OPL flag travel in one word, so
    // a block never sees one engine with the other's flag.
    void setEngine (FmCore* selected, bool isOpl) noexcept
    {
        static_assert (alignof (FmCore) >= 2, "bit 0 of the engine's address holds the OPL flag");
        const auto address = reinterpret_cast<uintptr_t> (selected != nullptr ? selected : plainEngine);
        engine.store (address | (isOpl ? 1u : 0u), std::memory_order_release);
    }

    // Any thread: the selected engine, and whether it is the OPL one.
    FmCore* currentEngine() const noexcept { return engineOf (engine.load (std::memory_order_acquire)); }
    bool currentEngineIsOpl() const noexcept { return (engine.load (std::memory_order_acquire) & 1u) != 0; }

    // Audio thread: the engine with its flag, from one load.
    struct EngineChoice
    {
        FmCore* engine;
        bool isOpl;
    };
    EngineChoice currentEngineChoice() const noexcept
    {
        const uintptr_t word = engine.load (std::memory_order_acquire);
        return { engineOf (word), (word & 1u) != 0 };
    }

    // Any thread: the switches as a plain zero-terminated text of six characters.
    void copyOperatorSwitches (char out[7]) const noexcept
    {
        for (int k = 0; k < 6; ++k)
            out[k] = operatorSwitches[k];
        out[6] = 0;
    }

    // Any thread: six characters, OP6 first; a short text leaves the rest as they are.
    void setOperatorSwitches (const char* text) noexcept
    {
        for (int k = 0; k < 6 && text[k] != 0; ++k)
            operatorSwitches[k] = text[k];
    }

private:
    static FmCore* engineOf (uintptr_t word) noexcept { return reinterpret_cast<FmCore*> (word & ~uintptr_t { 1 }); }

    std::atomic<uintptr_t> engine;  // the engine's address, bit 0 set for the OPL engine
};
