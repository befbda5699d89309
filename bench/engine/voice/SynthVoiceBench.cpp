#include "engine/fmx/FmxProgram.h"
#include "engine/fmx/FmxTables.h"
#include "tests/engine/voice/SynthVoiceTestRig.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

// SynthVoice::render at 48 kHz. "voices/core" is how many such voices one core renders in
// real time: seconds of audio rendered per second of work.
namespace
{
constexpr int kRate = 48000;

// Six sine operators at full output through the given algorithm, sustaining.
testvoice::Voice sixOperatorVoice (int algorithm)
{
    testvoice::Voice v {};
    for (int k = 0; k < 6; ++k)
    {
        uint8_t* op = v.data() + dx7::operatorOffset (k);
        for (int i = 0; i < 4; ++i)
        {
            op[dx7::op::kEgRate1 + i] = 99;
            op[dx7::op::kEgLevel1 + i] = i < 3 ? 99 : 0;
        }
        op[dx7::op::kOutputLevel] = 99;
        op[dx7::op::kCoarse] = static_cast<uint8_t> (1 + k % 3);
        op[dx7::op::kDetune] = 7;
    }
    for (int i = 0; i < 4; ++i)
    {
        v[dx7::global::kPitchEgRate1 + i] = 99;
        v[dx7::global::kPitchEgLevel1 + i] = 50;
    }
    v[dx7::global::kAlgorithm] = static_cast<uint8_t> (algorithm);
    v[dx7::global::kFeedback] = 5;
    v[dx7::global::kTranspose] = 24;
    v[dx7::kOperatorMaskByte] = 63;
    return v;
}

// The test rig at 48 kHz with that voice; the FMX tables are built before anything is timed.
struct Rig : VoiceRig
{
    Rig() : VoiceRig (kRate)
    {
        ensureFmxTables();
        voiceData = sixOperatorVoice (0);
    }
};

void renderVoices (benchmark::State& state, Rig& rig, std::vector<std::unique_ptr<SynthVoice>>& voices)
{
    for (auto _ : state)
    {
        for (auto& v : voices)
            v->render (rig.left.data(), rig.right.data(), 1 << 23, 1 << 24, &rig.controls, &rig.modulation);
        benchmark::DoNotOptimize (rig.left);
        benchmark::DoNotOptimize (rig.right);
    }
    const double audioSeconds = static_cast<double> (state.iterations()) * static_cast<double> (voices.size()) * 64.0 / kRate;
    state.counters["voices/core"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
}

void startHeld (Rig& rig, std::vector<std::unique_ptr<SynthVoice>>& voices, int count)
{
    for (int i = 0; i < count; ++i)
    {
        voices.push_back (rig.makeVoice (i));
        voices.back()->start (rig.voiceData.data(), 48 + i, 100, 1, &rig.controls);
    }
}
} // namespace

// A plain DX7 voice: one note of six operators, no filter, no analog layer.
static void plainDx7Voice (benchmark::State& state)
{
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
    rig.param (xparam::VUNI) = 8;
    rig.param (xparam::VDET) = 40;
    rig.param (xparam::VWID) = 100;
    rig.param (xparam::VDRF) = 50;
    rig.param (xparam::FMOD) = xdsp::VoiceFilter::kLowPass24;
    rig.param (xparam::FCUT) = 90;
    rig.param (xparam::FRES) = 60;
    rig.param (xparam::FDRV) = 60;
    rig.param (xparam::FENV) = 40;
    rig.param (xparam::ALVL) = 80;
    rig.param (xparam::AWAV) = AnalogLayer::kSuperSaw;
    rig.param (xparam::APW) = 60;
    rig.param (xparam::ASUB) = 50;
    rig.param (xparam::ANOI) = 30;
    rig.param (xparam::AFMD) = xdsp::VoiceFilter::kLowPass24;
    rig.controls.anyOperatorPan = true;
    for (int k = 0; k < 6; ++k)
    {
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
        program->matrix[k][(k + 1) % 6] = 40;
        program->ratio[k] = static_cast<float> (1 + k);
    }
    program->prepareFixedPoint();
    rig.program = program;
    rig.param (xparam::VUNI) = 4;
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
        for (int b = 0; b < 4000 && ! v->isIdle(); ++b)
            v->render (rig.left.data(), rig.right.data(), 1 << 23, 1 << 24, &rig.controls, &rig.modulation);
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
            v->render (rig.left.data(), rig.right.data(), 1 << 23, 1 << 24, &rig.controls, &rig.modulation);
    }
    for (auto _ : state)
    {
        int idle = 0;
        for (auto& v : voices)
            idle += v->isIdle() ? 1 : 0;
        benchmark::DoNotOptimize (idle);
    }
}
BENCHMARK (isIdle32);
