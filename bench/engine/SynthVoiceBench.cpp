/*
 * Times voice rendering for different loads by building a Rig, starting voices on it and calling
 * render once per voice for each timed pass. The Rig holds the tables, parameters, controls and
 * output buffers that its voices share through raw pointers, so it has to outlive them. Each
 * benchmark sets its parameters and program first, then calls startHeld. The two idle cases also
 * release the voices and render them until they report idle before timing starts.
 */
#include "engine/BlockModulation.h"
#include "engine/DspTables.h"
#include "engine/EngineRates.h"
#include "engine/FmCore.h"
#include "engine/FmxProgram.h"
#include "engine/FmxTables.h"
#include "engine/SynthControls.h"
#include "engine/SynthVoice.h"

#include "patches/Dx7VoiceLayout.h"
#include "patches/ExtendedParameters.h"
#include "tuning/StandardTuning.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

// SynthVoice::render at 48 kHz. "voices/core" is how many such voices one core renders in
// real time: seconds of audio rendered per second of work.
namespace
{
constexpr int kRate = 48000;

using Voice = std::array<uint8_t, dx7::kCurrentVoiceSize>;

// Six sine operators at full output through the given algorithm, sustaining.
Voice sixOperatorVoice (int algorithm)
{
    // The value initialisation zeroes the bytes not written below, so those settings stay at 0.
    Voice v {};
    for (int k = 0; k < 6; ++k)
    {
        uint8_t* op = v.data() + dx7::operatorOffset (k);
        for (int i = 0; i < 4; ++i)
        {
            op[dx7::op::kEgRate1 + i] = 99;
            // Levels run 99, 99, 99, 0. The third is held while the key is down and the fourth is
            // reached after release, so a held voice keeps sounding for the whole timing loop and
            // a released one can fall silent.
            op[dx7::op::kEgLevel1 + i] = i < 3 ? 99 : 0;
        }
        op[dx7::op::kOutputLevel] = 99;
        // Coarse ratios repeat as 1, 2, 3, 1, 2, 3 over the six operators.
        op[dx7::op::kCoarse] = static_cast<uint8_t> (1 + k % 3);
        op[dx7::op::kDetune] = 7;
    }
    for (int i = 0; i < 4; ++i)
    {
        v[dx7::global::kPitchEgRate1 + i] = 99;
        // On a DX7, 50 is the centre of the pitch envelope, so the pitch stays put at every stage.
        v[dx7::global::kPitchEgLevel1 + i] = 50;
    }
    // The number is stored from zero: 0 selects algorithm 1 and 31 selects algorithm 32.
    v[dx7::global::kAlgorithm] = static_cast<uint8_t> (algorithm);
    v[dx7::global::kFeedback] = 5;
    v[dx7::global::kTranspose] = 24;
    // 63 is binary 111111, one bit set for each of the six operators.
    v[dx7::kOperatorMaskByte] = 63;
    return v;
}

struct Rig
{
    Rig() : controls (core)
    {
        rates.prepare (kRate);
        tables->buildDspTables (kRate);
        ensureFmxTables();
        // Starts every row at its table default, so a benchmark differs from the plain voice just
        // in the rows it sets.
        for (int r = 0; r < xparam::kNumRows; ++r)
            ext[static_cast<size_t> (r)] = extendedParameterTable[r].defaultValue;
        // This is a raw pointer into the Rig's own array, so the Rig must stay where it was
        // constructed.
        modulation.extendedParameters = ext.data();
        voiceData = sixOperatorVoice (0);
    }

    std::unique_ptr<SynthVoice> makeVoice (int index)
    {
        auto v = std::make_unique<SynthVoice> (tuning, nullptr, rates, *tables, index);
        v->extendedParameters = ext.data();
        // Passes the address of the shared pointer, not the program it holds. A program assigned
        // to the Rig after this call is therefore still reachable by the voice, and the pointer is
        // null until one is assigned.
        v->fmxProgramSource = &program;
        return v;
    }

    // Writes to the array that the modulation and the voices point to, so the change is visible to
    // voices that already exist.
    void setParam (int row, int32_t value) { ext[static_cast<size_t> (row)] = value; }

