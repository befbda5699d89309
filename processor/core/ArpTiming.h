#pragma once

#include <algorithm>
#include <cstdint>

// One arpeggio step in samples: how long until the next step, and how long its notes sound.
// 64-bit: at a tenth of a beat per minute and a high sample rate a step lasts longer than
// 2^31 samples.
struct ArpStepTiming
{
    int64_t length;  // the swung step
    int64_t gate;
};

// rateMs: the step at 60 BPM; sampleRate: the host's, truncated; tempoBpm10: tenths of a BPM,
// 0 for none (120 BPM); swing 0..75 (percent of the step that odd steps give to even ones,
// counted in 150ths); gatePercent: of the swung step. A step is at least 16 samples, a gate
// at least 32.
constexpr ArpStepTiming arpStepTiming (int32_t rateMs, int32_t sampleRate, int32_t tempoBpm10, int32_t swing,
                                       int32_t gatePercent, bool oddStep) noexcept
{
    const int64_t bpm10 = tempoBpm10 > 0 ? tempoBpm10 : 1200;
    const int64_t length = std::max<int64_t> (int64_t { rateMs } * sampleRate * 600 / (bpm10 * 1000), 16);
    const int64_t d = swing * length / 150;
    const int64_t swung = oddStep ? length - d : length + d;
    return { swung, std::max<int64_t> (swung * gatePercent / 100, 32) };
}
