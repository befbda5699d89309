/*
 * Each benchmark builds a synthetic six-operator voice, starts one note on it and renders that
 * note block by block for as long as the library asks. The mode given at registration decides
 * which controls are filled in before the loop, so runs differ in render path and algorithm while
 * key and voice settings stay equal. The note is never released, which keeps the load steady.
 * Throughput comes from wall-clock time taken around the loop.
 */
#include "engine/dx7/EngineRates.h"
#include "engine/dx7/FmCore.h"
#include "engine/dx7/FmNote.h"
#include "engine/dx7/MatrixRouting.h"
#include "engine/dx7/OperatorWaves.h"
#include "engine/dx7/SynthControls.h"

#include "engine/params/Dx7VoiceLayout.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>

// FM note render cost at 48 kHz, reported as the number of notes one core renders in real
// time: rendered blocks per second over the 750 blocks a second of audio needs.
namespace
{
constexpr double kSampleRate = 48000.0;
constexpr double kBlocksPerSecond = kSampleRate / 64.0;

enum class Mode
{
    sine,
    waves,
    matrix,
    panned
};

// Six operators at full output, every envelope holding at its sustain while the key is down.
std::array<uint8_t, dx7::kCurrentVoiceSize> sustainedVoice (int algorithm)
{
    std::array<uint8_t, dx7::kCurrentVoiceSize> v {};
    for (int k = 0; k < 6; ++k)
    {
        uint8_t* b = v.data() + dx7::operatorOffset (k);
        for (int i = 0; i < 4; ++i)
        {
            b[dx7::op::kEgRate1 + i] = 80;
            // Levels run 99, 94, 89 and then 0: the envelope holds at the third, so the 0 matters
            // only after a release.
            b[dx7::op::kEgLevel1 + i] = i == 3 ? 0 : 99 - 5 * i;
        }
        b[dx7::op::kOutputLevel] = static_cast<uint8_t> (99 - 4 * k);
        b[dx7::op::kCoarse] = static_cast<uint8_t> (1 + k % 4);
        b[dx7::op::kDetune] = static_cast<uint8_t> (5 + k % 5);
        b[dx7::op::kAmpModSensitivity] = static_cast<uint8_t> (k % 2);
    }
    for (int i = 0; i < 4; ++i)
    {
        v[static_cast<size_t> (dx7::global::kPitchEgRate1 + i)] = 99;
        v[static_cast<size_t> (dx7::global::kPitchEgLevel1 + i)] = 50;
    }
    // Algorithms count from zero: 31 selects the one registered below as algorithm 32.
    v[dx7::global::kAlgorithm] = static_cast<uint8_t> (algorithm);
    v[dx7::global::kFeedback] = 6;
    v[dx7::global::kLfoPitchDepth] = 10;
    v[dx7::global::kLfoAmpDepth] = 20;
    v[dx7::global::kPitchModSensitivity] = 3;
    return v;
}

void renderNote (benchmark::State& state, int algorithm, Mode mode)
{
    EngineRates rates;
    rates.prepare (kSampleRate);
    FmCore plain;
    SynthControls controls (plain);
    MatrixRouting matrix;
    if (mode == Mode::waves)
    {
        for (int i = 0; i < 6; ++i)
            controls.operatorWaves[i] = getOperatorWaveTable (1 + 4 * i);
        controls.anyOperatorWave = true;
    }
    if (mode == Mode::matrix)
    {
        matrix.matrixMode = true;
        for (int s = 0; s < 6; ++s)
        {
            matrix.output[s] = 16384;
            // Fills the entries just below the diagonal, [1][0] to [5][4]; the s > 0 test keeps
            // the column from becoming -1.
            if (s > 0)
                matrix.amount[s][s - 1] = 16384;
        }
        matrix.amount[0][0] = 5000;
        controls.matrix = &matrix;
    }
    if (mode == Mode::panned)
    {
        controls.anyOperatorPan = true;
        for (int i = 0; i < 6; ++i)
        {
            // The two gains sum to 32768 for each operator, from 32768 and 0 at the first to 7768
            // and 25000 at the last.
            controls.operatorPanLeft[i] = 32768 - 5000 * i;
            controls.operatorPanRight[i] = 5000 * i;
        }
    }

    const auto voice = sustainedVoice (algorithm);
    FmNote note (makeStandardTuning(), nullptr, rates);
    note.start (voice.data(), 57, 100, 1);
    alignas (16) std::array<int32_t, 64> left {}, right {};
    int32_t* rightOut = mode == Mode::panned ? right.data() : nullptr;
    uint32_t lfo = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        // Unsigned wrap-around is harmless here, and the shift by 8 keeps the LFO value within 0
        // to 16777215; the first block gets 11718.
        lfo += 3000000;
        note.render (left.data(), static_cast<int32_t> (lfo >> 8), 1 << 24, controls, rightOut);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
    }
    const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - begin).count();
    // For example, 75000 blocks in one second give 75000 / 750 / 1 = 100 notes.
    state.counters["notes_per_core"] = static_cast<double> (state.iterations()) / kBlocksPerSecond / seconds;
}
} // namespace

BENCHMARK_CAPTURE (renderNote, algorithm1_sine, 0, Mode::sine);
BENCHMARK_CAPTURE (renderNote, algorithm32_sine, 31, Mode::sine);
BENCHMARK_CAPTURE (renderNote, algorithm1_waves, 0, Mode::waves);
BENCHMARK_CAPTURE (renderNote, algorithm32_waves, 31, Mode::waves);
BENCHMARK_CAPTURE (renderNote, algorithm32_panned, 31, Mode::panned);
BENCHMARK_CAPTURE (renderNote, matrix_sine, 0, Mode::matrix);
