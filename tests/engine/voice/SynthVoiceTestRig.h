#pragma once

#include <cstddef> // before the test voice, which uses size_t

#include "tests/engine/dx7/Dx7TestVoice.h"

#include "engine/voice/BlockModulation.h"
#include "engine/dsp/DspTables.h"
#include "engine/dx7/EngineRates.h"
#include "engine/dx7/FmCore.h"
#include "engine/dx7/SynthControls.h"
#include "engine/voice/SynthVoice.h"

#include "engine/params/ExtendedParameters.h"
#include "tuning/StandardTuning.h"

#include <array>
#include <memory>

// What a processor gives its voices, for one sample rate: rates, tables, controls, the live
// extended values at their defaults and the block's modulation record.
struct VoiceRig
{
    using Block = std::array<int32_t, 64>;

    explicit VoiceRig (int sampleRate = 44100) : controls (core)
    {
        rates.prepare (sampleRate);
        tables->buildDspTables (sampleRate);
        resetExtendedParameters (ext.data());
        voiceData = testvoice::initVoice();
        modulation.extendedParameters = ext.data();
    }

    std::unique_ptr<SynthVoice> makeVoice (int32_t index = 0)
    {
        auto v = std::make_unique<SynthVoice> (tuning, nullptr, rates, *tables, index);
        v->extendedParameters = ext.data();
        v->fmxProgramSource = &program;
        return v;
    }

    int32_t& param (int row) { return ext[static_cast<size_t> (row)]; }

    void start (SynthVoice& v, int32_t key = 69, int32_t velocity = 100) { v.start (voiceData.data(), key, velocity, 1, &controls); }

    // One block of the voice added into cleared buffers; the LFO at its centre, no delay.
    void render (SynthVoice& v)
    {
        left.fill (0);
        right.fill (0);
        v.render (left.data(), right.data(), 1 << 23, 0, &controls, &modulation);
    }

    FmCore core;
    SynthControls controls;
    EngineRates rates;
    std::unique_ptr<xdsp::DspTables> tables = std::make_unique<xdsp::DspTables>();
    std::shared_ptr<TuningState> tuning = makeStandardTuning();
    std::array<int32_t, xparam::kNumRows> ext {};
    std::shared_ptr<xdsp::FmxProgram> program;
    testvoice::Voice voiceData {};
    BlockModulation modulation {};
    alignas (16) Block left {}, right {};
};