    // Has to stay above controls: members are initialised in declaration order and controls is
    // constructed from core.
    FmCore core;
    SynthControls controls;
    EngineRates rates;
    std::unique_ptr<xdsp::DspTables> tables = std::make_unique<xdsp::DspTables>();
    std::shared_ptr<TuningState> tuning = makeStandardTuning();
    std::array<int32_t, xparam::kNumRows> ext {};
    std::shared_ptr<xdsp::FmxProgram> program;
    Voice voiceData {};
    BlockModulation modulation {};
    alignas (16) int32_t left[64] {};
    alignas (16) int32_t right[64] {};
};

void renderVoices (benchmark::State& state, Rig& rig, std::vector<std::unique_ptr<SynthVoice>>& voices)
{
    for (auto _ : state)
    {
        for (auto& v : voices)
            v->render (rig.left, rig.right, 1 << 23, 1 << 24, &rig.controls, &rig.modulation);
        benchmark::DoNotOptimize (rig.left);
        benchmark::DoNotOptimize (rig.right);
    }
    // Each render counts as 64 samples. One voice over 750 passes gives 750 * 64 / 48000 = 1
    // second of audio, and 32 voices over the same passes give 32 seconds.
    const double audioSeconds = static_cast<double> (state.iterations()) * static_cast<double> (voices.size()) * 64.0 / kRate;
    state.counters["voices/core"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
}

void startHeld (Rig& rig, std::vector<std::unique_ptr<SynthVoice>>& voices, int count)
{
    for (int i = 0; i < count; ++i)
    {
        voices.push_back (rig.makeVoice (i));
        // The notes climb by semitones from 48, so 32 voices cover 48 to 79.
        voices.back()->start (rig.voiceData.data(), 48 + i, 100, 1, &rig.controls);
    }
}
} // namespace

// A plain DX7 voice: one note of six operators, no filter, no analog layer.
static void plainDx7Voice (benchmark::State& state)
{
    // Declared before the voices so that it is destroyed after them, since they keep pointers into
    // it.
    Rig rig;
    std::vector<std::unique_ptr<SynthVoice>> voices;
    startHeld (rig, voices, 1);
    renderVoices (state, rig, voices);
}
BENCHMARK (plainDx7Voice);

// The heaviest voice: eight unison notes with operator pans, LP 24 with drive, and the
// super-saw analog layer with sub, noise and its own filter.
static void worstCaseVoice (benchmark::State& state)
{
    Rig rig;
    rig.setParam (xparam::VUNI, 8);
    rig.setParam (xparam::VDET, 40);
    rig.setParam (xparam::VWID, 100);
    rig.setParam (xparam::VDRF, 50);
    rig.setParam (xparam::FMOD, xdsp::VoiceFilter::kLowPass24);
    rig.setParam (xparam::FCUT, 90);
    rig.setParam (xparam::FRES, 60);
    rig.setParam (xparam::FDRV, 60);
    rig.setParam (xparam::FENV, 40);
    rig.setParam (xparam::ALVL, 80);
    rig.setParam (xparam::AWAV, AnalogLayer::kSuperSaw);
    rig.setParam (xparam::APW, 60);
    rig.setParam (xparam::ASUB, 50);
    rig.setParam (xparam::ANOI, 30);
    rig.setParam (xparam::AFMD, xdsp::VoiceFilter::kLowPass24);
    rig.controls.anyOperatorPan = true;
    for (int k = 0; k < 6; ++k)
    {
        // The left gain rises from 20000 to 30000 and the right falls from 40000 to 30000, each
        // pair adding up to 60000.
        rig.controls.operatorPanLeft[k] = 20000 + 2000 * k;
        rig.controls.operatorPanRight[k] = 40000 - 2000 * k;
    }
    std::vector<std::unique_ptr<SynthVoice>> voices;
    startHeld (rig, voices, 1);
    renderVoices (state, rig, voices);
}
BENCHMARK (worstCaseVoice);

// Four FMX layers of a program with all six operators heard and modulating each other.
static void fourFmxLayers (benchmark::State& state)
{
    Rig rig;
    auto program = std::make_shared<xdsp::FmxProgram>();
    for (int k = 0; k < 6; ++k)
    {
        program->unitOn[k] = 1;
        program->matrix[k][8] = 60;
        // Links the operators in a ring: row 0 to column 1, and so on, with row 5 wrapping round
        // to column 0.
        program->matrix[k][(k + 1) % 6] = 40;
        program->ratio[k] = static_cast<float> (1 + k);
    }
    // Runs once the fields above are filled in, before a voice can see the program.
    program->prepareFixedPoint();
    rig.program = program;
    rig.setParam (xparam::VUNI, 4);
    std::vector<std::unique_ptr<SynthVoice>> voices;
    startHeld (rig, voices, 1);
    renderVoices (state, rig, voices);
}
BENCHMARK (fourFmxLayers);

// 32 voices whose notes have ended: what the voices cost while nothing sounds.
static void idleVoices32 (benchmark::State& state)
{
    Rig rig;
    std::vector<std::unique_ptr<SynthVoice>> voices;
    startHeld (rig, voices, 32);
    for (auto& v : voices)
    {
        v->release();
        // Stops as soon as the voice is idle. The cap of 4000 blocks, about 5.3 seconds of audio,
        // keeps the setup finite.
        for (int b = 0; b < 4000 && ! v->isIdle(); ++b)
            v->render (rig.left, rig.right, 1 << 23, 1 << 24, &rig.controls, &rig.modulation);
    }
    renderVoices (state, rig, voices);
}
BENCHMARK (idleVoices32);

// The audibility test itself, asked of 32 finished voices once per block by the processor.
static void isIdle32 (benchmark::State& state)
{
    Rig rig;
    std::vector<std::unique_ptr<SynthVoice>> voices;
    startHeld (rig, voices, 32);
    for (auto& v : voices)
    {
        v->release();
        for (int b = 0; b < 4000 && ! v->isIdle(); ++b)
            v->render (rig.left, rig.right, 1 << 23, 1 << 24, &rig.controls, &rig.modulation);
    }
    for (auto _ : state)
    {
        int idle = 0;
        for (auto& v : voices)
            idle += v->isIdle() ? 1 : 0;
        // Consuming the sum keeps the compiler from dropping the isIdle calls. One iteration
        // covers all the voices, so the reported time is for 32 tests.
        benchmark::DoNotOptimize (idle);
    }
}
BENCHMARK (isIdle32);
